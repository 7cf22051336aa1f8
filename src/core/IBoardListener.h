#pragma once
// The outcomes of a play that the game controller turns into progress, rewards and dialogs.
// One narrow interface, so a stand-in can drive the board headless.
namespace tarvex {

class IBoardListener {
 public:
  virtual ~IBoardListener() = default;

  // The track joins the ball's tile to the goal.
  virtual void OnComplete() = 0;
  // The ball of a completed track has reached the goal.
  virtual void OnBallToGoal() = 0;
  // The ball ran off the track or the daily step limit was used up.
  virtual void OnFailed() = 0;
  // The ball of a failed play is gone.
  virtual void OnBallDestroy() = 0;
  // The challenge hand-over animation has finished; input may come back.
  virtual void ResetComplete() = 0;
  // Whether the controller already counts the level as complete (tiles refuse new drags).
  virtual bool IsLevelComplete() const { return false; }
};

}  // namespace tarvex
