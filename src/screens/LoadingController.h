#pragma once
// The loading screen, the first scene of the build: the title and logo, a bouncing ball and the
// progress of the start-up work in per cent.
#include <string>

#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Text;
class Image;
}  // namespace tarvex::engine

namespace tarvex {

class LoadingController : public engine::Node {
 public:
  LoadingController();

  float Progress() const { return progress_; }
  // The text shown for a progress: the whole per cent, rounded down ("37%" for 37.8).
  static std::string ProgressText(float progress);

  void OnCreate() override;
  void OnStart() override;

 private:
  void SetProgress(float progress);
  void StartBounce();

  engine::Node* page_ = nullptr;
  engine::Image* ball_ = nullptr;
  engine::Image* shadow_ = nullptr;
  engine::Text* progressText_ = nullptr;
  float progress_ = 0;
};

}  // namespace tarvex
