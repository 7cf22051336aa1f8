// Debian ships stb's PNG writer compiled only for the desktop (libstb); the web build compiles
// its one implementation here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
