#include "engine/sdl/Screenshot.h"

#include <SDL2/SDL_image.h>

namespace tarvex::engine {

bool Screenshot::Save(SDL_Renderer* renderer, const std::string& pngPath, std::string& error) {
  int w = 0, h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) {
    error = "nothing to take a screenshot of";
    return false;
  }
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                         shot->pitch) == 0;
  ok = ok && IMG_SavePNG(shot, pngPath.c_str()) == 0;
  if (!ok) error = "cannot save the screenshot " + pngPath + ": " + SDL_GetError();
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace tarvex::engine
