#pragma once
// The gem balance, its pending-credit cache and the two hint item counts. The balance lives in
// the encrypted store and goes to disk at every change, so a crash never loses or repeats gems.
#include <string>

#include "engine/base/Event.h"

namespace tarvex {

class CurrencyController {
 public:
  static constexpr int DEFAULT_CURRENCY = 10;
  // The saved balance's keys.
  static constexpr const char* kBalanceKey = "coins";
  static constexpr const char* kBalanceCacheKey = "coins_cache";

  static int GetBalance();
  // Stores the balance and flushes the store at once.
  static void SetBalance(int value);
  // Saturates at the largest 32-bit balance rather than wrapping; never goes below 0.
  static void CreditBalance(int value);
  // False, with nothing changed and nothing raised, when the balance is short.
  static bool DebitBalance(int value);

  // Gems awarded whose flying animation has not reached the counter yet.
  static int BalanceCache();
  static void SetBalanceCache(int value);
  // One flying gem of `value` landed: moves it from the cache into the balance in one flush.
  static void CreditFromCache(int value);
  // Credits whatever is still pending (a screen was left mid-flight). Every screen start.
  static void UpdateCache();

  static engine::Event<>& onBalanceChanged();
  static engine::Event<int>& onBallanceIncreased();

  // The two consumable items.
  enum class Item { Hint, GuideHint };
  static int ItemCount(Item item);
  // Earned by play or rewards; also ends the item's free first use.
  static void AddItems(Item item, int count);
  // Spends one item; false when none is owned.
  static bool UseItem(Item item);
  // Gem price of a hint kind when no item is owned.
  static int ItemPrice(Item item);
  // True until the item count has been changed once by play (the first item reads "Free").
  static bool IsItemFree(Item item);

  // What a hint button shows: "×" + number, the gem icon, or the free text instead.
  struct ItemLabel {
    bool free = false;
    int number = 0;
    bool gemIcon = false;
  };
  static ItemLabel GetItemLabel(Item item);

 private:
  static void StoreBalance(long long value);
};

}  // namespace tarvex
