/*
 * Keeps the gem balance, the gems still waiting to be credited and the hint item counts in the
 * stored preferences. Credits and debits store the new balance first and then raise the events, so
 * a listener that reads the balance gets the new value. Nothing is held in memory here but the
 * events.
 */
#include "rules/CurrencyController.h"

#include <algorithm>
#include <limits>

#include "engine/base/GameContext.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/DataManager.h"

namespace tarvex {
namespace {

using Corvane::Manage::DataManager;

constexpr const char* kCurrency = CurrencyController::kBalanceKey;
constexpr const char* kCurrencyCache = CurrencyController::kBalanceCacheKey;
constexpr int kHintPrice = 5;
constexpr int kGuideHintPrice = 10;

struct State {
  engine::Event<> onBalanceChanged;
  engine::Event<int> onBallanceIncreased;
};

State& S() { return engine::GameContext::Current().Get<State>(); }

}  // namespace

int CurrencyController::GetBalance() { return CPlayerPrefs::GetInt(kCurrency, DEFAULT_CURRENCY); }

// Flushes at once, which also writes earlier unflushed changes such as the cache; it raises no
// event.
void CurrencyController::SetBalance(int value) {
  CPlayerPrefs::SetInt(kCurrency, value);
  CPlayerPrefs::Save();
}

// Takes a wider type so that callers can add without overflow: 2147483647 plus 1 is stored as
// 2147483647, and a negative sum as 0.
void CurrencyController::StoreBalance(long long value) {
  long long clamped = std::clamp<long long>(value, 0, std::numeric_limits<int>::max());
  SetBalance(static_cast<int>(clamped));
}

void CurrencyController::CreditBalance(int value) {
  StoreBalance(static_cast<long long>(GetBalance()) + value);
  S().onBalanceChanged.Invoke();
  S().onBallanceIncreased.Invoke(value);
}

// Spending the whole balance is allowed. When it is too small nothing is stored and no event is
// raised.
bool CurrencyController::DebitBalance(int value) {
  long long rest = static_cast<long long>(GetBalance()) - value;
  if (rest < 0) return false;
  StoreBalance(rest);
  S().onBalanceChanged.Invoke();
  return true;
}

int CurrencyController::BalanceCache() { return CPlayerPrefs::GetInt(kCurrencyCache, 0); }

// Does not flush by itself; the balance write that follows in CreditFromCache and UpdateCache
// does.
void CurrencyController::SetBalanceCache(int value) { CPlayerPrefs::SetInt(kCurrencyCache, value); }

void CurrencyController::CreditFromCache(int value) {
  // The cache shrinks before the credit's flush, so both reach the disk together and a crash
  // cannot pay the same gem twice.
  SetBalanceCache(std::max(0, BalanceCache() - value));
  CreditBalance(value);
}

// Credits everything still waiting. The cache is emptied before the credit so that one flush
// covers both, and the events are raised even when nothing was pending.
void CurrencyController::UpdateCache() {
  int pending = BalanceCache();
  SetBalanceCache(0);
  CreditBalance(pending);
}

engine::Event<>& CurrencyController::onBalanceChanged() { return S().onBalanceChanged; }
engine::Event<int>& CurrencyController::onBallanceIncreased() { return S().onBallanceIncreased; }

int CurrencyController::ItemCount(Item item) {
  return item == Item::Hint ? DataManager::LoadHintItemCount()
                            : DataManager::LoadGuideHintItemCount();
}

// A negative count takes items away, as UseItem does; the result stays between 0 and the largest
// int.
void CurrencyController::AddItems(Item item, int count) {
  long long total = std::clamp<long long>(static_cast<long long>(ItemCount(item)) + count, 0,
                                          std::numeric_limits<int>::max());
  if (item == Item::Hint) {
    DataManager::SaveHintItemCount(static_cast<int>(total), false);
  } else {
    DataManager::SaveGuideHintItemCount(static_cast<int>(total), false);
  }
}

bool CurrencyController::UseItem(Item item) {
  if (ItemCount(item) <= 0) return false;
  AddItems(item, -1);
  return true;
}

int CurrencyController::ItemPrice(Item item) {
  return item == Item::Hint ? kHintPrice : kGuideHintPrice;
}

bool CurrencyController::IsItemFree(Item item) {
  // The stored flag has the opposite sense: once it is set, the item is no longer free.
  return item == Item::Hint ? !DataManager::LoadShowHintFree()
                            : !DataManager::LoadShowGuideHintFree();
}

// Free use comes first, then the owned count, and the price only when none are left. The last
// value is true only when the number is a price: with no hints left and no free use, a hint gives
// 5 and true.
CurrencyController::ItemLabel CurrencyController::GetItemLabel(Item item) {
  if (IsItemFree(item)) return {true, 0, false};
  int count = ItemCount(item);
  if (count > 0) return {false, count, false};
  return {false, ItemPrice(item), true};
}

}  // namespace tarvex
