#pragma once
// A picture (SVG resource path) stretched over the node's rectangle, tinted, optionally keeping
// its aspect ratio, optionally partly filled (bars, radial timers).
#include <string>

#include "engine/runtime/Graphics.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {

class Image : public Node {
 public:
  explicit Image(std::string name = "Image", std::string picture = {});

  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string picture) { picture_ = std::move(picture); }
  Color Tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  const ImageFill& Fill() const { return fill_; }
  void SetFill(ImageFill fill);
  void SetFillAmount(float amount);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

  // Sizes the node to the picture's own size. Without a live app it happens at the next draw.
  void SetNativeSize();
  void SetNativeSize(Graphics& g);

  // The rectangle the picture is drawn in: the node's rectangle, or the largest rectangle of the
  // picture's aspect centred in it when the aspect is preserved.
  Rect DrawRect(Graphics& g);

  void Draw(Graphics& g, const Affine& world, float alpha) override;

 private:
  std::string picture_;
  Color tint_ = Color::White();
  ImageFill fill_;
  bool preserveAspect_ = false;
  bool nativeSizePending_ = false;
};

// The colour with its alpha multiplied by `alpha` (0..1).
Color FadeColor(Color color, float alpha);

}  // namespace tarvex::engine
