/*
 * Presses a button through an Input built on the button's root and counts the clicks that come
 * out. SetUp makes a fresh root, button and onClick subscription for each test, and Tap sends a
 * press and a release in canvas units. The outcome is read from clicks_, IsHeld and LocalScale.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include "engine/runtime/Input.h"

namespace tarvex::engine {
namespace {

// A canvas-sized root with one 200 x 100 button centred at (500, 500).
class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.SetPivot({0, 0});
    root_.SetSize({1080, 1920});
    button_ = root_.Create<Button>("Play");
    button_->SetSize({200, 100});
    button_->SetLocalPosition({500, 500});
    sub_ = button_->onClick.Subscribe([this] { ++clicks_; });
  }
  void Tap(Vec2 down, Vec2 up) {
    input_.PointerDown(down);
    input_.PointerUp(up);
  }
  // root_ stands before input_ because input_ is built from it; members go in reverse order, so
  // sub_ goes before the tree.
  Node root_;
  Input input_{root_};
  Button* button_ = nullptr;
  int clicks_ = 0;
  Subscription sub_;
};

TEST_F(ButtonTest, ClickFiresOnce) {
  Tap({500, 500}, {520, 510});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, NoClickWhenNotInteractableOrReleasedOutside) {
  struct Case {
    const char* name;
    bool selfInteractable;
    bool groupInteractable;
    Vec2 up;
  };
  const Case cases[] = {
      {"not interactable", false, true, {500, 500}},
      {"group not interactable", true, false, {500, 500}},
      {"released outside", true, true, {800, 800}},
  };
  // Both flags are set on each pass so that no case inherits the last one's; clicks_ is not reset,
  // so it has to stay 0 throughout.
  for (const auto& c : cases) {
    button_->SetInteractable(c.selfInteractable);
    root_.SetInteractable(c.groupInteractable);
    Tap({500, 500}, c.up);
    EXPECT_EQ(clicks_, 0) << c.name;
  }
}

TEST_F(ButtonTest, ShrinksWhileHeldAndRestores) {
  // A starting scale of 2 shows that the press multiplies the button's own scale and that the
  // release brings back 2, not 1.
  button_->SetLocalScale(2.0f);
  input_.PointerDown({500, 500});
  EXPECT_TRUE(button_->IsHeld());
  EXPECT_FLOAT_EQ(button_->LocalScale().x, 2.0f * Button::kPressedScale);
  input_.PointerUp({900, 900});
  EXPECT_FALSE(button_->IsHeld());
  EXPECT_EQ(button_->LocalScale(), (Vec2{2, 2}));

  // Becoming non-interactable while held lets go.
  input_.PointerDown({500, 500});
  button_->SetInteractable(false);
  button_->OnUpdate(0.016f);
  EXPECT_EQ(button_->LocalScale(), (Vec2{2, 2}));
  input_.PointerUp({500, 500});
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonTest, NonInteractableButtonDoesNotShrink) {
  button_->SetInteractable(false);
  // Called directly, past the hit test of Input, so the button itself has to refuse the press.
  button_->OnPointerDown({});
  EXPECT_EQ(button_->LocalScale(), (Vec2{1, 1}));
}

TEST_F(ButtonTest, LabelFillsTheButtonAndPressesOnItCount) {
  Text* label = button_->SetLabel("Play");
  EXPECT_EQ(label, button_->Label());
  EXPECT_EQ(label->String(), "Play");
  EXPECT_EQ(label->Size(), button_->Size());
  EXPECT_EQ(button_->Find("Label"), label);
  Tap({450, 480}, {450, 480});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, NestedButtonsFireOnlyTheInnerOne) {
  auto* inner = button_->Create<Button>("Inner");
  inner->SetSize({50, 50});
  int innerClicks = 0;
  auto sub = inner->onClick.Subscribe([&] { ++innerClicks; });
  Tap({500, 500}, {500, 500});
  EXPECT_EQ(innerClicks, 1);
  EXPECT_EQ(clicks_, 0);
}

}  // namespace
}  // namespace tarvex::engine
