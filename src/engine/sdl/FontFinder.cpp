/*
 * Asks fontconfig for the file, face index and weight that best fit a family. Find loads the
 * configuration first if LoadInBackground has not, then builds a pattern, takes the best match and
 * accepts it only if it carries the family's name.
 */
#include "engine/sdl/FontFinder.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>
#include <mutex>

#include "engine/base/Tasks.h"

namespace tarvex::engine {
namespace {

// Loads fontconfig's configuration once: a second thread asking waits for the first, rather
// than loading it again beside it.
void LoadConfig() {
  static std::once_flag loaded;
  std::call_once(loaded, [] { FcInit(); });
}

bool FamilyMatches(FcPattern* pattern, const std::string& family) {
  FcChar8* name = nullptr;
  // A font can list several family names, so each is compared, ignoring case.
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) return true;
  }
  return false;
}

}  // namespace

std::optional<FontFace> FontFinder::Find(const std::string& family, bool bold) {
  LoadConfig();
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(),
                                                                  &FcPatternDestroy);
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
      FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  // Fontconfig answers with the nearest font even when the family is absent, so the name decides.
  if (!match || !FamilyMatches(match.get(), family)) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FontFace face;
  // Copied into the face, as the string belongs to match and goes with it.
  face.file = reinterpret_cast<const char*>(file);
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &face.index);
  int weight = FC_WEIGHT_REGULAR;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  // A semi-bold or heavier match counts as bold enough and is not thickened again.
  face.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
  return face;
}

void FontFinder::LoadInBackground() {
  Tasks::Run(LoadConfig);
}

}  // namespace tarvex::engine
