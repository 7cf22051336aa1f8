#include <cstddef>

// The browser's memory only ever grows; there is nothing to hand back.
extern "C" int malloc_trim(size_t) { return 0; }
