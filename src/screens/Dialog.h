#pragma once
// The base of every pop-up: a dimmed backdrop and a rounded panel with a title. A dialog is
// created from its template, shown once and destroyed when its close finishes. While it is open
// the game board (if any) is paused under its own request id.
#include <functional>
#include <memory>
#include <string>

#include "engine/base/Event.h"
#include "engine/base/LocalizationKey.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/TriggerState.h"
#include "screens/DialogType.h"

namespace tarvex::engine {
class Button;
class Image;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class Dialog : public engine::Node {
 public:
  static constexpr int pauseId = 1;
  static constexpr float kAnimationLength = 0.25f;
  // The panel's size unless a dialog sets its own.
  static constexpr engine::Vec2 kStandardPanelSize{900, 700};

  explicit Dialog(std::string name = "Dialog");
  ~Dialog() override;

  // Rasterises the backdrop and the panel at its usual size on the workers, for a dialog about
  // to open: its first frames then draw them ready made.
  static void Prepare(engine::Graphics& g);

  // Notifications carrying the dialog; the controller listens to the close.
  engine::Event<Dialog*> onDialogOpened;
  engine::Event<Dialog*> onDialogClosed;
  engine::Event<> onDialogOpenCompleted;
  engine::Event<> onDialogCloseCompleted;

  DialogType dialogType() const { return dialogType_; }
  void setDialogType(DialogType type) { dialogType_ = type; }
  bool enableAd() const { return enableAd_; }
  void setEnableAd(bool enable) { enableAd_ = enable; }
  bool enableEscape() const { return enableEscape_; }
  void setEnableEscape(bool enable) { enableEscape_ = enable; }
  bool useScreenFader() const { return useScreenFader_; }
  void setUseScreenFader(bool use) { useScreenFader_ = use; }
  // The close waits this long for the hide animation; 0 closes without one.
  float hidingAnimation() const { return hidingAnimation_; }
  void setHidingAnimation(float length) { hidingAnimation_ = length; }

  virtual void Show();
  // Presses the back button when the dialog has one, otherwise closes.
  virtual void OnEscape();
  virtual void Close();
  // Deactivates without closing (a dialog stacked under another).
  void Hide();
  bool IsIdle() const { return anim_->IsIdle(); }
  bool IsShowing() const { return isShowing_; }
  // Between Close and the end of the hide animation.
  bool IsClosing() const { return closing_; }
  engine::TriggerState& Animator() { return *anim_; }

  virtual void OnDialogOpenCompleted();
  virtual void OnDialogCloseCompleted();

  // The title shows the text of `key` (with `args`) in the language in use.
  void SetTitle(const std::string& key, std::vector<std::string> args = {});
  engine::Text* Title() const { return title_; }
  engine::Image* Panel() const { return panel_; }
  // Sizes the panel; the title keeps to the middle of the header band, which stretches with it.
  void SetPanelSize(engine::Vec2 size);

  // Hears of every interstitial request of an opening dialog (tests, recorders).
  using AdRequestHook = std::function<void(DialogType)>;
  static void SetAdRequestHook(AdRequestHook hook);

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;

 protected:
  // A button on the panel's lower band labelled with the text of `key`, `x` from the panel's
  // centre.
  engine::Button* AddButton(const std::string& name, const std::string& key,
                            const std::string& picture, float x);
  // The body text under the title.
  engine::Text* AddMessage();
  // The button the back key presses: dialogs that end a level have no bare close, because the
  // board under them takes no more moves.
  void SetBackButton(engine::Button* button);

 private:
  void FinishClose();
  void RequestInterstitial() const;
  void PauseBoard() const;

  std::unique_ptr<engine::TriggerState> anim_;
  engine::Image* panel_ = nullptr;
  engine::Text* title_ = nullptr;
  engine::NodeRef<engine::Button> backButton_;
  DialogType dialogType_ = DialogType::Ok;
  bool enableAd_ = true;
  bool enableEscape_ = true;
  bool useScreenFader_ = false;
  bool isShowing_ = false;
  bool closing_ = false;
  float hidingAnimation_ = kAnimationLength;
  engine::Subscription clipEnd_;
  engine::Subscription openCompleted_;
  engine::Subscription closeCompleted_;
};

}  // namespace tarvex
