#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarvex::engine {

// Where words begin inside a run of Thai, as indexes into `text` (code points); Thai leaves no
// spaces between words, so these are the places a line may break.
std::vector<size_t> ThaiWordStarts(const std::vector<uint32_t>& text);

}  // namespace tarvex::engine
