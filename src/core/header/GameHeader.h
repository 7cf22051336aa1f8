#pragma once
// The header above the board in the world modes: world name, level number, the move counters,
// the three star slots and the gem area.
#include <array>
#include <string>
#include <vector>

#include "core/header/IGameHeader.h"
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvex {

class PointBack;

class GameHeader : public engine::Node, public IGameHeader {
 public:
  static constexpr engine::Vec2 headerSize{1080, 300};

  GameHeader();

  // One line of header text in a box of its own, centred.
  // Grows `label` to 1.2 in 0.1 s, puts `text`, shrinks back in 0.1 s (in-out sine), replacing
  // the animation held in `animation`; the animation dies with `owner`.
  // With `key`, `text` fills its {0} in the language in use.
  static void GrowAndShow(engine::Node& owner, engine::Text& label, const std::string& text,
                          engine::TweenPtr& animation, const std::string& key = "");
  static engine::Text* AddText(engine::Node& parent, const std::string& name, engine::Vec2 box,
                               float fontSize, bool bold, engine::Color color);

  void SetWorldName(const std::string& key) override;
  std::string WorldName() const override { return worldName_; }
  void SetCurrentLevel(int value) override;
  int CurrentLevel() const override { return currentLevel_; }
  void SetCurrentMove(int value) override;
  int CurrentMove() const override { return currentMove_; }
  void SetTargetMove(int value) override;
  int TargetMove() const override { return targetMove_; }
  void SetBestMove(int value) override;
  int BestMove() const override { return bestMove_; }
  void SetRemainMove(int value) override;
  int RemainMove() const override { return remainMove_; }
  std::vector<engine::Node*> StarTransforms() const override;
  engine::Node* RubyRegion() const override { return rubyRegion_; }
  engine::Node* RubyImage() const override { return rubyImage_; }

  // Shows counter panel 0 (moves, target, best) or 1 (moves, moves left).
  void SetContentEnable(int index);

  engine::Text* textWorld() const { return textWorld_; }
  engine::Text* textLevel() const { return textLevel_; }
  engine::Text* textMove() const { return textMove_; }
  engine::Text* textTarget() const { return textTarget_; }
  engine::Text* textBest() const { return textBest_; }
  engine::Text* textRemain() const { return textRemain_; }
  engine::Node* moveContent1() const { return moveContent1_; }
  engine::Node* moveContent2() const { return moveContent2_; }
  engine::Image* imagePointBack() const { return imagePointBack_; }

 protected:
  // The moves-left text changes with a small grow-and-shrink.
  virtual void UpdateRemainMoveText(const std::string& text);
  static std::string Number(int value);
  static std::string NumberOrDash(int value, int none);

  int currentLevel_ = 0;
  int currentMove_ = 0;
  int targetMove_ = 0;
  int bestMove_ = -1;
  int remainMove_ = -1;
  engine::TweenPtr remainAnimation_;

 private:
  engine::Text* AddLabel(engine::Node* parent, const char* name, const std::string& english,
                         engine::Vec2 at);
  engine::Text* AddNumber(engine::Node* parent, const char* name, engine::Vec2 at);

  std::string worldName_;
  engine::Text* textWorld_ = nullptr;
  engine::Text* textLevel_ = nullptr;
  engine::Text* textMove_ = nullptr;
  engine::Text* textTarget_ = nullptr;
  engine::Text* textBest_ = nullptr;
  engine::Text* textRemain_ = nullptr;
  engine::Text* labelMove_ = nullptr;
  std::array<engine::Image*, 3> starTransforms_{};
  engine::Image* rubyRegion_ = nullptr;
  engine::Image* rubyImage_ = nullptr;
  engine::Node* counters_ = nullptr;
  engine::Node* moveContent1_ = nullptr;
  engine::Node* moveContent2_ = nullptr;
  engine::Image* imagePointBack_ = nullptr;
  std::vector<std::string> spriteContents_;
  int contentIndex_ = 0;
  engine::Subscription language_;
};

}  // namespace tarvex
