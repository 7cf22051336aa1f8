#pragma once
// A small animator for dialogs and faders: named triggers start clips built from tweens on the
// target node. While a clip plays the state is its trigger name; when it ends, the clip's end
// state ("Idle" unless given, e.g. a fader resting in "ScreenFader_Out").
#include <functional>
#include <map>
#include <string>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"

namespace tarvex::engine {

class TriggerState {
 public:
  // Builds the clip's tween on the target; the clip lasts `length` seconds.
  using ClipBuilder = std::function<TweenPtr(Node& target)>;
  static constexpr const char* kIdle = "Idle";

  explicit TriggerState(Node& target);
  ~TriggerState();
  TriggerState(const TriggerState&) = delete;
  TriggerState& operator=(const TriggerState&) = delete;

  void AddClip(const std::string& trigger, float length, ClipBuilder builder,
               std::string endState = kIdle);
  // The usual dialog pair: "show" grows from 0.75 to 1 (out-back) while fading in, "hide" the
  // reverse, each `length` seconds.
  void AddDialogClips(float length = 0.25f);

  // Starts the trigger's clip (stopping one that plays). Unknown triggers are logged and ignored.
  void SetTrigger(const std::string& trigger);
  const std::string& State() const { return state_; }
  bool IsIdle() const { return state_ == kIdle; }
  bool HasClip(const std::string& trigger) const { return clips_.count(trigger) != 0; }
  // Zero for an unknown trigger.
  float ClipLength(const std::string& trigger) const;

  // Raised with the trigger name when a clip plays to its end.
  Event<const std::string&> onClipEnd;

 private:
  struct Clip {
    float length;
    ClipBuilder builder;
    std::string endState;
  };
  NodeRef<Node> target_;
  std::map<std::string, Clip> clips_;
  std::string state_ = kIdle;
  TweenPtr playing_;
};

}  // namespace tarvex::engine
