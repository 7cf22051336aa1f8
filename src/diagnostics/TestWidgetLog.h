#pragma once
// The developer's log overlay: frame rate and version in a corner, and a button that opens the
// in-memory log in a scrolling panel. Outside test mode it hides itself as its screen starts.
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"

namespace tarvex::engine {
class Button;
class ScrollView;
class Text;
}  // namespace tarvex::engine

namespace tarvex {

class TestWidgetLog : public engine::Node {
 public:
  static constexpr float kLineHeight = 34;

  TestWidgetLog();

  bool logPlaneShow() const { return logPlaneShow_; }
  void SetLogPlaneShow(bool show);
  float fps() const { return fps_; }
  engine::Text* fpsText() const { return fpsText_; }
  engine::Text* versionText() const { return versionText_; }
  engine::Text* logText() const { return logText_; }
  engine::Button* logButton() const { return logButton_; }

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate(float dt) override;
  void OnDestroy() override;

 private:
  void RefreshLog();

  bool logPlaneShow_ = false;
  int frame_ = 0;
  float time_ = 0;
  float fps_ = 0;
  engine::Text* fpsText_ = nullptr;
  engine::Text* versionText_ = nullptr;
  engine::Text* logText_ = nullptr;
  engine::Button* logButton_ = nullptr;
  engine::ScrollView* logPlane_ = nullptr;
  engine::Subscription valueChange_;
  engine::Subscription click_;
};

}  // namespace tarvex
