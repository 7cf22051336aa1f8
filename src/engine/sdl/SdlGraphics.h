#pragma once
// The drawing seam on an SDL_Renderer. Everything is drawn as triangles (SDL_RenderGeometry), so
// rotation, scale and pivots in the node transforms are honoured for fills, pictures and texts
// alike. The canvas (canvas rule) covers the whole target; y is flipped to SDL's y-down pixels.
//
// A frame's drawing is queued and submitted by Flush (the backends flush at Present and before
// reading pixels). An opaque fill over the whole target (a scene's fader while it covers the
// screen) hides everything queued before it: that is not drawn, its pictures are rasterised
// ahead on workers and its texts laid out, since they are usually on screen a frame later.
#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/Graphics.h"
#include "engine/sdl/FontLibrary.h"
#include "engine/sdl/FrameReplay.h"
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
  // Starts a frame that the target is cleared for; forgets any clip left over from the last one.
  void BeginFrame(Color clear);
  // Submits the queued drawing to the renderer.
  void Flush();
  // Whether this frame should not be drawn, the last one staying on screen: a picture it draws is
  // still being rasterised on the workers, with no other raster of it ready to stand in. The
  // first frame after the rasters are done shows them; after kMostKeptFrames in a row, a frame
  // waits for them.
  bool KeepsLastFrame();
  static constexpr int kMostKeptFrames = 2;
  // Holds each frame's draw calls back until FinishFrame, which skips a frame the same as the
  // last one drawn (see FrameReplay); for a target that keeps its picture until drawn to.
  void HoldFrames(bool hold) { holdFrames_ = hold; }
  // The end of a frame: true when the target has a new picture to present.
  bool FinishFrame() { return !holdFrames_ || replay_.Draw(renderer_); }
  // Lays out the texts a cover hid and turns a bounded amount of prepared pictures into
  // textures; the backends do it once a frame has been presented, so the work never delays what
  // is on screen. A frame whose own work on the main thread (since the last one's end) took
  // kLongFrameWork leaves the uploads to a later one (a scene's first frame, a dialog's opening),
  // for at most kMostDeferredUploads frames in a row.
  void AfterPresent();
  static constexpr std::chrono::microseconds kLongFrameWork{4000};
  static constexpr int kMostDeferredUploads = 4;
  SvgPictures& Pictures() { return pictures_; }
  // Canvas point for a position given as fractions (0..1) of the target, from the top left.
  Vec2 FractionToCanvas(float fx, float fy) const { return {fx * canvas_.x, (1 - fy) * canvas_.y}; }

  Vec2 CanvasSize() const override { return canvas_; }
  void FillRect(const Affine& xf, Rect local, Color color) override;
  void FillCircle(const Affine& xf, Vec2 centre, float radius, Color color) override;
  void DrawLine(const Affine& xf, Vec2 from, Vec2 to, float width, Color color) override;
  void DrawImage(const std::string& path, const Affine& xf, Rect local, Color tint,
                 ImageFill fill = {}) override;
  Vec2 ImageNaturalSize(const std::string& path) override;
  void PrepareImage(const std::string& path, Vec2 canvasSize) override;
  void DrawText(const std::string& utf8, const TextStyle& style, const Affine& xf, Rect local,
                Color color) override;
  Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth = 0) override;
  void PushTextLayoutScale(float factor) override;
  void PopTextLayoutScale() override;
  void PushClip(Rect canvasRect) override;
  void PopClip() override;

 private:
  struct Op {
    enum class Kind { Shape, Image, Text, Clip };
    Kind kind = Kind::Shape;
    std::vector<SDL_Vertex> vertices;  // Shape
    std::vector<int> indices;
    std::string what;  // the picture path or the text
    TextStyle style;
    Affine xf;
    Rect local;
    Color color;
    ImageFill fill;
    SDL_Rect clip{0, 0, 0, 0};  // Clip: applies to what follows
    bool clipped = false;       // Clip: false lifts the clip
    float layoutScale = 1;      // Text: laid out this many times larger than drawn
  };

  SDL_FPoint ToPixel(Vec2 canvas) const {
    return {canvas.x * scale_.x, (canvas_.y - canvas.y) * scale_.y};
  }
  SDL_Vertex Vertex(const Affine& xf, Vec2 local, Color color, Vec2 uv = {}) const;
  void Submit(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
              const std::vector<int>& indices);
  void Queue(std::vector<SDL_Vertex> vertices, std::vector<int> indices);
  // The target pixels of a quad that draws all of the texture upright at exactly its own size;
  // nullopt for any other quad.
  static std::optional<SDL_Rect> UnscaledPlace(SDL_Texture* texture,
                                               const std::vector<SDL_Vertex>& quad);
  // Draws `part` of the texture at `place`, unscaled.
  void Copy(SDL_Texture* texture, const SDL_Rect& part, const SDL_Rect& place, Color color,
            bool blend);
  // Draws a picture's quad with its opaque pixels copied and only the rest blended, when the
  // quad is unscaled and unfaded; false, drawing nothing, otherwise.
  bool CopyInParts(SDL_Texture* texture, const std::vector<SDL_Vertex>& quad, Color color);
  // Whether the op copies an opaque picture over every pixel of the target.
  bool CopiesOverTarget(const Op& op);
  // Whether a quad of these pixel corners hides the whole target.
  bool CoversTarget(const std::vector<SDL_Vertex>& quad) const;
  // Drops what the queue holds so far, preparing its pictures and texts for a later frame.
  void DropHidden();
  // The pixel width and height a picture drawn over `local` through `xf` covers.
  Vec2 ImagePixels(const Affine& xf, Rect local) const;
  void DrawQueuedImage(const Op& op);
  void DrawQueuedText(const Op& op);
  // The font pixel size a queued text is laid out at.
  int LayoutPixels(const Op& op) const;
  std::vector<SDL_Vertex> QuadVertices(const Affine& xf, Rect local, Color color, Vec2 uv0,
                                       Vec2 uv1) const;
  // A textured quad over `local` showing the texture part from `uv0` to `uv1`.
  void Quad(SDL_Texture* texture, const Affine& xf, Rect local, Color color, Vec2 uv0, Vec2 uv1);
  void RadialFill(SDL_Texture* texture, const Affine& xf, Rect local, Color color, float amount);
  void ApplyClip();
  void SetClip(const SDL_Rect* clip);
  // Font pixel size for `style` drawn through a transform that scales by `scale`.
  static int FontPixels(const TextStyle& style, float scale);

  SDL_Renderer* renderer_ = nullptr;
  bool software_ = false;  // the renderer draws on the processor
  Vec2 pixels_{540, 960};
  Vec2 canvas_{1080, 1920};
  Vec2 scale_{0.5f, 0.5f};       // pixels per canvas unit
  std::vector<SDL_Rect> clips_;  // as queued
  std::vector<Op> ops_;
  std::vector<Op> hiddenTexts_;  // laid out after the frame is presented
  std::vector<float> textLayoutScales_;  // pushed, each the product of those below it
  Color clear_ = Color::Black();
  bool clearPending_ = false;  // the frame's clear is still to be drawn
  bool hidden_ = false;        // while flushing: the current clip hides everything
  FontLibrary fonts_;
  TextRenderer text_{fonts_};
  SvgPictures pictures_;
  bool holdFrames_ = false;
  // The main thread's processor time when the last frame's work ended, and how many frames in a
  // row have left the uploads to a later one.
  std::chrono::microseconds workSince_{0};
  int deferredUploads_ = 0;
  int keptFrames_ = 0;  // frames in a row that kept the last one on screen
  FrameReplay replay_;
};

}  // namespace tarvex::engine
