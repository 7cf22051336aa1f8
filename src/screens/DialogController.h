#pragma once
// The pop-ups of one scene: dialogs are made from templates registered by type, shown under a
// stacking rule and forgotten when they close. The OK and Yes/No dialogs come registered.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "screens/Dialog.h"
#include "screens/DialogShow.h"
#include "screens/DialogType.h"

namespace tarvex {

class DialogController : public engine::Node {
 public:
  using Template = std::function<std::unique_ptr<Dialog>()>;

  DialogController();
  ~DialogController() override;

  static DialogController* instance();

  // The two template tables: the new-look one wins where it has an entry.
  void SetBaseDialog(DialogType type, Template make);
  void SetContrastBaseDialog(DialogType type, Template make);

  engine::Event<> onDialogsOpened;
  engine::Event<> onDialogsClosed;
  // Every dialog of every scene as it opens (true) or closes (false), for recorders of a run.
  static engine::Event<DialogType, bool>& onAnyDialog();

  // For buttons: shows nothing while another dialog is open.
  void ShowDialog(int type);
  void ShowDialog(DialogType type, DialogShow option);
  void ShowDialog(Dialog* dialog, DialogShow option);
  // A new dialog from its template, not yet shown; null (logged) when the scene has none.
  Dialog* GetDialog(DialogType type);
  const Template* GetBaseDialog(DialogType type) const;

  void ShowYesNoDialog(const std::string& title, const std::string& content,
                       std::function<void()> onYes, std::function<void()> onNo, DialogShow option);
  void ShowOkDialog(const std::string& title, const std::string& content,
                    std::function<void()> onOk, DialogShow option);

  void CloseCurrentDialog();
  void CloseDialog(DialogType type);
  bool IsDialogShowing() const;
  bool IsDialogShowing(DialogType type) const;
  Dialog* current() const { return current_.Get(); }
  std::size_t StackSize() const { return dialogs_.size(); }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct Entry {
    engine::NodeRef<Dialog> dialog;
    engine::Subscription closed;
  };
  void OnDialogClosed(Dialog* dialog);
  bool LiveCurrent() const { return current_.Alive(); }

  std::map<DialogType, Template> baseDialogs_;
  std::map<DialogType, Template> contrastBaseDialogs_;
  engine::NodeRef<Dialog> current_;
  std::vector<Entry> dialogs_;  // top = back()
};

}  // namespace tarvex
