#pragma once
// The header of a challenge run: the running score, the best score and the draining time bar.
// The move counters are kept but not shown.
#include <string>
#include <vector>

#include "core/header/IGameHeader.h"
#include "core/header/TimeProgressBar.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/runtime/Node.h"
#include "engine/runtime/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tarvex {

class ChallengeGameHeader : public engine::Node, public IGameHeader {
 public:
  ChallengeGameHeader();

  void SetWorldName(const std::string& key) override;
  std::string WorldName() const override { return worldName_; }
  void SetCurrentLevel(int value) override;
  int CurrentLevel() const override { return currentLevel_; }
  void SetCurrentMove(int value) override { currentMove_ = value; }
  int CurrentMove() const override { return currentMove_; }
  void SetTargetMove(int value) override { targetMove_ = value; }
  int TargetMove() const override { return targetMove_; }
  void SetBestMove(int value) override { bestMove_ = value; }
  int BestMove() const override { return bestMove_; }
  void SetRemainMove(int value) override { remainMove_ = value; }
  int RemainMove() const override { return remainMove_; }
  std::vector<engine::Node*> StarTransforms() const override { return {}; }
  engine::Node* RubyRegion() const override { return rubyRegion_; }
  engine::Node* RubyImage() const override { return rubyImage_; }

  // A full bar of `time` seconds for the level; it waits for Resume.
  void Init(float time);
  // Keeps the score rounded to one place, ties to even.
  void SetScore(engine::Decimal score);
  engine::Decimal GetScore() const { return score_; }
  void UpdateBestScore();
  void Pause();
  void Resume();
  // Stops the bar for good (until the next Init).
  void Stop();
  float TimeLeft() const { return timeProgressBar_->Time(); }

  // The time is up (the game controller fails the run).
  engine::Event<> onTimeUp;

  bool localizationLevel() const { return localizationLevel_; }
  void setLocalizationLevel(bool localized) { localizationLevel_ = localized; }
  bool isStop() const { return isStop_; }
  engine::Text* textWorld() const { return textWorld_; }
  engine::Text* textLevel() const { return textLevel_; }
  engine::Text* textScore() const { return textScore_; }
  engine::Text* textBest() const { return textBest_; }
  Corvane::UI::TimeProgressBar* timeProgressBar() const { return timeProgressBar_; }

 private:
  std::string worldName_;
  int currentLevel_ = 0;
  int currentMove_ = 0;
  int targetMove_ = 0;
  int bestMove_ = -1;
  int remainMove_ = -1;
  engine::Decimal score_;
  bool isInitialize_ = false;
  bool isStop_ = false;
  bool localizationLevel_ = true;

  engine::Text* textWorld_ = nullptr;
  engine::Text* textLevel_ = nullptr;
  engine::Text* textScore_ = nullptr;
  engine::Text* textBest_ = nullptr;
  Corvane::UI::TimeProgressBar* timeProgressBar_ = nullptr;
  engine::Image* rubyRegion_ = nullptr;
  engine::Image* rubyImage_ = nullptr;
  engine::Subscription timeUp_;
  engine::TweenPtr levelAnimation_;
};

}  // namespace tarvex
