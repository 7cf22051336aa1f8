#pragma once
// How much memory this process holds now: the heap blocks it has allocated and not freed, and
// the pages resident. The heap figure is what a leak moves; the resident one also moves with the
// allocator's own bookkeeping (and, on the sanitizer build, its quarantine of freed blocks).
#include <cstddef>

namespace tarvex::engine {

struct MemoryUse {
  std::size_t heapBytes = 0;
  std::size_t residentBytes = 0;

  static MemoryUse Now();
};

}  // namespace tarvex::engine
