#pragma once
// The backend for a run: a window, or an off-screen surface when headless.
#include <memory>

#include "engine/runtime/Backend.h"

namespace tarvex::engine {

std::unique_ptr<Backend> CreateBackend(bool headless);

}  // namespace tarvex::engine
