/*
 * Sets equal pages side by side in a scroll view's content and slides to one of them when a drag
 * ends. Page i shows when the content's x is -i times the page width. The scroll view moves the
 * content during the drag; on release the distance moved picks the page, and GoToPage reports
 * scroll positions on the way and the page on arrival.
 */
#include "engine/ui/PagedView.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/NodeTweens.h"

namespace tarvex::engine {

PagedView::PagedView(std::string name) : ScrollView(std::move(name)) {
  SetVertical(false);
  SetInertia(false);
  SetMovement(MovementType::Clamped);
}

void PagedView::SetPageCount(int count) {
  Node* content = Content();
  while (static_cast<int>(content->ChildCount()) < count) content->Create<Node>("Page");
  pageCount_ = count;
  SetPageSize(Size());
}

void PagedView::SetPageSize(Vec2 size) {
  SetSize(size);
  Node* content = Content();
  content->SetSize({size.x * static_cast<float>(std::max(pageCount_, 1)), size.y});
  for (int i = 0; i < pageCount_; ++i) {
    Node* page = content->Child(static_cast<std::size_t>(i));
    page->SetPivot({0.5f, 0.5f});
    page->SetSize(size);
    // Pages are placed by their centres: at width 400, page 1 sits at x 600.
    page->SetLocalPosition({size.x * (static_cast<float>(i) + 0.5f), -size.y / 2});
  }
  content->SetAnchoredPosition({PageX(currentPage_), 0});
}

Node* PagedView::Page(int index) const {
  if (index < 0 || index >= pageCount_) return nullptr;
  return Content()->Child(static_cast<std::size_t>(index));
}

float PagedView::PageX(int index) const { return -Size().x * static_cast<float>(index); }

void PagedView::GoToPage(int index, bool animate) {
  // The inner max keeps the upper bound at 0 when there are no pages, since clamp needs its bounds
  // in order.
  index = std::clamp(index, 0, std::max(pageCount_ - 1, 0));
  Node* content = Content();
  // A slide still running would keep writing its own positions over the new target.
  if (settle_) settle_->Kill();
  settle_.reset();
  StopMovement();
  currentPage_ = index;
  const float target = PageX(index);
  // Within half a unit there is nothing to animate, but both events still fire so that listeners
  // learn of the arrival.
  if (!animate || std::abs(content->AnchoredPosition().x - target) < 0.5f) {
    content->SetAnchoredPosition({target, 0});
    onValueChanged.Invoke(content->LocalPosition());
    onPageReached.Invoke(index);
    return;
  }
  NodeRef<PagedView> self(this);
  settle_ = DOValue(
      *this, [content] { return content->AnchoredPosition().x; },
      [self, content](float x) {
        if (!self) return;
        content->SetAnchoredPosition({x, 0});
        self->onValueChanged.Invoke(content->LocalPosition());
      },
      target, kSettleSeconds);
  settle_->SetEase(Ease::OutCubic).OnComplete([self, index] {
    if (self) self->onPageReached.Invoke(index);
  });
}

void PagedView::OnBeginDrag(const PointerEvent& e) {
  if (!pagingEnabled_) return;
  if (settle_) settle_->Kill();
  settle_.reset();
  dragStartX_ = Content()->AnchoredPosition().x;
  ScrollView::OnBeginDrag(e);
}

void PagedView::OnDrag(const PointerEvent& e) {
  if (pagingEnabled_) ScrollView::OnDrag(e);
}

void PagedView::OnEndDrag(const PointerEvent& e) {
  if (!pagingEnabled_ || !IsDragging()) return;
  ScrollView::OnEndDrag(e);
  const float moved = Content()->AnchoredPosition().x - dragStartX_;
  int page = currentPage_;
  // Dragging left lowers x and turns forward. One drag turns at most one page, and GoToPage clamps
  // the result at both ends.
  if (moved < -Size().x * kTurnShare) ++page;
  if (moved > Size().x * kTurnShare) --page;
  GoToPage(page, true);
}

}  // namespace tarvex::engine
