#pragma once
// A unit of deferred work for the invocation queue. Each item decides, per notice, whether it
// runs now, waits for a later pass, or is dropped.
#include <functional>

namespace tarvex::Corvane::Event {

class InvokeData {
 public:
  enum class InvokeType { Update = 0, Pause = 1, Quit = 2 };
  enum class InvokeStatus { Waiting = 0, Locked = 1, Canceled = 2 };

  using ActionFn = std::function<void()>;
  using StatusFn = std::function<InvokeStatus(InvokeType)>;

  virtual ~InvokeData() = default;

  // The work to run; empty means nothing to do.
  virtual ActionFn Action() const = 0;
  // Empty means always Waiting.
  virtual StatusFn Status() const = 0;
};

}  // namespace tarvex::Corvane::Event
