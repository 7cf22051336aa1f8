#include "core/level/DataSerialize.h"

namespace tarvex {
namespace {
// Per thread, so a record parsed on a worker task cannot change how the main thread writes.
thread_local bool stringEnums = false;
}  // namespace

bool DataSerialize::StringEnums() { return stringEnums; }

DataSerialize::EnumMode::EnumMode(bool stringEnum) : previous_(stringEnums) {
  stringEnums = stringEnum;
}

DataSerialize::EnumMode::~EnumMode() { stringEnums = previous_; }

}  // namespace tarvex
