#include "engine/sdl/LruCache.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarvex::engine {
namespace {

TEST(LruCache, ForgetsTheLeastRecentlyUsedEntry) {
  LruCache<int> cache(2);
  cache.Put("a", 1);
  cache.Put("b", 2);
  ASSERT_NE(cache.Find("a"), nullptr);  // "a" is now the most recent
  cache.Put("c", 3);
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_EQ(*cache.Find("a"), 1);
  EXPECT_EQ(*cache.Find("c"), 3);
  cache.Put("a", 10);  // replacing keeps one entry per key
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(*cache.Find("a"), 10);
}

TEST(LruCache, ReleasesWhatItForgets) {
  auto owned = std::make_shared<int>(7);
  std::weak_ptr<int> watch = owned;
  LruCache<std::shared_ptr<int>> cache(1);
  cache.Put("x", std::move(owned));
  cache.Put("y", std::make_shared<int>(8));
  EXPECT_TRUE(watch.expired());
  cache.Clear();
  EXPECT_EQ(cache.Size(), 0u);
  EXPECT_EQ(cache.Find("y"), nullptr);
}

// Costs are summed over what is held; trimming drops the least recently used entries first, skips
// those it is told to keep, and stops once the costs fit. Peeking does not count as a use.
TEST(LruCache, TrimsTheOldestByCostAndKeepsWhatItIsToldTo) {
  LruCache<int> cache(10);
  cache.Put("a", 1, 100);
  cache.Put("b", 2, 200);
  cache.Put("c", 3, 300);
  cache.Put("d", 4, 400);
  EXPECT_EQ(cache.TotalCost(), 1000u);
  cache.Put("b", 20, 50);  // replacing counts the new cost only, and is a use
  EXPECT_EQ(cache.TotalCost(), 850u);
  ASSERT_NE(cache.Peek("a"), nullptr);  // "a" stays the oldest
  cache.Trim(450, [](int value) { return value == 3; });
  // "a" then "c" are the oldest; "c" is kept, so "d" goes, and then the rest fit.
  EXPECT_EQ(cache.Peek("a"), nullptr);
  EXPECT_EQ(cache.Peek("d"), nullptr);
  EXPECT_NE(cache.Peek("c"), nullptr);
  EXPECT_NE(cache.Peek("b"), nullptr);
  EXPECT_EQ(cache.TotalCost(), 350u);
  cache.Trim(0, [](int) { return true; });
  EXPECT_EQ(cache.Size(), 2u);
  LruCache<int> small(1);
  small.Put("x", 1, 5);
  small.Put("y", 2, 7);  // forgotten for the count, its cost goes with it
  EXPECT_EQ(small.TotalCost(), 7u);
}

// Over the count, the least recently used entry that is not held goes; when every older one is
// held, the oldest goes anyway, never the one just put.
TEST(LruCache, OverTheCountPassesOverWhatIsHeld) {
  const auto odd = [](int value) { return value % 2 == 1; };
  LruCache<int> cache(3);
  cache.Put("a", 1);
  cache.Put("b", 2);
  cache.Put("c", 3);
  cache.Put("d", 4, 0, odd);  // "a" is held: "b" goes
  EXPECT_EQ(cache.Peek("b"), nullptr);
  EXPECT_NE(cache.Peek("a"), nullptr);
  cache.Put("e", 5, 0, odd);  // "a" and "c" held: "d" goes
  EXPECT_EQ(cache.Peek("d"), nullptr);
  cache.Put("f", 6, 0, [](int) { return true; });  // all held: the oldest, "a", goes
  EXPECT_EQ(cache.Peek("a"), nullptr);
  EXPECT_NE(cache.Peek("f"), nullptr);
  EXPECT_EQ(cache.Size(), 3u);
}

}  // namespace
}  // namespace tarvex::engine
