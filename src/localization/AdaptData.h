#pragma once
// The base of the value sets the localisation adapters swap: the language a set is for.
#include "services/device/SystemLanguageEx.h"

namespace tarvex {

struct AdaptData {
  SystemLanguageEx language = SystemLanguageEx::English;
};

}  // namespace tarvex
