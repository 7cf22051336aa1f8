#pragma once
// A bounded map that forgets the least recently used entries, for textures and text layouts.
// Each entry may carry a cost (a texture's bytes), summed for callers that keep a budget.
#include <cstddef>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace tarvex::engine {

template <typename Value>
class LruCache {
 public:
  explicit LruCache(size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

  // The entry for `key`, marked as just used; null when absent.
  Value* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    return &it->second->value;
  }
  // The entry for `key`, leaving the order of use as it is; null when absent.
  Value* Peek(const std::string& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->value;
  }

  // Past the capacity the least recently used entry goes, passing over those `keep` holds on to
  // (the oldest goes when it holds them all).
  template <typename Keep>
  Value& Put(const std::string& key, Value value, size_t cost, Keep keep) {
    if (Find(key)) {
      Entry& entry = entries_.front();
      totalCost_ = totalCost_ - entry.cost + cost;
      entry.value = std::move(value);
      entry.cost = cost;
      return entry.value;
    }
    entries_.push_front({key, std::move(value), cost});
    totalCost_ += cost;
    index_[key] = entries_.begin();
    while (entries_.size() > capacity_) {
      auto it = std::prev(entries_.end());
      while (it != std::next(entries_.begin()) && keep(it->value)) --it;
      if (keep(it->value)) it = std::prev(entries_.end());
      totalCost_ -= it->cost;
      index_.erase(it->key);
      entries_.erase(it);
    }
    return entries_.front().value;
  }
  Value& Put(const std::string& key, Value value, size_t cost = 0) {
    return Put(key, std::move(value), cost, [](const Value&) { return false; });
  }

  // Drops entries, least recently used first, until the costs come to at most `budget`; those
  // `keep` holds on to stay.
  template <typename Keep>
  void Trim(size_t budget, Keep keep) {
    for (auto it = entries_.end(); totalCost_ > budget && it != entries_.begin();) {
      --it;
      if (keep(it->value)) continue;
      totalCost_ -= it->cost;
      index_.erase(it->key);
      it = entries_.erase(it);
    }
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    totalCost_ = 0;
  }
  size_t Size() const { return entries_.size(); }
  size_t TotalCost() const { return totalCost_; }

 private:
  struct Entry {
    std::string key;
    Value value;
    size_t cost;
  };
  size_t capacity_;
  size_t totalCost_ = 0;
  std::list<Entry> entries_;
  std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
};

}  // namespace tarvex::engine
