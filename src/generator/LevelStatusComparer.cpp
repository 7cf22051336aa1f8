/*
 * Equal states share size, ball and cell bytes; turnable flags are compared when both states carry
 * them, history never.
 */
#include "generator/LevelStatusComparer.h"

namespace tarvex::LevelStatusAnalytics {

bool LevelStatusComparer::Equals(const LevelStatus& x, const LevelStatus& y) {
  if (x.size != y.size || x.ballIndex != y.ballIndex || x.ballPath != y.ballPath) return false;
  if (x.rotates && y.rotates && *x.rotates != *y.rotates) return false;
  return x.datas == y.datas;
}

}  // namespace tarvex::LevelStatusAnalytics
