/*
 * Builds dialogs from registered templates and tracks them in two places: `current_` is the one in
 * front, and `dialogs_` is the stack it returns through. Showing by type makes the dialog with
 * GetDialog, then hands it to the pointer overload, which applies the stacking rule and listens
 * for its close. That close comes back to OnDialogClosed, which trims the stack and either shows
 * the dialog beneath or announces that none is left. OnCreate must run before instance() can find
 * the controller.
 */
#include "screens/DialogController.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "rules/ContrastStrategy.h"
#include "screens/OkDialog.h"
#include "screens/YesNoDialog.h"

namespace tarvex {
namespace {
DialogController*& Current() {
  static DialogController* current = nullptr;
  return current;
}
}  // namespace

DialogController::DialogController() : engine::Node("DialogController") {
  SetBaseDialog(DialogType::Ok, [] { return std::make_unique<OkDialog>(); });
  SetBaseDialog(DialogType::YesNo, [] { return std::make_unique<YesNoDialog>(); });
}

DialogController::~DialogController() {
  // Cleared only when it still points here, so a controller that has since taken over stays
  // registered.
  if (Current() == this) Current() = nullptr;
}

DialogController* DialogController::instance() { return Current(); }

engine::Event<DialogType, bool>& DialogController::onAnyDialog() {
  static engine::Event<DialogType, bool> event;
  return event;
}

void DialogController::OnCreate() {
  Current() = this;
  SetStretch();
}

void DialogController::OnDestroy() {
  // Drops the close subscriptions, whose callbacks hold `this`.
  dialogs_.clear();
  if (Current() == this) Current() = nullptr;
}

void DialogController::SetBaseDialog(DialogType type, Template make) {
  baseDialogs_[type] = std::move(make);
}

void DialogController::SetContrastBaseDialog(DialogType type, Template make) {
  contrastBaseDialogs_[type] = std::move(make);
}

const DialogController::Template* DialogController::GetBaseDialog(DialogType type) const {
  if (Corvane::Strategy::ContrastStrategy::UI::IsNewUI()) {
    auto it = contrastBaseDialogs_.find(type);
    // An empty function counts as no entry, so the lookup falls through to the base table.
    if (it != contrastBaseDialogs_.end() && it->second) return &it->second;
  }
  auto it = baseDialogs_.find(type);
  return it != baseDialogs_.end() && it->second ? &it->second : nullptr;
}

Dialog* DialogController::GetDialog(DialogType type) {
  const Template* make = GetBaseDialog(type);
  if (!make) {
    engine::Log::Warning("This scene has no dialog of type {}", static_cast<int>(type));
    return nullptr;
  }
  std::unique_ptr<Dialog> dialog = (*make)();
  dialog->setDialogType(type);
  // Taken before the move, because AddChild receives the ownership and the caller gets only a
  // plain pointer.
  Dialog* raw = dialog.get();
  AddChild(std::move(dialog));
  return raw;
}

void DialogController::ShowDialog(int type) {
  ShowDialog(static_cast<DialogType>(type), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
}

void DialogController::ShowDialog(DialogType type, DialogShow option) {
  // Nothing is made when it would be thrown away at once.
  if (option == DialogShow::DONT_SHOW_IF_OTHERS_SHOWING && LiveCurrent()) return;
  ShowDialog(GetDialog(type), option);
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
  if (!dialog) return;
  if (Dialog* front = current_.Alive() ? current_.Get() : nullptr; front && front != dialog) {
    switch (option) {
      // STACK hides the front dialog but keeps its entry, so it can return when the new one
      // closes; REPLACE_CURRENT closes it for good.
      case DialogShow::STACK:
        front->Hide();
        break;
      case DialogShow::REPLACE_CURRENT:
        front->Close();
        break;
      case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
        // Reached when the caller built the dialog first, as ShowOkDialog does; it is already in
        // the tree and has to be removed.
        dialog->Destroy();
        return;
      case DialogShow::SHOW_PREVIOUS:
      case DialogShow::OVER_CURRENT:
        break;
    }
  }
  current_ = dialog;
  // A returning dialog still has its entry and subscription from the first showing; adding them
  // again would report its close twice.
  if (option != DialogShow::SHOW_PREVIOUS) {
    Entry entry{dialog, {}};
    entry.closed = dialog->onDialogClosed.Subscribe([this](Dialog* d) {
      // Announced before OnDialogClosed, so listeners hear of this close before the dialog beneath
      // comes back.
      onAnyDialog().Invoke(d->dialogType(), false);
      OnDialogClosed(d);
    });
    dialogs_.push_back(std::move(entry));
  }
  // New dialogs draw over the ones already open.
  dialog->SetAsLastSibling();
  dialog->Show();
  if (option != DialogShow::SHOW_PREVIOUS) onAnyDialog().Invoke(dialog->dialogType(), true);
  onDialogsOpened.Invoke();
}

void DialogController::OnDialogClosed(Dialog* dialog) {
  // A replaced dialog may report its close after its successor became current; it must not pop the
  // successor's entry. With A replaced by B the stack is A, B: A's late close is ignored here, and
  // B's close removes B, then A if it is dead or still closing.
  if (dialog != current_.Get()) return;
  current_.Reset();
  if (!dialogs_.empty()) dialogs_.pop_back();
  // Replaced dialogs still playing their hide animation are as good as gone.
  while (!dialogs_.empty() &&
         (!dialogs_.back().dialog.Alive() || dialogs_.back().dialog->IsClosing()))
    dialogs_.pop_back();
  if (dialogs_.empty()) {
    onDialogsClosed.Invoke();
    return;
  }
  // Goes through the normal path to become current again, but recorders on onAnyDialog are not
  // told of a second opening.
  ShowDialog(dialogs_.back().dialog.Get(), DialogShow::SHOW_PREVIOUS);
}

void DialogController::ShowYesNoDialog(const std::string& title, const std::string& content,
                                       std::function<void()> onYes, std::function<void()> onNo,
                                       DialogShow option) {
  auto* dialog = dynamic_cast<YesNoDialog*>(GetDialog(DialogType::YesNo));
  if (!dialog) return;
  LocalizationText::ShowPlain(*dialog->Title(), title);
  if (dialog->message()) LocalizationText::ShowPlain(*dialog->message(), content);
  // Texts and callbacks are set before showing, so the dialog is complete when it appears.
  dialog->onYesClick = std::move(onYes);
  dialog->onNoClick = std::move(onNo);
  ShowDialog(dialog, option);
}

void DialogController::ShowOkDialog(const std::string& title, const std::string& content,
                                    std::function<void()> onOk, DialogShow option) {
  auto* dialog = dynamic_cast<OkDialog*>(GetDialog(DialogType::Ok));
  if (!dialog) return;
  LocalizationText::ShowPlain(*dialog->Title(), title);
  if (dialog->message()) LocalizationText::ShowPlain(*dialog->message(), content);
  dialog->onOkClick = std::move(onOk);
  ShowDialog(dialog, option);
}

void DialogController::CloseCurrentDialog() {
  // Only asks for the close; `current_` is reset once the dialog reports it.
  if (Dialog* d = current_.Get()) d->Close();
}

void DialogController::CloseDialog(DialogType type) {
  // Looks at the front dialog only; one of this type lower in the stack stays.
  if (Dialog* d = current_.Get(); d && d->dialogType() == type) d->Close();
}

bool DialogController::IsDialogShowing() const { return current_.Alive(); }

bool DialogController::IsDialogShowing(DialogType type) const {
  return current_.Alive() && current_->dialogType() == type;
}

}  // namespace tarvex
