#pragma once
// Catalogue/manifest.json: per shipped level the seed and settings it was made from, its par,
// whether the par is proven shortest and how many states the solver expanded.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/content/CatalogueBuilder.h"

namespace tarvex::LevelGenerate {

class CatalogueManifest {
 public:
  struct Record {
    std::string path;
    std::uint64_t seed = 0;
    int attempt = 0;
    std::string settings;  // compact JSON of the generator settings used
    int targetMove = 0;
    bool optimal = false;
    std::size_t states = 0;
  };

  static std::filesystem::path File(const std::filesystem::path& contentDir);
  static Record FromBuilt(const CatalogueBuilder::Built& built);
  // Records of an existing manifest; none when there is no file. Throws on a damaged one.
  static std::vector<Record> Read(const std::filesystem::path& contentDir);
  // One record per line, in catalogue order.
  static void Write(const std::filesystem::path& contentDir, std::vector<Record> records,
                    std::uint64_t seed);
};

}  // namespace tarvex::LevelGenerate
