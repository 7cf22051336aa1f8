/*
 * Turns key names into SDL key codes and back through SDL's own lookup, an empty or unknown name
 * giving no code.
 */
#include "engine/sdl/KeyNames.h"

#include <SDL2/SDL.h>

namespace tarvex::engine {

std::optional<int> KeyNames::KeyFromName(const std::string& name) {
  if (name.empty()) return std::nullopt;
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) return std::nullopt;
  return static_cast<int>(key);
}

std::string KeyNames::NameOf(int key) { return SDL_GetKeyName(static_cast<SDL_Keycode>(key)); }

}  // namespace tarvex::engine
