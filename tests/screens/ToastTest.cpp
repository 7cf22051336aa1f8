// The message banner: one message at a time, stale ones dropped, the background fitted to the text.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/ScreensFixture.h"
#include "screens/Toast.h"

namespace tarvex {
namespace {

class ToastQueue : public testing::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Start();
    toast = App().SceneRoot().Create<Toast>();
    app->StepFrames(1);
  }
  std::string Shown() const {
    return toast->messageTransform()->ActiveSelf() ? toast->messageTransform()->String() : "";
  }
  Toast* toast = nullptr;
};

TEST_F(ToastQueue, MessagesRequestedTogetherShowOneAfterTheOther) {
  Toast::ShowMessage("first", 0.5f);
  Toast::ShowMessage("second", 0.5f);
  EXPECT_EQ(Shown(), "first");
  EXPECT_EQ(toast->QueueCount(), 1u);
  // Shown for 0.5 s, then 0.75 s to hide: the second waited 1.25 s, short of the 2 s limit.
  app->StepSeconds(1.1f);
  EXPECT_EQ(Shown(), "first");
  app->StepSeconds(0.3f);
  EXPECT_EQ(Shown(), "second");
  app->StepSeconds(1.5f);
  EXPECT_FALSE(toast->isShowing());
  EXPECT_EQ(Shown(), "");
}

TEST_F(ToastQueue, MessageThatWaitedTooLongIsNeverShown) {
  Toast::ShowMessage("first", 2.0f);
  Toast::ShowMessage("stale", 2.0f);
  Toast::ShowMessage("also stale", 2.0f);
  // 2 s shown + 0.75 s hiding: both waited 2.75 s by their turn.
  app->StepSeconds(2.9f);
  EXPECT_FALSE(toast->isShowing());
  EXPECT_EQ(toast->QueueCount(), 0u);
  // A fresh message after that shows at once.
  Toast::ShowMessage("fresh", 2.0f);
  EXPECT_EQ(Shown(), "fresh");
}

TEST_F(ToastQueue, BackgroundFollowsTheTextUpToTheWidthLimit) {
  Toast::ShowMessage("Hi", 2.0f);
  app->StepFrames(2);
  float shortWidth = toast->backgroundTransform()->Size().x;
  EXPECT_GT(shortWidth, Toast::kPadding);
  EXPECT_LT(shortWidth, 300.0f);
  EXPECT_FLOAT_EQ(shortWidth, toast->messageTransform()->Size().x + Toast::kPadding);

  app->StepSeconds(3);
  Toast::ShowMessage(std::string(120, 'W'), 2.0f);
  app->StepFrames(2);
  EXPECT_FLOAT_EQ(toast->messageTransform()->Size().x, Toast::kMaxTextWidth);
  EXPECT_FLOAT_EQ(toast->backgroundTransform()->Size().x, 1030.0f);
}

TEST(ToastWithoutBanner, MessageIsIgnored) {
  EXPECT_EQ(Toast::instance(), nullptr);
  Toast::ShowMessage("nobody listens", 2.0f);
}

}  // namespace
}  // namespace tarvex
