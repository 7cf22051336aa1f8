/*
 * Plays child tweens and callbacks from a list sorted by start time. The adding methods place
 * items and keep length_ as the timeline's end, which is also passed on as the tween's duration.
 * Render compares the new time with shown_: going forward it halts at each callback and child end
 * on the way, going back it rewinds children in reverse order without firing callbacks.
 */
#include "engine/runtime/Sequence.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace tarvex::engine {

Sequence::Sequence() : Tween(0) { SetEase(Ease::Linear); }

std::shared_ptr<Sequence> Sequence::Create() {
  auto s = std::make_shared<Sequence>();
  Register(s);
  return s;
}

// A delay of 0.5 and a duration of 2 played 3 times take up 6.5 seconds.
float Sequence::Span(const Tween& tween) {
  return tween.delay_ + tween.Duration(false) * tween.loops_;
}

void Sequence::Add(float start, const TweenPtr& tween) {
  Item item{std::max(0.0f, start), tween, nullptr};
  if (tween) {
    if (tween->loops_ < 0) {
      Log::Warning("An endless tween in a sequence plays once");
      // A negative loop count would make Span come out too small or negative, so it is replaced
      // before the length is computed.
      tween->loops_ = 1;
    }
    tween->inSequence_ = true;
    length_ = std::max(length_, item.start + Span(*tween));
  } else {
    length_ = std::max(length_, item.start);
  }
  // Kept in start order (stable), so children earlier on the timeline render first.
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](float s, const Item& i) { return s < i.start; });
  items_.insert(at, std::move(item));
  SetDurationInternal(length_);
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  if (!tween || tween->inSequence_ || tween.get() == this) {
    Log::Error("Sequence: a tween can be put in one sequence once");
    return *this;
  }
  // Taken before Add extends the length. Append a 2 s tween, append a 3 s one, then join a 4 s
  // one: the last two both start at 2 and the length becomes 6.
  lastStart_ = length_;
  Add(length_, tween);
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  if (!tween || tween->inSequence_ || tween.get() == this) {
    Log::Error("Sequence: a tween can be put in one sequence once");
    return *this;
  }
  Add(lastStart_, tween);
  return *this;
}

Sequence& Sequence::Insert(float time, const TweenPtr& tween) {
  if (!tween || tween->inSequence_ || tween.get() == this) {
    Log::Error("Sequence: a tween can be put in one sequence once");
    return *this;
  }
  // lastStart_ is left alone, so a later Join still pairs with the last appended or prepended
  // tween.
  Add(time, tween);
  return *this;
}

Sequence& Sequence::Prepend(const TweenPtr& tween) {
  if (!tween || tween->inSequence_ || tween.get() == this) {
    Log::Error("Sequence: a tween can be put in one sequence once");
    return *this;
  }
  // Everything present moves later first, freeing the time from 0 for the new child.
  Shift(Span(*tween));
  lastStart_ = 0;
  Add(0, tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  length_ += std::max(0.0f, seconds);
  SetDurationInternal(length_);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  Shift(std::max(0.0f, seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  Item item{length_, nullptr, std::move(callback)};
  // No item starts after length_, so adding at the back keeps the list sorted.
  items_.push_back(std::move(item));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
  Item item{std::max(0.0f, time), nullptr, std::move(callback)};
  length_ = std::max(length_, item.start);
  auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                             [](float s, const Item& i) { return s < i.start; });
  items_.insert(at, std::move(item));
  SetDurationInternal(length_);
  return *this;
}

void Sequence::Shift(float by) {
  for (Item& i : items_) i.start += by;
  length_ += by;
  // Moves with the items so that Join keeps pointing at the same child.
  lastStart_ += by;
  SetDurationInternal(length_);
}

void Sequence::LoopRestarted() {
  RenderChildrenBackTo(0);
  // Callbacks fire only when their start is greater than shown_, so -1 lets those at time 0 fire
  // again in the next loop.
  shown_ = -1;
}

void Sequence::Render(float time, bool) {
  double target = length_ > 0 ? std::clamp(Eased(time), 0.0f, 1.0f) * length_ : 0.0;
  if (target >= shown_) {
    // Forward: stop at every callback and child end on the way so they happen in time order.
    std::vector<double> stops;
    // Moving from 1 to 3 past a callback at 1.5 and a child ending at 2 gives the stops 1.5, 2 and
    // 3.
    for (const Item& i : items_) {
      double at = i.tween ? i.start + Span(*i.tween) : i.start;
      if (at > shown_ && at < target) stops.push_back(at);
    }
    stops.push_back(target);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    // A callback may release the last outside reference, so this one keeps the sequence alive
    // until Render returns.
    auto self = shared_from_this();
    double prev = shown_;
    for (double stop : stops) {
      for (Item& i : items_) {
        // Checked before every item because a callback or child may have killed the sequence.
        if (!IsActive()) return;
        if (i.tween) {
          double end = i.start + Span(*i.tween);
          // A child that ended by the previous stop is left out, while one ending within this step
          // is still moved to its end.
          bool live = i.start <= stop && end > prev;
          if (!live || !i.tween->IsActive()) continue;
          if (i.tween->LinkDead()) {
            i.tween->KillSilently();
            continue;
          }
          i.tween->jumping_ = jumping_;
          // Converts to the child's own time, without its delay: at stop 4, a child starting at 2
          // with delay 0.5 is moved to 1.5.
          i.tween->MoveTo(std::clamp(stop - i.start - i.tween->delay_, 0.0,
                                     static_cast<double>(Span(*i.tween) - i.tween->delay_)));
          i.tween->jumping_ = false;
        } else if (i.start > prev && i.start <= stop && i.callback && !jumping_) {
          // Start must lie after prev and no later than stop, so adjoining steps never fire a
          // callback twice. Jumps skip it.
          i.callback();
        }
      }
      prev = stop;
      shown_ = stop;
    }
  } else {
    RenderChildrenBackTo(static_cast<float>(target));
  }
  shown_ = target;
}

void Sequence::RenderChildrenBackTo(float time) {
  // Backwards: later children first, so of two children on one value the earlier one is left
  // showing. Children wholly before `time` keep their end: rewinding them would undo the child
  // that is running at `time` (a path made of several legs would jump back to its first).
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    Tween* t = it->tween.get();
    // A child that never started has changed nothing, so there is nothing to rewind.
    if (!t || !t->IsActive() || !t->Started()) continue;
    // With children at 0 to 2 and 2 to 4, going back to 3 leaves the first alone, while going back
    // to 0 rewinds both.
    if (time > 0 && it->start + Span(*t) <= time) continue;
    if (t->LinkDead()) {
      t->KillSilently();
      continue;
    }
    t->MoveTo(std::clamp(static_cast<double>(time) - it->start - t->delay_, 0.0,
                         static_cast<double>(Span(*t) - t->delay_)));
  }
}

}  // namespace tarvex::engine
