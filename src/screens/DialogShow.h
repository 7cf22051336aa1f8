#pragma once
// How a new dialog treats the one already in front.
#include <cstdint>

namespace tarvex {

enum class DialogShow : std::int32_t {
  DONT_SHOW_IF_OTHERS_SHOWING = 0,
  REPLACE_CURRENT = 1,
  STACK = 2,
  SHOW_PREVIOUS = 3,  // internal: a stacked dialog coming back
  OVER_CURRENT = 4,
};

}  // namespace tarvex
