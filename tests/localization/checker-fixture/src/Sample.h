// Not compiled: the source the checker's own test reads keys from.
auto a = GetText("PLAY");
auto b = GetText("Level {0}", values);
auto c = GetText("Reach {0} points "
                 "today to win {1}");
auto d = engine::LocalizationKeys({"Cosmic", "Galaxy"});
auto e = engine::LocalizationKey("Collect xx stars");
auto f = NotAKey("Ignored");
auto g = GetText(variable);
auto h = LocalizationText::Bind(*label(1, 2), "Bound {0}", {n});
auto i = AddButton(*panel, "Name" + digit, "C");
auto j = SetTitle("Title " + name);
