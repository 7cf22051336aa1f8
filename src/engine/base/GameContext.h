#pragma once
// Everything a running game keeps between calls of its static classes. Each class keeps its
// fields in one state struct fetched from the current context, so a new context is a fresh,
// isolated game: a test makes one per test, a worker makes one for a game of its own.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace tarvex::engine {

class GameContext {
 public:
  GameContext() = default;
  // Lets each state stop its background work (a state's `Stop()`), waits for the tasks running
  // for this context, then destroys the states, the last made first.
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  // This thread's context: the one a Scope made current, else the process's own.
  static GameContext& Current();

  // Makes `context` current on this thread while the scope lives.
  class Scope {
   public:
    explicit Scope(GameContext& context);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    GameContext* previous_;
  };

  // This context's `T`, default-made on first use; safe from any thread. Some callers are on
  // the frame's hot path, so a made state costs one atomic load.
  template <typename T>
  T& Get() {
    const std::size_t slot = SlotOf<T>();
    if (void* made = slots_[slot].load(std::memory_order_acquire)) return *static_cast<T*>(made);
    return *static_cast<T*>(Make(slot, {&New<T>, &Delete<T>, StopOf<T>()}));
  }

  // Drops this context's `T`, so its next use makes it afresh (a test taking one class back to
  // its start); only while nothing holds on to it.
  template <typename T>
  void Forget() {
    Forget(SlotOf<T>());
  }

  // Work running for this context on another thread holds it, so the context outlives the work.
  void Hold();
  void Release();

 private:
  struct Kind {
    void* (*make)();
    void (*destroy)(void*);
    void (*stop)(void*);
  };
  struct Made {
    std::size_t slot;
    Kind kind;
  };

  // Far more than the game's static classes; a new one past it fails loudly at its first use.
  static constexpr std::size_t kSlots = 96;

  static std::size_t NextSlot();
  template <typename T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }
  template <typename T>
  static void* New() {
    return new T();
  }
  template <typename T>
  static void Delete(void* state) {
    delete static_cast<T*>(state);
  }
  template <typename T>
  static void Stop(void* state) {
    static_cast<T*>(state)->Stop();
  }
  template <typename T>
  static constexpr void (*StopOf())(void*) {
    if constexpr (requires(T & state) { state.Stop(); }) {
      return &Stop<T>;
    } else {
      return nullptr;
    }
  }
  void* Make(std::size_t slot, Kind kind);
  void Forget(std::size_t slot);

  std::array<std::atomic<void*>, kSlots> slots_{};
  // Held while a state is made; recursive, as a state's constructor may fetch another.
  std::recursive_mutex makeMutex_;
  std::vector<Made> made_;

  std::mutex holdMutex_;
  std::condition_variable released_;
  int holds_ = 0;
};

}  // namespace tarvex::engine
