#include "engine/base/MemoryUse.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
#define TARVEX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEX_ASAN 1
#endif
#endif
#ifdef TARVEX_ASAN
// The sanitizer runtime's own count (gcc ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tarvex::engine {

MemoryUse MemoryUse::Now() {
  MemoryUse use;
#ifdef TARVEX_ASAN
  // The sanitizer's allocator replaces malloc's, whose counters then say nothing.
  use.heapBytes = __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  use.heapBytes = info.uordblks + info.hblkhd;
#endif
  std::size_t pages = 0, resident = 0;
  if (std::ifstream("/proc/self/statm") >> pages >> resident)
    use.residentBytes = resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return use;
}

}  // namespace tarvex::engine
