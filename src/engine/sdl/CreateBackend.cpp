/*
 * Picks the backend by the flag alone and hands its ownership to the caller.
 */
#include "engine/sdl/CreateBackend.h"

#include "engine/sdl/HeadlessBackend.h"
#include "engine/sdl/SdlBackend.h"

namespace tarvex::engine {

std::unique_ptr<Backend> CreateBackend(bool headless) {
  if (headless) return std::make_unique<HeadlessBackend>();
  return std::make_unique<SdlBackend>();
}

}  // namespace tarvex::engine
