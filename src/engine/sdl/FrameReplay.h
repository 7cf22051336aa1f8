#pragma once
// A frame's draw calls, held back until the frame is done, so that only what changed since the
// last frame is drawn again: the calls are replayed clipped to the rectangle around every call
// that moved, appeared or went, and a frame the same as the last is not drawn at all. It is for
// a target that keeps its pixels between frames (the page's canvas, kept by the page): a phone
// without a GPU to spare, or a browser drawing WebGL on the CPU, pays for every pixel of every
// frame, and a board where one piece moves then costs that piece. A call drawing a texture made
// since the last frame counts as changed: one freed and another made at the same address must
// not read as the same picture.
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
  // The target was replaced or resized: the next frame is drawn whatever it holds.
  void Forget() { drawnValid_ = false; }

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
  static std::vector<FrameReplay*>& Replays();
  // The part of a `width` x `height` target to draw again: empty for none, the whole target
  // when most of it changed or the frames cannot be matched.
  SDL_Rect Changed(int width, int height) const;
  void Replay(SDL_Renderer* renderer, const SDL_Rect& part, bool whole) const;

  Frame frame_;
  Frame drawn_;
  std::vector<SDL_Texture*> made_;  // since drawn_ was drawn
  bool drawnValid_ = false;
  bool clipped_ = false;
  SDL_Rect clip_{0, 0, 0, 0};
};

}  // namespace tarvex::engine
