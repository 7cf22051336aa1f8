/*
 * Hands a run of code points to libthai's word breaker and returns the boundaries it finds as
 * indexes; with no breaker or no text the result is empty.
 */
#include "engine/sdl/ThaiWords.h"

#include <thai/thwbrk.h>

namespace tarvex::engine {

std::vector<size_t> ThaiWordStarts(const std::vector<uint32_t>& text) {
  // libthai's dictionary finds where the words meet.
  static ThBrk* breaker = th_brk_new(nullptr);
  std::vector<size_t> starts;
  if (!breaker || text.empty()) return starts;
  std::vector<thwchar_t> wide(text.begin(), text.end());
  // libthai reads the text up to a terminating zero.
  wide.push_back(0);
  std::vector<int> breaks(wide.size());
  int n = th_brk_wc_find_breaks(breaker, wide.data(), breaks.data(), breaks.size());
  for (int k = 0; k < n; ++k) starts.push_back(static_cast<size_t>(breaks[static_cast<size_t>(k)]));
  return starts;
}

}  // namespace tarvex::engine
