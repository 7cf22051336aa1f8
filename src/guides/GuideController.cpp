/*
 * Runs the tip panels and ties them to the board, the guided move and the dialogs. CheckGuide puts
 * the board into guided play and then either shows the panels or opens the explaining dialog,
 * whose closing calls Show. Show also creates a GuideMove, which reaches back through the hooks
 * set in OnCreate, and OnTutorialShow then stores the shown flag. OnComplete ends the tutorial of
 * the current mode. The hooks and the dialog find the controller through the static instance.
 */
#include "guides/GuideController.h"

#include "core/Board.h"
#include "core/GuideMove.h"
#include "guides/GuideHand.h"
#include "guides/ItemGuideDialog.h"
#include "persistence/Prefs.h"
#include "screens/DialogChecker.h"
#include "screens/DialogController.h"

namespace tarvex {
namespace {
using Mode = Level::LevelMode;

void CollectGuides(engine::Node& node, std::vector<Guide*>& out) {
  if (auto* guide = dynamic_cast<Guide*>(&node)) out.push_back(guide);
  for (std::size_t i = 0; i < node.ChildCount(); ++i) CollectGuides(*node.Child(i), out);
}
}  // namespace

GuideController* GuideController::instance = nullptr;

GuideController::GuideController() : engine::Node("GuideController") { instance = this; }

GuideController::~GuideController() {
  // Cleared only while it still points here, so an old controller destroyed late does not wipe out
  // its successor.
  if (instance == this) instance = nullptr;
}

void GuideController::OnCreate() {
  instance = this;
  SetPivot({0, 0});
  SetStretch();
  for (Guide::Type type : {Guide::Type::ClassicTip, Guide::Type::StarTip, Guide::Type::RotationTip,
                           Guide::Type::MovingTip}) {
    auto* panel = Create<Guide>(type);
    panel->SetAnchor({0.5f, 0}, {0, kPanelCentreY});
  }
  // The hooks capture nothing and look up instance when called, so they hold no pointer to a
  // destroyed controller. OnDestroy replaces them with empty ones.
  GuideMove::SetHooks(
      {[](engine::Node& overlay) -> IGuideHand* { return overlay.Create<GuideHand>(); },
       [] {
         if (instance) instance->OnTutorialShow();
       }});
}

void GuideController::OnStart() {
  if (Board* board = Board::instance) {
    subscriptions_.push_back(board->onShowItemGuide.Subscribe(
        [this](Board::HintType type) { ShowItemGuide(type == Board::HintType::Guide); }));
  }
}

void GuideController::OnDestroy() {
  subscriptions_.clear();
  GuideMove::SetHooks({});
  if (instance == this) instance = nullptr;
}

// Climbs to the top of the tree and searches from there, so panels outside this node are found
// too. Without a parent the list is empty.
std::vector<Guide*> GuideController::guides() const {
  std::vector<Guide*> found;
  engine::Node* root = Parent();
  if (!root) return found;
  while (root->Parent()) root = root->Parent();
  CollectGuides(*root, found);
  return found;
}

void GuideController::Show(Guide::Type type) {
  for (Guide* guide : guides()) {
    if (guide->type() == type) guide->Show();
  }
  // The hand comes with the panels; its start marks the tutorial as begun.
  Board* board = Board::instance;
  if (board && board->isGuiding() && !GuideMove::Instance())
    board->GuideLayer()->Create<GuideMove>(true);
}

bool GuideController::IsShowing(Guide::Type type) const {
  for (Guide* guide : guides()) {
    if (guide->type() == type) return guide->IsShowing();
  }
  return false;
}

void GuideController::Done(Guide::Type type) {
  for (Guide* guide : guides()) {
    if (guide->type() == type) guide->Done();
  }
}

void GuideController::OnComplete() {
  Guide::Type type;
  switch (Prefs::GetCurrentMode()) {
    case Mode::Classic:
      type = Guide::Type::ClassicTip;
      break;
    case Mode::Star:
      type = Guide::Type::StarTip;
      break;
    case Mode::Rotation:
      type = Guide::Type::RotationTip;
      break;
    case Mode::Moving:
      type = Guide::Type::MovingTip;
      break;
    default:
      return;
  }
  // Without this test, completing a level of the mode would store the done flag even though no
  // tutorial was running.
  if (IsShowing(type)) Done(type);
}

void GuideController::OnTutorialShow() {
  Guide::Type type = Guide::GetGuideType();
  Guide::SetShown(type, true);
  // Show itself creates the GuideMove that leads here, so a panel already showing must not start
  // Show again.
  if (!IsShowing(type)) Show(type);
}

void GuideController::ShowItemGuide(bool isGuide) {
  DialogController* dialogs = DialogController::instance();
  if (!dialogs) return;
  // Must be set before ShowDialog, since the dialog copies it in its OnCreate.
  ItemGuideDialog::isGuide = isGuide;
  dialogs->ShowDialog(DialogType::ItemGuide, DialogShow::REPLACE_CURRENT);
}

void GuideController::Checker::CheckGuide(DialogChecker& dialogs) {
  if (Prefs::currentWorld() != 0 || Prefs::unlockedLevel() != 0) return;
  // A level without a recorded solution has no first move to show; guiding it would leave the
  // player with no legal move at all. (The game scene skips levels tried out from a file.)
  Board* board = Board::instance;
  if (board && (!board->level().moves || board->level().moves->empty())) return;
  Guide::Type type = Guide::GetGuideType();
  if (Guide::IsDone(type)) return;
  // Guided first, so the panels shown at once bring the hand with them.
  if (board) board->Guide();
  if (Guide::IsShown(type)) {
    owner_.Show(type);
  } else {
    dialogs.ShowGuideDialog();
  }
}

}  // namespace tarvex
