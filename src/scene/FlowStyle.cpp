/*
 * Builds the back button and the vertical list for screens that share one layout.
 */
#include "scene/FlowStyle.h"

#include "engine/ui/Button.h"
#include "screens/CUtils.h"
#include "screens/Sound.h"

namespace tarvex {

engine::Subscription FlowStyle::AddBackButton(engine::Node& parent, const std::string& picture,
                                              engine::Vec2 at, int scene) {
  auto* back = parent.Create<engine::Button>("ButtonBack", picture);
  back->SetSize({120, 120});
  back->SetLocalPosition(at);
  // The caller receives the click subscription and decides how long to keep it.
  return back->onClick.Subscribe([scene] {
    Sound::PlayDefaultButton();
    CUtils::LoadScene(scene, true);
  });
}

engine::ScrollView* FlowStyle::AddList(engine::Node& parent, engine::Vec2 canvas, float topBar) {
  auto* list = parent.Create<engine::ScrollView>("scrollRect");
  list->SetPivot({0, 0});
  // With a canvas 1920 high and a top bar of 160, the list is 1720 high and spans 40 to 1760,
  // right up to the bar.
  list->SetSize({canvas.x, canvas.y - topBar - 40});
  list->SetLocalPosition({0, 40});
  list->SetHorizontal(false);
  return list;
}

}  // namespace tarvex
