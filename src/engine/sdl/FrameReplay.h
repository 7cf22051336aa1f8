#pragma once
// A frame's draw calls, held back until the frame is done, so that only what changed since the
// last frame is drawn again: the calls are replayed clipped to the rectangle around every call
// that moved, appeared or went, and a frame the same as the last is not drawn at all. It is for
// a target that keeps its pixels between frames (the page's canvas, kept by the page): a phone
// without a GPU to spare, or a browser drawing WebGL on the CPU, pays for every pixel of every
// frame, and a board where one piece moves then costs that piece. A call drawing a texture made
// since the last frame counts as changed: one freed and another made at the same address must
// not read as the same picture.
//
// A frame drawn over most of the target whose leading calls stay the same frame after frame (a
// still board under falling confetti or an opening dialog) keeps what those calls drew in a
// texture of the target's size, and one copy of it stands in for them. A dimmer of one colour
// over the whole target above it (a dialog's backdrop) is folded into that copy, with plain
// colours between them seen through it: one pass over the target, each channel within one step
// of what blending the dimmer gives.
#include <SDL2/SDL.h>

#include <vector>

namespace tarvex::engine {

class FrameReplay {
 public:
  FrameReplay();
  ~FrameReplay();
  FrameReplay(const FrameReplay&) = delete;
  FrameReplay& operator=(const FrameReplay&) = delete;

  // Every texture the drawing makes is noted here.
  static void NoteNewTexture(SDL_Texture* texture);

  void Clear(SDL_Color color);
  // The clip for the calls that follow; nullptr lifts it.
  void Clip(const SDL_Rect* clip);
  void Add(SDL_Texture* texture, const std::vector<SDL_Vertex>& vertices,
           const std::vector<int>& indices);
  // Draws what changed of the frame held; true when it drew anything (and the target wants
  // presenting). The next frame starts empty.
  bool Draw(SDL_Renderer* renderer);
  // The target was replaced or resized: the next frame is drawn whatever it holds. Called
  // before the renderer goes, as it frees what was kept for it.
  void Forget();
  // Whether a still part is kept, and how many leading calls it stands in for.
  std::size_t StillCalls() const { return still_.texture ? still_.calls : 0; }

 private:
  struct Call {
    SDL_Texture* texture = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    bool clipped = false;
    SDL_Rect clip{0, 0, 0, 0};
    std::size_t vertices = 0;  // how many of the frame's vertices and indices it takes
    std::size_t indices = 0;
    bool operator==(const Call& o) const;
  };
  struct Frame {
    bool cleared = false;
    SDL_Color clear{0, 0, 0, 0};
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    void Reset();
  };
  // What the frame's first `calls` calls drew, on a target of that size.
  struct Still {
    SDL_Texture* texture = nullptr;
    std::size_t calls = 0;
    int width = 0, height = 0;
  };
  // A call that blends one colour over the whole target.
  struct Dimmer {
    std::size_t call = 0;
    SDL_Color color{0, 0, 0, 0};
  };
  static std::vector<FrameReplay*>& Replays();
  // The part of a `width` x `height` target to draw again: empty for none, the whole target
  // when most of it changed or the frames cannot be matched. `head`: how many leading calls are
  // the same as the last frame's.
  SDL_Rect Changed(int width, int height, std::size_t& head) const;
  // The first call from `from` on that dims the whole target, when only plain colours come
  // between.
  bool FindDimmer(std::size_t from, int width, int height, Dimmer& dimmer) const;
  void KeepStill(SDL_Renderer* renderer, std::size_t calls, int width, int height);
  void DropStill();
  void Replay(SDL_Renderer* renderer, const SDL_Rect& part, bool whole) const;
  // Draws calls [from, to) clipped to `part`; those before `dimmer` (if any) seen through it.
  void DrawCalls(SDL_Renderer* renderer, const SDL_Rect& part, bool whole, std::size_t from,
                 std::size_t to, const Dimmer* dimmer) const;
  static void Fill(SDL_Renderer* renderer, const SDL_Rect& part, bool whole, SDL_Color color);

  Frame frame_;
  Frame drawn_;
  std::vector<SDL_Texture*> made_;  // since drawn_ was drawn
  bool drawnValid_ = false;
  std::size_t lastHead_ = 0;  // the last frame's leading calls the same as the one before's
  Still still_;
  bool clipped_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
};

}  // namespace tarvex::engine
