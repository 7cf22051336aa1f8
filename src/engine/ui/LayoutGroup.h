#pragma once
// The common part of the layout groups: padding, spacing, where the block of children sits, and
// re-layout whenever the children (their number, order, activity or size) or the group change.
// Children keep their own sizes (nothing is force-expanded); inactive children take no room.
#include <vector>

#include "engine/runtime/Node.h"

namespace tarvex::engine {

class LayoutGroup : public Node {
 public:
  enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
  };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  explicit LayoutGroup(std::string name);

  const Padding& GetPadding() const { return padding_; }
  void SetPadding(Padding padding);
  Alignment ChildAlignment() const { return alignment_; }
  void SetChildAlignment(Alignment alignment);
  // Resizes the group along the direction it grows in to hold its children (for scroll content).
  bool FitContent() const { return fitContent_; }
  void SetFitContent(bool fit);

  // Places the children now if anything changed since the last time.
  void Layout();
  // Places the children now even when nothing seems to have changed.
  void ForceLayout();

  void OnLateUpdate(float dt) override;
  void Render(Graphics& g, const Affine& parentWorld, float parentAlpha) override;

 protected:
  // Places `children` (the active ones, in order) inside `area`, a rectangle in this node's units.
  virtual void Arrange(const std::vector<Node*>& children, Rect area) = 0;
  // The size the children need, padding included; used when fitting content.
  virtual Vec2 ContentSize(const std::vector<Node*>& children) const = 0;
  void MarkDirty() { dirty_ = true; }
  // 0 left/bottom, 0.5 centre, 1 right/top.
  float AlignX() const;
  float AlignY() const;
  // A child's size after its own scale.
  static Vec2 ScaledSize(const Node& child);
  // Puts a child so that its rectangle's lower-left corner is at `corner` (this node's units).
  static void PlaceLowerLeft(Node& child, Vec2 corner);

 private:
  struct Seen {
    const Node* node;
    bool active;
    Vec2 size;
  };
  std::vector<Node*> ActiveChildren() const;
  bool Changed();

  Padding padding_;
  Alignment alignment_ = Alignment::UpperLeft;
  bool fitContent_ = false;
  bool dirty_ = true;
  std::vector<Seen> seen_;
  Vec2 seenSize_;
  Vec2 seenPivot_;
};

}  // namespace tarvex::engine
