// The shop as a player meets it: the ball page's cells, buying through the preview, the
// gem-shortage card, putting an owned skin in use, the "new" badges and the game under the shop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/flow/FlowFixture.h"
#include "core/Ball.h"
#include "dialogs/DialogRewardAd.h"
#include "dialogs/PreviewBallItem.h"
#include "dialogs/ShopDialog.h"
#include "dialogs/ShopItem.h"
#include "dialogs/ShopPreviewContent.h"
#include "dialogs/ShopWatchContent.h"
#include "engine/ui/Button.h"
#include "engine/ui/PagedView.h"
#include "persistence/ConfigController.h"
#include "persistence/DataManager.h"
#include "rules/ThemeStrategy.h"
#include "screens/BreathVideoButton.h"
#include "services/ads/AdPlaceholder.h"
#include "services/ads/AdmobController.h"
#include "support/FreshGame.h"

namespace tarvex {
namespace {

using Corvane::Strategy::ThemeStrategy;
using Mode = Level::LevelMode;

constexpr const char* kShop = "DialogController/ShopDialog";
constexpr const char* kBallTab = "DialogController/ShopDialog/Panel/buttonSwitch/buttonBall";
// A cell's path ends in its skin number, so index 4 gives "ShopItem4"; adding "/button" reaches
// the button inside that cell.
constexpr const char* kCells =
    "DialogController/ShopDialog/Panel/rectTransform/scrollPanel/Content/BallPage/balls/ShopItem";
constexpr const char* kPreview = "DialogController/ShopDialog/subDialog/ShopPreviewContent";
constexpr const char* kWatch = "DialogController/ShopDialog/subDialog/ShopWatchContent";
// The dialog's show, a page slide, a card's slide, with a little to spare.
constexpr float kSettle = 0.6f;

// Drives the shop through taps on node paths and lets each slide finish before anything is read. A
// tap or lookup made while a card is still moving could miss its target.
class Shop : public testing::FlowTest {
 protected:
  // Adds two levels but opens only the first; the purchase test opens the second after a restart.
  // The balance is set in the callback handed to OpenLevel.
  void OpenGame(int gems) {
    AddLevel(Mode::Classic, 0, 0, testing::kOneSlide);
    AddLevel(Mode::Classic, 0, 1, testing::kOneSlide);
    OpenLevel("Classic", 0, 0, [gems] { CurrencyController::SetBalance(gems); });
  }
  // Gives null when the dialog on show is not a ShopDialog, because the cast fails, so callers
  // assert on the result before they use it.
  ShopDialog* OpenShop() {
    DialogController::instance()->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
    app().StepSeconds(kSettle);
    return dynamic_cast<ShopDialog*>(CurrentDialog());
  }
  // Waits twice, once for the dialog and once for the page slide. The tab tap is checked with
  // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  ShopDialog* OpenBallPage() {
    ShopDialog* shop = OpenShop();
    EXPECT_TRUE(app().TapNode(kBallTab));
    app().StepSeconds(kSettle);
    return shop;
  }
  bool TapCell(int index) { return app().TapNode(kCells + std::to_string(index)); }
  bool TapCellButton(int index) {
    return app().TapNode(kCells + std::to_string(index) + "/button");
  }
  // Looks the card up anew on each call instead of keeping a pointer, and gives null when no
  // ShopPreviewContent is found at that path.
  ShopPreviewContent* Preview() { return dynamic_cast<ShopPreviewContent*>(app().Find(kPreview)); }
  static std::string Look(int skin) { return "Art/Ball/ball_" + std::to_string(skin) + ".svg"; }
};

TEST_F(Shop, BuyingThroughThePreviewPaysOnceAndPutsTheSkinOnTheBoard) {
  OpenGame(40);
  ShopDialog* shop = OpenBallPage();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(TapCellButton(1));
  app().StepSeconds(kSettle);
  ShopPreviewContent* preview = Preview();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->ball(), nullptr);
  EXPECT_EQ(preview->ball()->skin().ball, Look(1));
  EXPECT_TRUE(preview->IsDemonstrating());
  // Kept as a copy so that the distance after two seconds is measured from this spot and not from
  // the ball's current one.
  const engine::Vec2 start = preview->ball()->LocalPosition();
  app().StepSeconds(2);
  EXPECT_GT(engine::Distance(preview->ball()->LocalPosition(), start), 100)
      << "the ball rolls along the track";
  EXPECT_EQ(CurrencyController::GetBalance(), 40) << "nothing is paid for a look";

  ASSERT_TRUE(app().TapNode(std::string(kPreview) + "/buttonBuy"));
  app().StepFrames(1);
  // A second tap one frame after the first must not buy again. Skin 1 costs 30, so a single
  // payment leaves 40 - 30 = 10. The tap's own result is not checked, since the button may already
  // be out of reach.
  app().TapNode(std::string(kPreview) + "/buttonBuy");
  app().StepSeconds(kSettle);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);
  EXPECT_TRUE(ThemeStrategy::IsBoughtBall(1));
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 1);
  EXPECT_EQ(board()->ball()->skin().ball, Look(1)) << "the ball under the shop changes at once";
  EXPECT_FALSE(shop->showDialog());
  // The cells are indexed by skin number, so [1] is the skin just bought and [0] the one it
  // replaced, which now offers "Apply" instead of a price.
  ShopItem* bought = shop->ballShopItems()[1];
  EXPECT_FLOAT_EQ(bought->button()->Alpha(), 0) << "the skin in use has no button";
  ShopItem* first = shop->ballShopItems()[0];
  EXPECT_TRUE(first->buttonContent(ShopItem::TextLine)->ActiveSelf());
  EXPECT_EQ(first->buttonText(ShopItem::TextLine)->String(), "Apply");

  // Switching back and forth between owned skins is free.
  ASSERT_TRUE(TapCellButton(0));
  app().StepSeconds(kSettle);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0);
  EXPECT_EQ(board()->ball()->skin().ball, Look(0));
  ASSERT_TRUE(TapCellButton(1));
  app().StepSeconds(kSettle);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 1);
  EXPECT_EQ(CurrencyController::GetBalance(), 10);

  // The next process finds the skin owned and in use, on a new board.
  app().App().Quit();
  Close();
  OpenLevel("Classic", 0, 1);
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 1);
  // Skin 0 is in the list although this test never bought it: the starting skin counts as owned.
  EXPECT_EQ(ThemeStrategy::BoughtBalls(), (std::vector<int>{0, 1}));
  ASSERT_NE(board()->ball(), nullptr);
  EXPECT_EQ(board()->ball()->skin().ball, Look(1));
}

TEST_F(Shop, ThePreviewBallRollsToTheGoalAndBackAlongTheWholeTrack) {
  OpenGame(40);
  OpenBallPage();
  ASSERT_TRUE(TapCellButton(4));
  // This wait is much shorter than kSettle because the stop times below count from here. A longer
  // one would shift every sample along the track.
  app().StepSeconds(0.26f);  // the card slides in, then the demonstration starts
  ShopPreviewContent* preview = Preview();
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(preview->IsDemonstrating());
  auto at = [&] { return preview->ball()->LocalPosition(); };
  // Forward: turn, wait, the start tile, seven tiles, the goal tile (5.5 s), then the way back.
  struct Stop {
    // Seconds since the demonstration was found running, not since the previous stop.
    float after;
    int tile;  // the tile the ball is on
  };
  float elapsed = 0;
  for (Stop s : {Stop{1.5f, 1}, {3.5f, 5}, {5.5f, 8}, {7.5f, 7}, {9.5f, 3}, {11.5f, 0}}) {
    // The stops hold running totals while StepSeconds takes a length, so going from 1.5 to 3.5
    // steps 2 seconds.
    app().StepSeconds(s.after - elapsed);
    elapsed = s.after;
    const engine::Vec2 centre = ShopPreviewContent::TileCentre(s.tile);
    // Half a tile plus one unit on each axis: the ball only has to be somewhere on the expected
    // tile, not at its centre, so small timing differences do not matter.
    EXPECT_LE(std::abs(at().x - centre.x), ShopPreviewContent::tileWidth / 2 + 1) << s.after;
    EXPECT_LE(std::abs(at().y - centre.y), ShopPreviewContent::tileWidth / 2 + 1) << s.after;
  }
}

TEST_F(Shop, BuyingWithTooFewGemsOpensTheShortageCardAndTakesNothing) {
  // The cases sit on the edge of the price. Skin 1 is refused at 29 gems and bought at 30; 49 is
  // too little for skin 9, and 50 buys skin 13 with nothing left over.
  struct Case {
    int gems, skin;
    bool buys;
  };
  for (Case c : {Case{29, 1, false}, {30, 1, true}, {49, 9, false}, {50, 13, true}}) {
    // Each round has to begin from a fresh game. The second case puts skin 1 in use, yet the third
    // expects skin 0 to be current after its refused purchase.
    OpenGame(c.gems);
    ShopDialog* shop = OpenBallPage();
    ASSERT_TRUE(TapCellButton(c.skin));
    app().StepSeconds(kSettle);
    ASSERT_TRUE(app().TapNode(std::string(kPreview) + "/buttonBuy"));
    app().StepSeconds(kSettle);
    EXPECT_EQ(CurrencyController::GetBalance(), c.buys ? 0 : c.gems) << c.gems;
    EXPECT_EQ(ThemeStrategy::IsBoughtBall(c.skin), c.buys);
    EXPECT_EQ(ThemeStrategy::CurrentBall(), c.buys ? c.skin : 0);
    auto* watch = dynamic_cast<ShopWatchContent*>(app().Find(kWatch));
    // The card's node may be absent or present but hidden, and both count as no card. Testing for
    // null alone would not tell a hidden card from one on show.
    EXPECT_EQ(watch != nullptr && watch->IsShown(), !c.buys) << c.gems;
    if (watch && !c.buys) {
      EXPECT_NE(watch->textMessage()->String().find("Not enough diamonds"), std::string::npos);
      // Its button leads to the gem page.
      ASSERT_TRUE(app().TapNode(std::string(kWatch) + "/buttonLayout/buttonBuy"));
      app().StepSeconds(kSettle);
      EXPECT_FALSE(shop->showDialog());
      // The page and the tab marker are checked separately, since both have to move: the marker
      // stands at 0 for the gem page and at 1 for the ball page.
      EXPECT_EQ(shop->scrollPanel()->CurrentPage(), ShopDialog::kGemPage);
      EXPECT_FLOAT_EQ(shop->TabPosition(), 0);
    }
  }
}

TEST_F(Shop, TheSkinInUseHasNoButtonAndATapOnItDoesNothing) {
  OpenGame(100);
  ShopDialog* shop = OpenBallPage();
  ASSERT_NE(shop, nullptr);
  EXPECT_FLOAT_EQ(shop->ballShopItems()[0]->button()->Alpha(), 0);
  // Taps the cell itself, as its button is faded out. The tap must land, so that the missing
  // preview shows the cell ignored it rather than that nothing was hit.
  ASSERT_TRUE(TapCell(0));
  app().StepSeconds(kSettle);
  EXPECT_FALSE(shop->showDialog());
  EXPECT_EQ(ThemeStrategy::CurrentBall(), 0);
  // Every other skin shows its price.
  for (int i = 1; i < ThemeStrategy::BallCount(); ++i) {
    ShopItem* item = shop->ballShopItems()[static_cast<std::size_t>(i)];
    EXPECT_EQ(item->buttonText(ShopItem::GemPrice)->String(),
              std::to_string(ThemeStrategy::GetBallPrice(i)));
    EXPECT_TRUE(item->buttonContent(ShopItem::GemPrice)->ActiveSelf());
  }
}

TEST_F(Shop, BackClosesThePreviewFirstAndThenTheShop) {
  OpenGame(40);
  ShopDialog* shop = OpenBallPage();
  ASSERT_TRUE(TapCellButton(3));
  app().StepSeconds(kSettle);
  ASSERT_TRUE(shop->showDialog());
  app().Back();
  app().StepSeconds(kSettle);
  // Compares with the pointer taken before the first Back, so the same shop must still be open,
  // not a new one.
  EXPECT_EQ(CurrentDialog(), shop) << "only the preview goes";
  EXPECT_FALSE(shop->showDialog());
  // Accepts either outcome for the closed card, gone or still there but no longer rolling its
  // ball.
  EXPECT_FALSE(Preview() && Preview()->IsDemonstrating());
  app().Back();
  app().StepSeconds(kSettle);
  EXPECT_EQ(CurrentDialog(), nullptr);
  EXPECT_EQ(CurrencyController::GetBalance(), 40);
}

TEST_F(Shop, TheNewBadgesGoOnlyOnceTheBallPageHasBeenSeen) {
  AddLevel(Mode::Classic, 0, 0, testing::kOneSlide);
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  HomeController* home = HomeController::instance();
  ASSERT_NE(home, nullptr);
  EXPECT_TRUE(home->imageNew()->ActiveInHierarchy());
  ShopDialog* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(shop->imageBadge()->ActiveSelf());
  EXPECT_EQ(shop->scrollPanel()->CurrentPage(), ShopDialog::kGemPage);
  shop->Close();
  app().StepSeconds(kSettle);
  // The key's mere presence marks the ball page as seen, so it must not be written when only the
  // gem page was opened.
  EXPECT_FALSE(DataManager::HasPrefKey(DataManager::kShopBallButtonBadge))
      << "the gem page alone does not count";
  EXPECT_TRUE(home->imageNew()->ActiveSelf());

  shop = OpenBallPage();
  EXPECT_TRUE(DataManager::HasPrefKey(DataManager::kShopBallButtonBadge));
  // In the shop that is already open the badge is judged by its alpha; a shop opened later, as at
  // the end of this test, must have it inactive.
  EXPECT_FLOAT_EQ(shop->imageBadge()->Alpha(), 0);
  EXPECT_FALSE(home->imageNew()->ActiveSelf());
  EXPECT_FLOAT_EQ(shop->TabPosition(), 1);

  // Ends this run and opens the home scene again, so the badge can stay away only through what was
  // stored, not through the state of live objects.
  Close();
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 2); });
  ASSERT_NE(HomeController::instance(), nullptr);
  EXPECT_FALSE(HomeController::instance()->imageNew()->ActiveSelf()) << "for good";
  shop = OpenShop();
  EXPECT_FALSE(shop->imageBadge()->ActiveSelf());
}

TEST_F(Shop, WithoutTheSkinRulesOnlyTheGemPageShows) {
  OpenGame(40);
  // The state goes after the level has opened and before the shop does, so the shop has to notice
  // its absence while opening.
  engine::GameContext::Current().Forget<ThemeStrategy::State>();
  ShopDialog* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  EXPECT_FALSE(shop->buttonSwitch()->ActiveSelf());
  const engine::Rect area = shop->scrollPanel()->WorldRect();
  const engine::Vec2 middle{area.x + area.w / 2, area.y + area.h / 2};
  // With the tab switch hidden, a swipe is the other way to turn a page. Dragging 500 units left
  // must still leave the gem page in place.
  app().Drag(middle, middle - engine::Vec2{500, 0});
  app().StepSeconds(kSettle);
  EXPECT_EQ(shop->scrollPanel()->CurrentPage(), ShopDialog::kGemPage);
  EXPECT_FLOAT_EQ(shop->TabPosition(), 0);
}

TEST_F(Shop, TheHomeButtonOpensTheShop) {
  Open(kHomeScene, [] { CUtils::SetNumofEnterScene(HomeController::kSceneName, 1); });
  ASSERT_TRUE(app().TapNode("HomeController/Page/buttons/ButtonShop"));
  app().StepSeconds(kSettle);
  EXPECT_NE(dynamic_cast<ShopDialog*>(CurrentDialog()), nullptr);
}

TEST_F(Shop, AGamePausedForAnotherReasonStaysPausedWhenTheShopCloses) {
  OpenGame(40);
  constexpr int kOther = 7;
  board()->Pause(kOther);
  ShopDialog* shop = OpenShop();
  ASSERT_NE(shop, nullptr);
  shop->Close();
  app().StepSeconds(kSettle);
  // The set is compared whole: the shop must neither clear the other reason nor leave one of its
  // own behind, so exactly {7} remains.
  EXPECT_EQ(board()->ballPauseSet(), (std::set<int>{kOther}));
}

// ---- rewarded videos in the shop ----

class ShopVideos : public Shop {
 protected:
  void SetUp() override { UseAds("fill=1,delay=0.5,video=2,interstitial=1"); }
  void OpenGameWithVideo(int gems) {
    OpenGame(gems);
    AdmobController::instance()->InitializeAds();
    // One second is longer than the half-second delay given in SetUp, so the rewarded video is
    // ready when the assertion asks for it.
    app().StepSeconds(1);
    ASSERT_TRUE(AdmobController::instance()->IsRewardLoaded());
  }
  // The first dialog since install brings an interstitial with it; it closes after a second.
  void PassTheInterstitial() { app().StepSeconds(1.5f); }
  // Plays the video on screen to its end and lets the gems land.
  void WatchToTheEnd() {
    // The 2 matches the video length given in SetUp and has to change with it. The end card
    // follows, and 0.2 seconds more carries the clock past its end.
    app().StepSeconds(2 + AdPlaceholder::kEndCardSeconds + 0.2f);
    app().StepSeconds(2);
  }
};

TEST_F(ShopVideos, TheGemPageVideoPaysItsGemsIntoTheShopsBalance) {
  OpenGameWithVideo(3);
  ShopDialog* shop = OpenShop();
  PassTheInterstitial();
  ASSERT_NE(shop, nullptr);
  ASSERT_TRUE(shop->videoButton()->isShow());
  ASSERT_TRUE(app().TapNode(std::string(kShop) +
                            "/Panel/rectTransform/scrollPanel/Content/GemPage/videoArea/"
                            "DialogRewardAd"));
  WatchToTheEnd();
  // The amount is read from the configuration, so the test follows it. It is then checked in the
  // stored balance and in the text on show, which could otherwise drift apart.
  const int reward = ConfigController::Config().rewardedVideoAmount;
  EXPECT_EQ(CurrencyController::GetBalance(), 3 + reward);
  EXPECT_EQ(shop->textBalance()->String(), std::to_string(3 + reward));
}

TEST_F(ShopVideos, TheShortageCardOffersAVideoThatPaysAfterTheCardHasGone) {
  OpenGameWithVideo(0);
  OpenShop();
  // OpenBallPage is not used here because it would tap the tab 0.6 seconds after opening, before
  // the interstitial has closed. The shop is looked up again after this wait.
  PassTheInterstitial();
  ShopDialog* shop = dynamic_cast<ShopDialog*>(CurrentDialog());
  ASSERT_TRUE(app().TapNode(kBallTab));
  app().StepSeconds(kSettle);
  ASSERT_TRUE(TapCellButton(1));
  app().StepSeconds(kSettle);
  ASSERT_TRUE(app().TapNode(std::string(kPreview) + "/buttonBuy"));
  app().StepSeconds(kSettle);
  ASSERT_TRUE(app().TapNode(std::string(kWatch) + "/buttonLayout/buttonWatch"));
  // Two frames are far less than the video's length, so the card must go when the video starts,
  // not when it ends. The reward then has to arrive without the card.
  app().StepFrames(2);
  EXPECT_FALSE(shop->showDialog()) << "watching puts the card away";
  WatchToTheEnd();
  EXPECT_EQ(CurrencyController::GetBalance(), ConfigController::Config().rewardedVideoAmount);
}

TEST_F(Shop, WithoutAVideoTheShortageCardHasOnlyTheGemPageButton) {
  OpenGame(0);
  OpenBallPage();
  ASSERT_TRUE(TapCellButton(1));
  app().StepSeconds(kSettle);
  ASSERT_TRUE(app().TapNode(std::string(kPreview) + "/buttonBuy"));
  app().StepSeconds(kSettle);
  auto* watch = dynamic_cast<ShopWatchContent*>(app().Find(kWatch));
  ASSERT_NE(watch, nullptr);
  EXPECT_FALSE(watch->buttonWatch()->ActiveSelf());
  // With the watch button hidden, the remaining button sits at x 0 of its layout and leaves no gap
  // for the other.
  EXPECT_FLOAT_EQ(watch->buttonBuy()->LocalPosition().x, 0);
}

}  // namespace
}  // namespace tarvex
