#pragma once
// Where the file of a font family lives: fontconfig's answer on the desktop, the fonts packed
// with the page in the browser.
#include <optional>
#include <string>

namespace tarvex::engine {

struct FontFace {
  std::string file;
  int index = 0;               // face within a collection file
  bool syntheticBold = false;  // bold was asked for but only a regular weight exists
};

class FontFinder {
 public:
  // The face of `family` in the weight asked for, or nullopt when the family is not there.
  static std::optional<FontFace> Find(const std::string& family, bool bold);
  // Starts reading the font configuration on a worker (a few milliseconds of files and caches),
  // so the first Find does not wait for it at start.
  static void LoadInBackground();
};

}  // namespace tarvex::engine
