#pragma once
// The developer's panel on the home screen: clear the saves, unlock levels, add or clear gems,
// and pick a language. The number the commands take is typed on its own keypad. Outside test
// mode it hides itself as its screen starts.
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Button;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class TestWidgetHome : public engine::Node {
 public:
  static constexpr int kMaxDigits = 6;

  TestWidgetHome();

  // In order: clear data, unlock, add gems, clear gems.
  const std::vector<engine::Button*>& buttons() const { return buttons_; }
  engine::Text* unlock() const { return unlock_; }
  // The number typed, or -1 while it is empty.
  int inputValue() const { return inputValue_; }
  // Replaces the typed number, as the keypad does key by key.
  void SetInput(const std::string& digits);
  engine::Button* language() const { return language_; }

  void OnCreate() override;
  void OnStart() override;

 private:
  engine::Button* AddButton(engine::Node& parent, const std::string& name, const std::string& label,
                            engine::Vec2 at, engine::Vec2 size);
  void ShowLanguage();

  std::string digits_;
  int inputValue_ = -1;
  engine::Text* unlock_ = nullptr;
  engine::Button* language_ = nullptr;
  std::vector<engine::Button*> buttons_;
  std::vector<engine::Subscription> clicks_;
};

}  // namespace tarvex
