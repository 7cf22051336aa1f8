#pragma once
// The look shared by the home, world and level screens: one palette and one way to make a text.
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "services/analytics/RewardRequestSource.h"

namespace tarvex {

class VideoButton;

class FlowStyle {
 public:
  static constexpr engine::Color kCream{255, 243, 214, 255};
  static constexpr engine::Color kBrown{48, 19, 2, 255};  // text on the warm buttons
  static constexpr engine::Color kShadow{20, 30, 48, 255};
  static constexpr const char* kBackground = "Art/Loading/background.svg";

  static engine::Text* AddText(engine::Node& parent, const std::string& name,
                               const std::string& text, float size, engine::Color color,
                               engine::Vec2 box, bool bold = true) {
    auto* t = parent.Create<engine::Text>(name, text);
    engine::TextStyle style;
    style.size = size;
    style.bold = bold;
    t->SetStyle(style);
    t->SetColor(color);
    t->SetSize(box);
    t->SetBestFit(true, size / 2, size);
    return t;
  }

  // The top bar's back button of a list screen: a click goes to `scene` through the fade.
  static engine::Subscription AddBackButton(engine::Node& parent, const std::string& picture,
                                            engine::Vec2 at, int scene);
  // A vertical list filling the screen under a top bar `topBar` units high.
  static engine::ScrollView* AddList(engine::Node& parent, engine::Vec2 canvas, float topBar);
  // Keeps the list between the top bar and `bottom` (a banner's height, or 0).
  static void FitList(engine::ScrollView& list, engine::Vec2 canvas, float topBar, float bottom);
  // A top bar's rewarded-video button: shown while a video is ready, gems straight into the
  // balance for a video.
  static constexpr const char* kVideoButtonPicture = "Art/Dialogs/button_green.svg";
  static void SetUpVideoButton(VideoButton& button, engine::Vec2 at, RewardRequestSource source);
};

}  // namespace tarvex
