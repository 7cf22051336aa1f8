/*
 * Plays a page's parts on and off along one tween sequence built from stages_. OnCreate makes
 * groupContent_, which fitting, showing and hiding all use, so it must have run before them;
 * SetStages supplies the parts. PlayShow and PlayHide share staging_: each kills the running
 * sequence before building its own, so a hide can cut a show short. Both lock the content first,
 * and the end of a show unlocks it.
 */
#include "dialogs/StagedPage.h"

#include "engine/runtime/NodeTweens.h"
#include "engine/runtime/Sequence.h"
#include "engine/ui/Text.h"

namespace tarvex {
using engine::Eased;

StagedPage::StagedPage(std::string name) : engine::Node(std::move(name)) {}

engine::Node* StagedPage::AddGroup(engine::Node& parent, const char* name, engine::Vec2 at,
                                   engine::Vec2 from) {
  auto* group = parent.Create<engine::Node>(name);
  group->SetAnchor(from, at);
  return group;
}

engine::Text* StagedPage::AddLabel(engine::Node& parent, const char* name, engine::Vec2 size,
                                   float fontSize, engine::Color colour) {
  auto* text = parent.Create<engine::Text>(name);
  engine::TextStyle style;
  style.size = fontSize;
  style.bold = true;
  text->SetStyle(style);
  text->SetColor(colour);
  text->SetSize(size);
  return text;
}

void StagedPage::OnCreate() {
  SetStretch();
  groupContent_ = Create<engine::Node>("GroupContent");
  groupContent_->SetStretch();
}

void StagedPage::FitContentTo(const engine::Rect& area) {
  engine::Rect whole = Parent() ? Parent()->WorldRect() : WorldRect();
  // Turns the area into insets from each edge of the parent's rectangle. For a parent of 1080 by
  // 1920 at the origin and an area at y 200 that is 1080 by 1400, they are 0, 200, 0 and 320.
  groupContent_->SetStretch(area.x - whole.x, area.y - whole.y,
                            whole.x + whole.w - (area.x + area.w),
                            whole.y + whole.h - (area.y + area.h));
}

bool StagedPage::IsClickable() const { return groupContent_->InteractableInHierarchy(); }

void StagedPage::PlayShow(std::function<void()> shown) {
  if (staging_) staging_->Kill();
  groupContent_->SetInteractable(false);
  for (const Stage& stage : stages_) {
    for (engine::Node* part : stage.pops) {
      part->SetAlpha(0);
      part->SetLocalScale(kNearlyNothing);
    }
    for (engine::Node* part : stage.fades) part->SetAlpha(0);
  }
  auto sequence = engine::Sequence::Create();
  float lastLanding = 0;
  for (const Stage& stage : stages_) {
    // A first stage starts at 0.25; with fades it lasts until 1.25, so the next starts at 1.5 and
    // its pops land at 1.9.
    sequence->AppendInterval(kShowGap);
    // Later stages wait for the whole of the one before, fades included.
    float at = sequence->Duration(false);
    for (engine::Node* part : stage.pops) {
      // The callback may run after the part is gone, so it holds a reference that is tested first.
      engine::NodeRef<engine::Node> ref(part);
      sequence->InsertCallback(at, [ref] {
        if (ref) ref->SetAlpha(1);
      });
      sequence->Insert(at,
                       Eased(engine::DOScale(*part, 1.0f, kPopDuration), engine::Ease::OutBack));
    }
    for (engine::Node* part : stage.fades) {
      sequence->Insert(
          at, Eased(engine::DOFade(*part, 1.0f, kFadeInDuration), engine::Ease::InOutSine));
    }
    // A stage of fades alone leaves the landing time as it was; with no pops at all it stays 0 and
    // the page opens to presses at once.
    if (!stage.pops.empty()) lastLanding = at + kPopDuration;
  }
  engine::NodeRef<StagedPage> self(this);
  sequence->InsertCallback(lastLanding, [self, shown = std::move(shown)] {
    if (!self) return;
    self->groupContent_->SetInteractable(true);
    if (shown) shown();
  });
  sequence->SetLink(this);
  staging_ = sequence;
}

void StagedPage::PlayHide(std::function<void()> hidden) {
  if (staging_) staging_->Kill();
  groupContent_->SetInteractable(false);
  auto sequence = engine::Sequence::Create();
  float lastGone = 0;
  // Stages leave in the same order as they came, and the content stays locked afterwards until the
  // next show.
  for (const Stage& stage : stages_) {
    sequence->AppendInterval(kHideGap);
    float at = sequence->Duration(false);
    for (engine::Node* part : stage.pops) {
      engine::NodeRef<engine::Node> ref(part);
      sequence->Insert(at, Eased(engine::DOScale(*part, kNearlyNothing, kHideDuration),
                                 engine::Ease::InOutSine));
      sequence->InsertCallback(at + kHideDuration, [ref] {
        if (ref) ref->SetAlpha(0);
      });
    }
    for (engine::Node* part : stage.fades) {
      sequence->Insert(at,
                       Eased(engine::DOFade(*part, 0.0f, kHideDuration), engine::Ease::InOutSine));
    }
    if (!stage.pops.empty()) lastGone = at + kHideDuration;
  }
  sequence->InsertCallback(lastGone, [hidden = std::move(hidden)] {
    if (hidden) hidden();
  });
  sequence->SetLink(this);
  staging_ = sequence;
}

}  // namespace tarvex
