#pragma once
// Events with subscriber lists. Subscribing returns a Subscription that unsubscribes when it is
// destroyed, so an object that dies can never be called back. Changing the list while the event
// is raised is safe: a handler removed meanwhile is skipped, one added is called from the next raise.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tarvex::engine {

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      cancel_ = std::exchange(o.cancel_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (cancel_) std::exchange(cancel_, nullptr)();
  }
  bool Active() const { return static_cast<bool>(cancel_); }

 private:
  std::function<void()> cancel_;
};

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(Handler handler) {
    std::uint64_t id = ++state_->nextId;
    state_->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        std::erase_if(s->handlers, [id](const Entry& e) { return e.id == id; });
      }
    });
  }

  // Handlers that live as long as the process (static rule classes listening to each other).
  void SubscribeForever(Handler handler) {
    state_->handlers.push_back({++state_->nextId, std::make_shared<Handler>(std::move(handler))});
  }

  void Invoke(Args... args) const {
    // Copy first: a handler may subscribe or unsubscribe while we raise.
    auto snapshot = state_->handlers;
    for (auto& e : snapshot) {
      bool stillSubscribed = false;
      for (auto& live : state_->handlers) stillSubscribed |= live.id == e.id;
      if (stillSubscribed) (*e.handler)(args...);
    }
  }

  std::size_t Count() const { return state_->handlers.size(); }
  void Clear() { state_->handlers.clear(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::shared_ptr<Handler> handler;
  };
  struct State {
    std::vector<Entry> handlers;
    std::uint64_t nextId = 0;
  };
  std::shared_ptr<State> state_;
};

}  // namespace tarvex::engine
