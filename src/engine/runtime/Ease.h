#pragma once
// Robert Penner's easing curves: t in 0..1 to eased progress (0 at 0, 1 at 1).
namespace tarvex::engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  OutCubic,
  InOutQuart,
  InExpo,
  OutCirc,
  InBack,
  OutBack,
  OutBounce,
};

float EaseValue(Ease ease, float t);

}  // namespace tarvex::engine
