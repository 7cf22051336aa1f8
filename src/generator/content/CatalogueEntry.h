#pragma once
// One position of the shipped catalogue and the generator settings it is made from.
#include <string>

#include "core/level/Level.h"

namespace tarvex::LevelGenerate {

struct CatalogueEntry {
  // The level set: a mode name, or a variant directory and a mode name
  // ("ContrastResources25/Star").
  std::string set;
  std::string directory;  // variant resource directory, or empty
  Level::LevelMode mode = Level::LevelMode::Classic;
  // The generator's mode; daily levels are generated as star levels so they always carry stars.
  Level::LevelMode generatorMode = Level::LevelMode::Classic;
  int world = 0;
  int level = 0;
  int size = 4;
  int moveCount = 1;
  float emptyRate = 0.1f;
  float fixRate = 0.2f;
  float nonePathRate = 0.5f;
  int rotateCount = 0;
  // Par wanted; the builder widens the range when candidates keep missing it.
  int minPar = 1;
  int maxPar = 3;

  // The resource path without extension, e.g. Star/World_3/Level_17.
  std::string ResourcePath() const;
};

}  // namespace tarvex::LevelGenerate
