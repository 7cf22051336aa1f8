/*
 * Keeps the header's counts as plain numbers beside the text nodes that show them, so the
 * IGameHeader getters answer from the numbers and never parse a text. The setters are virtual, and
 * the protected part gives derived headers the raw numbers, the formatting helpers and
 * UpdateRemainMoveText to override. DailyGameHeader builds on this to add its colours and star
 * panels.
 */
#pragma once
// The header above the board in the world modes: world name, level number, the move counters,
// the three star slots and the gem area.
#include <array>
#include <string>
#include <vector>

#include "core/BoardPicture.h"
#include "core/IGameHeader.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "scene/header/HeaderText.h"

namespace tarvex {

class PointBack;

class GameHeader : public engine::Node, public IGameHeader {
 public:
  static constexpr engine::Vec2 headerSize{1080, 300};

  GameHeader();

  void SetWorldName(const std::string& value) override;
  std::string WorldName() const override { return worldName_; }
  void SetCurrentLevel(int value) override;
  int CurrentLevel() const override { return currentLevel_; }
  // A call through IGameHeader lands in the derived override, so DailyGameHeader can add its
  // colour change without the caller knowing.
  void SetCurrentMove(int value) override;
  int CurrentMove() const override { return currentMove_; }
  void SetTargetMove(int value) override;
  int TargetMove() const override { return targetMove_; }
  void SetBestMove(int value) override;
  int BestMove() const override { return bestMove_; }
  void SetRemainMove(int value) override;
  int RemainMove() const override { return remainMove_; }
  // Gives back a separate vector of plain nodes, so a caller may reparent the stars while walking
  // it, as DailyGameHeader's constructor does.
  std::vector<engine::Node*> StarTransforms() const override;
  engine::Node* RubyRegion() const override { return rubyRegion_; }
  engine::Node* RubyImage() const override { return rubyImage_; }

  // Shows counter panel 0 (moves, target, best) or 1 (moves, moves left).
  void SetContentEnable(int index);

  HeaderText* textWorld() const { return textWorld_; }
  HeaderText* textLevel() const { return textLevel_; }
  HeaderText* textMove() const { return textMove_; }
  HeaderText* textTarget() const { return textTarget_; }
  HeaderText* textBest() const { return textBest_; }
  HeaderText* textRemain() const { return textRemain_; }
  engine::Node* moveContent1() const { return moveContent1_; }
  engine::Node* moveContent2() const { return moveContent2_; }
  BoardPicture* imagePointBack() const { return imagePointBack_; }

 protected:
  // The moves-left text changes with a small grow-and-shrink.
  virtual void UpdateRemainMoveText(const std::string& text);
  static std::string Number(int value);
  static std::string NumberOrDash(int value, int none);

  int currentLevel_ = 0;
  int currentMove_ = 0;
  int targetMove_ = 0;
  // Starts at -1, which no real count of moves takes, so a missing best differs from a best of 0.
  int bestMove_ = -1;
  // Has to be stored before UpdateRemainMoveText runs, because the override in DailyGameHeader
  // picks its colour from this number.
  int remainMove_ = -1;
  engine::TweenPtr remainAnimation_;

 private:
  HeaderText* AddLabel(engine::Node* parent, const char* name, const std::string& english,
                       engine::Vec2 at);
  HeaderText* AddNumber(engine::Node* parent, const char* name, engine::Vec2 at);

  std::string worldName_;
  HeaderText* textWorld_ = nullptr;
  HeaderText* textLevel_ = nullptr;
  HeaderText* textMove_ = nullptr;
  HeaderText* textTarget_ = nullptr;
  HeaderText* textBest_ = nullptr;
  HeaderText* textRemain_ = nullptr;
  HeaderText* labelMove_ = nullptr;
  // The braces null all three slots; without them the pointers would start out indeterminate.
  std::array<BoardPicture*, 3> starTransforms_{};
  BoardPicture* rubyRegion_ = nullptr;
  BoardPicture* rubyImage_ = nullptr;
  engine::Node* counters_ = nullptr;
  engine::Node* moveContent1_ = nullptr;
  engine::Node* moveContent2_ = nullptr;
  BoardPicture* imagePointBack_ = nullptr;
  std::vector<std::string> spriteContents_;
};

}  // namespace tarvex
