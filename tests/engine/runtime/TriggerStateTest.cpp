/*
 * Triggers named clips on a dialog node and checks the state name, the node's scale and alpha, and
 * the clip ends reported by onClipEnd. The clips advance only when a test runs the App, so checks
 * made straight after SetTrigger show what the call itself does.
 */
#include "engine/runtime/TriggerState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/App.h"
#include "engine/runtime/NodeTweens.h"

namespace tarvex::engine {
namespace {

class TriggerStateTest : public testing::Test {
 protected:
  App app;
  // Must stay below app, whose scene root creates it.
  Node* dialog = app.SceneRoot().Create<Node>("dialog");
};

TEST_F(TriggerStateTest, ShowAndHidePlayTheirClipsAndReturnToIdle) {
  TriggerState anim(*dialog);
  anim.AddDialogClips(0.25f);
  std::vector<std::string> ends;
  auto s = anim.onClipEnd.Subscribe([&](const std::string& n) { ends.push_back(n); });
  EXPECT_TRUE(anim.IsIdle());
  anim.SetTrigger("show");
  EXPECT_EQ(anim.State(), "show");
  // The opening pose is in place before any frame runs, so the dialog is never seen at full size
  // first.
  EXPECT_EQ(dialog->LocalScale(), (Vec2{0.75f, 0.75f}));
  EXPECT_EQ(dialog->Alpha(), 0.0f);
  app.RunFor(0.25f);
  EXPECT_TRUE(anim.IsIdle());
  EXPECT_EQ(dialog->LocalScale(), (Vec2{1, 1}));
  EXPECT_EQ(dialog->Alpha(), 1.0f);
  anim.SetTrigger("hide");
  app.RunFor(0.25f);
  EXPECT_EQ(dialog->Alpha(), 0.0f);
  EXPECT_EQ(ends, (std::vector<std::string>{"show", "hide"}));
  EXPECT_FLOAT_EQ(anim.ClipLength("hide"), 0.25f);
}

TEST_F(TriggerStateTest, AClipLastsItsStatedLengthAndEndsInItsEndState) {
  TriggerState anim(*dialog);
  // The fade takes 0.1 s but the clip 0.5 s, so at 0.25 s the state must still be "fade_out". The
  // last argument names the state entered afterwards; without it, as in "fade_in", the clip ends
  // in idle.
  anim.AddClip(
      "fade_out", 0.5f, [](Node& n) { return DOFade(n, 0, 0.1f); }, "ScreenFader_Out");
  anim.AddClip("fade_in", 0.2f, [](Node& n) { return DOFade(n, 1, 0.2f); });
  anim.SetTrigger("fade_out");
  app.RunFor(0.25f);
  EXPECT_EQ(anim.State(), "fade_out");
  app.RunFor(0.25f);
  EXPECT_EQ(anim.State(), "ScreenFader_Out");
  anim.SetTrigger("fade_in");
  app.RunFor(0.2f);
  EXPECT_TRUE(anim.IsIdle());
}

TEST_F(TriggerStateTest, UnknownTriggersAreIgnoredAndANewTriggerCutsTheOldClip) {
  TriggerState anim(*dialog);
  anim.AddDialogClips(0.5f);
  anim.SetTrigger("wobble");
  EXPECT_TRUE(anim.IsIdle());
  std::vector<std::string> ends;
  auto s = anim.onClipEnd.Subscribe([&](const std::string& n) { ends.push_back(n); });
  anim.SetTrigger("show");
  app.RunFor(0.1f);
  // Cuts "show" 0.1 s into its 0.5 s; a clip cut short reports no end.
  anim.SetTrigger("hide");
  app.RunFor(1.0f);
  EXPECT_EQ(ends, (std::vector<std::string>{"hide"}));
}

TEST_F(TriggerStateTest, DyingWithAClipPlayingCallsNothingBack) {
  auto anim = std::make_unique<TriggerState>(*dialog);
  anim->AddDialogClips(0.5f);
  anim->SetTrigger("show");
  anim.reset();
  app.RunFor(1.0f);  // would touch the dead state if its clip still ran
  SUCCEED();
}

}  // namespace
}  // namespace tarvex::engine
