#pragma once
// A reward line with the hint-item picture standing inside the text: the text carries an
// invisible " | " where the picture belongs, and one frame after the text is set (once the text
// has been laid out at its best-fit size) the picture is moved over that bar and scaled with the
// font. The picture is a child of the text it sits in.
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/ui/Image.h"

namespace tarvex::engine {
class Graphics;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class InlineItemMessage : public engine::Image {
 public:
  static constexpr const char* kPlaceholder = "|";
  static constexpr float kIconEdge = 1.0f;  // picture edge per unit of font size

  // Colours of the two arguments: the reward score and the item count.
  struct Colours {
    std::string score;  // "#RRGGBB"
    std::string count;
  };

  InlineItemMessage();

  // Fills the parent text with `format`, where {0} becomes the score and {1} the placeholder
  // followed by the item count, and places the picture on the next frame.
  void SetMessage(const std::string& format, const std::string& score, int itemCount,
                  const Colours& colours);
  // The same with the text of `key`, filled in again whenever the language changes.
  void SetLocalizedMessage(const std::string& key, const std::string& score, int itemCount,
                           const Colours& colours);

  // The two arguments as they go into the text.
  static std::string ScoreArgument(const std::string& score, const Colours& colours);
  static std::string ItemArgument(int itemCount, const Colours& colours);
  // Where the placeholder's character is drawn, in the text's own units; none when the text has
  // no placeholder.
  static std::optional<engine::Vec2> PlaceholderCentre(engine::Text& text, engine::Graphics& g);

  void OnCreate() override;
  void OnUpdate(float dt) override;

 private:
  void Place();

  int placeFrame_ = -1;  // the frame after which the picture is placed
  engine::Subscription language_;
};

}  // namespace tarvex
