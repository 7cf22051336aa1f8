#pragma once
// A horizontal strip of equal pages seen one at a time. A drag moves the strip; on release it
// settles on the page the drag leaned towards. Every arrival at a page is announced.
#include "engine/base/Event.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/ScrollView.h"

namespace tarvex::engine {

class PagedView : public ScrollView {
 public:
  static constexpr float kSettleSeconds = 0.3f;
  // A drag this share of a page long turns the page even when released slowly.
  static constexpr float kTurnShare = 0.2f;

  explicit PagedView(std::string name = "PagedView");

  // Makes `count` pages as wide as the view under the content; page i is Content()'s child i.
  void SetPageCount(int count);
  int PageCount() const { return pageCount_; }
  // Resizes the view and its pages (the canvas changed).
  void SetPageSize(Vec2 size);
  Node* Page(int index) const;
  int CurrentPage() const { return currentPage_; }
  void GoToPage(int index, bool animate);
  // Whether a drag may turn the page (a single-page shop cannot).
  void SetPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }

  Event<int> onPageReached;

  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;

 private:
  float PageX(int index) const;

  int pageCount_ = 0;
  int currentPage_ = 0;
  bool pagingEnabled_ = true;
  float dragStartX_ = 0;
  TweenPtr settle_;
};

}  // namespace tarvex::engine
