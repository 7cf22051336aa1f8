#pragma once
// The drawing seam on an SDL_Renderer. Everything is drawn as triangles (SDL_RenderGeometry), so
// rotation, scale and pivots in the node transforms are honoured for fills, pictures and texts
// alike. The canvas (canvas rule) covers the whole target; y is flipped to SDL's y-down pixels.
#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/Graphics.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/SvgPictures.h"
#include "engine/sdl/TextRenderer.h"

namespace tarvex::engine {

class SdlGraphics final : public Graphics {
 public:
  SdlGraphics() = default;
  SdlGraphics(const SdlGraphics&) = delete;
  SdlGraphics& operator=(const SdlGraphics&) = delete;

  // Finds the fonts; the error names the package to install.
  bool Open(std::string& error);
  // The renderer stays owned by the backend; textures made for an earlier one are dropped.
  void SetRenderer(SDL_Renderer* renderer);
  void SetContentRoot(std::filesystem::path root) { pictures_.SetContentRoot(std::move(root)); }
  // The target's size in pixels; the canvas follows it.
  void SetPixelSize(int width, int height);
  Vec2 PixelSize() const { return pixels_; }
  // Clears the target and forgets any clip left over from the last frame.
  void BeginFrame(Color clear);
  // Canvas point for a position given as fractions (0..1) of the target, from the top left.
  Vec2 FractionToCanvas(float fx, float fy) const { return {fx * canvas_.x, (1 - fy) * canvas_.y}; }

  Vec2 CanvasSize() const override { return canvas_; }
  void FillRect(const Affine& xf, Rect local, Color color) override;
  void FillCircle(const Affine& xf, Vec2 centre, float radius, Color color) override;
  void DrawLine(const Affine& xf, Vec2 from, Vec2 to, float width, Color color) override;
  void DrawImage(const std::string& path, const Affine& xf, Rect local, Color tint,
                 ImageFill fill = {}) override;
  Vec2 ImageNaturalSize(const std::string& path) override;
  void DrawText(const std::string& utf8, const TextStyle& style, const Affine& xf, Rect local,
                Color color) override;
  Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth = 0) override;
  void PushClip(Rect canvasRect) override;
  void PopClip() override;

 private:
  SDL_FPoint ToPixel(Vec2 canvas) const {
    return {canvas.x * scale_.x, (canvas_.y - canvas.y) * scale_.y};
  }
  SDL_Vertex Vertex(const Affine& xf, Vec2 local, Color color, Vec2 uv = {}) const;
  void Submit(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
              const std::vector<int>& indices);
  // A textured quad over `local` showing the texture part from `uv0` to `uv1`.
  void Quad(SDL_Texture* texture, const Affine& xf, Rect local, Color color, Vec2 uv0, Vec2 uv1);
  void RadialFill(SDL_Texture* texture, const Affine& xf, Rect local, Color color, float amount);
  void ApplyClip();
  // Font pixel size for `style` drawn through a transform that scales by `scale`.
  static int FontPixels(const TextStyle& style, float scale);

  SDL_Renderer* renderer_ = nullptr;
  Vec2 pixels_{540, 960};
  Vec2 canvas_{1080, 1920};
  Vec2 scale_{0.5f, 0.5f};  // pixels per canvas unit
  std::vector<SDL_Rect> clips_;
  FontLibrary fonts_;
  TextRenderer text_{fonts_};
  SvgPictures pictures_;
};

}  // namespace tarvex::engine
