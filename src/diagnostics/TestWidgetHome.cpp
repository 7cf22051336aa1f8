/*
 * Builds the developer panel in code and turns its clicks into GameTest commands. OnCreate makes
 * the widgets and wires the keypad; OnStart wires the commands and the language button, and only
 * in test mode, so it relies on the pointers OnCreate has filled in. Keypad presses go through
 * SetInput, which keeps the digit string, the shown text and the number in step. The commands read
 * that number when they are clicked.
 */
#include "diagnostics/TestWidgetHome.h"

#include "diagnostics/GameTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/FlowStyle.h"

namespace tarvex {
namespace {
constexpr engine::Color kPanelTint{10, 14, 30, 215};
constexpr engine::Vec2 kPanelSize{1040, 400};
constexpr engine::Vec2 kKey{84, 84};
constexpr engine::Vec2 kCommand{240, 90};
}  // namespace

TestWidgetHome::TestWidgetHome() : engine::Node("TestWidgetHome") {}

engine::Button* TestWidgetHome::AddButton(engine::Node& parent, const std::string& name,
                                          const std::string& label, engine::Vec2 at,
                                          engine::Vec2 size) {
  auto* button = parent.Create<engine::Button>(name, "Art/Screens/button_wide.svg");
  button->SetSize(size);
  button->SetLocalPosition(at);
  FlowStyle::AddText(*button, "Label", label, 36, FlowStyle::kBrown, size - engine::Vec2{20, 16});
  return button;
}

void TestWidgetHome::OnCreate() {
  SetPivot({0, 0});
  SetStretch();
  auto* panel = Create<engine::Image>("Panel", "Art/Dialogs/dim.svg");
  panel->SetTint(kPanelTint);
  panel->SetSize(kPanelSize);
  // The offset is -400 / 2 - 10 = -210, half the panel's height and a gap of 10, so it follows a
  // change of kPanelSize.
  panel->SetAnchor({0.5f, 1}, {0, -kPanelSize.y / 2 - 10});
  panel->SetRaycastTarget(true);

  // Row 1: the typed number and its keypad.
  auto* field = panel->Create<engine::Image>("UnlockField", "Art/Dialogs/dim.svg");
  field->SetTint({255, 243, 214, 60});
  field->SetSize({200, kKey.y});
  field->SetLocalPosition({-400, 130});
  unlock_ = FlowStyle::AddText(*field, "unlock", "", 44, FlowStyle::kCream, {180, 70});
  for (int digit = 0; digit <= 9; ++digit) {
    std::string d = std::to_string(digit);
    // Keys stand 70 apart, from -250 for 0 to 380 for 9. At 84 * 0.8 = 67.2 wide they leave a gap
    // of 2.8.
    auto* key = AddButton(*panel, "Digit" + d, d, {-250 + 70.0f * digit, 130}, kKey * 0.8f);
    clicks_.push_back(key->onClick.Subscribe([this, d] {
      // Further presses are ignored once six digits are in, so the number stays at or below 999999
      // and fits an int.
      if (digits_.size() < kMaxDigits) SetInput(digits_ + d);
    }));
  }
  auto* clear = AddButton(*panel, "DigitClear", "C", {460, 130}, kKey * 0.8f);
  clicks_.push_back(clear->onClick.Subscribe([this] { SetInput(""); }));

  // Row 2: the commands, in the order the overlay's buttons are numbered.
  const char* labels[] = {"Clear data", "Unlock", "Add gem", "Clear gem"};
  const char* names[] = {"ButtonClearData", "ButtonUnlock", "ButtonAddGem", "ButtonClearGem"};
  for (int i = 0; i < 4; ++i) {
    // Centres fall at -390, -130, 130 and 390, leaving 20 between buttons 240 wide. OnStart picks
    // the buttons by index, so a change of order here must be made there too.
    buttons_.push_back(AddButton(*panel, names[i], labels[i], {-390 + 260.0f * i, 10}, kCommand));
  }

  // Row 3: the language list, one press for the next language.
  language_ = AddButton(*panel, "Language", "", {0, -120}, {520, 90});
}

void TestWidgetHome::OnStart() {
  if (!GameTest::TestMode()) {
    SetActive(false);
    return;
  }
  clicks_.push_back(buttons_[0]->onClick.Subscribe([] { GameTest::ClearAllData(); }));
  // An empty field passes -1, which UnlockLevel answers with a request for a number.
  clicks_.push_back(buttons_[1]->onClick.Subscribe([this] { GameTest::UnlockLevel(inputValue_); }));
  clicks_.push_back(buttons_[2]->onClick.Subscribe([this] {
    // Adding gems has no such message; with an empty field the press does nothing.
    if (inputValue_ >= 0) GameTest::AddGem(inputValue_);
  }));
  clicks_.push_back(buttons_[3]->onClick.Subscribe([] { GameTest::ClearGem(); }));
  clicks_.push_back(language_->onClick.Subscribe([this] {
    int count = static_cast<int>(GameTest::SupportedLanguages().size());
    // The remainder wraps the list: with 3 languages, 2 is followed by (2 + 1) % 3 = 0.
    GameTest::ChangeLanguage((GameTest::CurrentLanguage() + 1) % count);
    ShowLanguage();
  }));
  ShowLanguage();
}

// The text must be empty or start with a decimal number that fits an int, since std::stoi throws
// otherwise. The shown text keeps leading zeros: "007" gives 7.
void TestWidgetHome::SetInput(const std::string& digits) {
  digits_ = digits;
  unlock_->SetString(digits_);
  inputValue_ = digits_.empty() ? -1 : std::stoi(digits_);
}

void TestWidgetHome::ShowLanguage() {
  std::vector<std::string> names = GameTest::SupportedLanguages();
  int current = GameTest::CurrentLanguage();
  // AddButton gives its text child the name "Label", which this lookup depends on.
  if (auto* label = dynamic_cast<engine::Text*>(language_->Find("Label")))
    label->SetString("Language: " + names[static_cast<std::size_t>(current)]);
}

}  // namespace tarvex
