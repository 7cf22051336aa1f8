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

}  // namespace
}  // namespace tarvex::engine
