#pragma once
// PNG screenshots of what a renderer has drawn.
#include <SDL2/SDL.h>

#include <string>

namespace tarvex::engine {

class Screenshot {
 public:
  static bool Save(SDL_Renderer* renderer, const std::string& pngPath, std::string& error);
};

}  // namespace tarvex::engine
