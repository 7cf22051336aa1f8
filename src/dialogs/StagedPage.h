#pragma once
// A full-screen page over the game whose parts come on one stage after another: each stage pops
// some parts in (out-back from nearly nothing) and fades others, and the page takes presses
// only once its last pop has landed. Leaving runs the stages again the other way round.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class StagedPage : public engine::Node {
 public:
  static constexpr float kShowGap = 0.25f;
  static constexpr float kPopDuration = 0.4f;
  static constexpr float kFadeInDuration = 1.0f;
  static constexpr float kHideGap = 0.1f;
  static constexpr float kHideDuration = 0.25f;
  static constexpr float kNearlyNothing = 0.01f;

  struct Stage {
    std::vector<engine::Node*> pops;   // the first one's landing ends the show
    std::vector<engine::Node*> fades;  // faded together with the pops
  };

  explicit StagedPage(std::string name);

  // The whole page; it takes presses only while fully shown.
  engine::Node* groupContent() const { return groupContent_; }
  bool IsClickable() const;
  // Keeps the page's parts inside `area` (canvas units), say the band between the game's header
  // and its controls, instead of the whole screen.
  void FitContentTo(const engine::Rect& area);

  void OnCreate() override;

 protected:
  // Points of the page a part hangs from: the top edge's middle, the centre, the bottom's middle.
  static constexpr engine::Vec2 kTop{0.5f, 1};
  static constexpr engine::Vec2 kMiddle{0.5f, 0.5f};
  static constexpr engine::Vec2 kBottom{0.5f, 0};

  // A part of the page placed `at` from a point of the page, which follows the page's size.
  static engine::Node* AddGroup(engine::Node& parent, const char* name, engine::Vec2 at,
                                engine::Vec2 from = kMiddle);
  // A bold label of the page's lettering.
  static engine::Text* AddLabel(engine::Node& parent, const char* name, engine::Vec2 size,
                                float fontSize, engine::Color colour = engine::Color::White());

  void SetStages(std::vector<Stage> stages) { stages_ = std::move(stages); }
  // Everything transparent, then the stages in order; `shown` runs when the last stage's first
  // pop lands, with the page clickable from then on.
  void PlayShow(std::function<void()> shown);
  // Not clickable at once; `hidden` runs when the last stage's first part has shrunk away.
  void PlayHide(std::function<void()> hidden);

 private:
  engine::Node* groupContent_ = nullptr;
  std::vector<Stage> stages_;
  engine::TweenPtr staging_;
};

}  // namespace tarvex
