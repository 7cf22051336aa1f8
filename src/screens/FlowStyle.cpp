/*
 * Shared building blocks for the list screens: a back button, a vertical list sized to the space
 * under the top bar, and the settings of a rewarded-video button.
 */
#include "screens/FlowStyle.h"

#include "persistence/ConfigController.h"
#include "screens/VideoButton.h"

#include "engine/ui/Button.h"
#include "screens/CUtils.h"
#include "screens/Sound.h"

namespace tarvex {

engine::Subscription FlowStyle::AddBackButton(engine::Node& parent, const std::string& picture,
                                              engine::Vec2 at, int scene) {
  auto* back = parent.Create<engine::Button>("ButtonBack", picture);
  back->SetSize({120, 120});
  back->SetLocalPosition(at);
  // The caller must keep the returned subscription for as long as the button should respond.
  return back->onClick.Subscribe([scene] {
    Sound::PlayDefaultButton();
    CUtils::LoadScene(scene, true);
  });
}

engine::ScrollView* FlowStyle::AddList(engine::Node& parent, engine::Vec2 canvas, float topBar) {
  auto* list = parent.Create<engine::ScrollView>("scrollRect");
  // With the pivot at the lower left corner, FitList can place the list by its bottom edge.
  list->SetPivot({0, 0});
  FitList(*list, canvas, topBar, 0);
  list->SetHorizontal(false);
  return list;
}

void FlowStyle::FitList(engine::ScrollView& list, engine::Vec2 canvas, float topBar, float bottom) {
  constexpr float kMargin = 40;
  // The top edge stays put whatever `bottom` is. For a canvas 1920 high and a bar of 200, `bottom`
  // 0 gives height 1680 at y 40, and 100 gives 1580 at y 140; both end at 1720.
  list.SetSize({canvas.x, canvas.y - topBar - kMargin - bottom});
  list.SetLocalPosition({0, kMargin + bottom});
}

void FlowStyle::SetUpVideoButton(VideoButton& button, engine::Vec2 at, RewardRequestSource source) {
  button.SetSize({130, 130});
  button.SetLocalPosition(at);
  button.setRequestSource(source);
  button.setHideInAdNotAvailable(true);
  button.setRewardGemCount(ConfigController::Config().rewardedVideoAmount);
  button.AddVideoMark({96, 64});
}

}  // namespace tarvex
