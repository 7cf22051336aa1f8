#include "engine/sdl/ThaiWords.h"

namespace tarvex::engine {

// The page carries no Thai dictionary (libthai's is built with libdatrie's native tools), so Thai
// lines break only at the spaces between its phrases.
std::vector<size_t> ThaiWordStarts(const std::vector<uint32_t>&) { return {}; }

}  // namespace tarvex::engine
