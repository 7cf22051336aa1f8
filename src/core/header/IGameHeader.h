#pragma once
// What the board shows above itself: titles, move counters, the star slots and the gem area.
// The board only ever talks to its header through this interface.
#include <string>
#include <vector>

namespace tarvex {

namespace engine {
class Node;
}

class IGameHeader {
 public:
  virtual ~IGameHeader() = default;

  // The world name's text key: the header shows it in the language in use.
  virtual void SetWorldName(const std::string& key) = 0;
  virtual std::string WorldName() const = 0;
  // Level index from 0; shown from 1.
  virtual void SetCurrentLevel(int value) = 0;
  virtual int CurrentLevel() const = 0;
  virtual void SetCurrentMove(int value) = 0;
  virtual int CurrentMove() const = 0;
  virtual void SetTargetMove(int value) = 0;
  virtual int TargetMove() const = 0;
  // -1 when the level was never completed.
  virtual void SetBestMove(int value) = 0;
  virtual int BestMove() const = 0;
  // -1 when there is no limit to show.
  virtual void SetRemainMove(int value) = 0;
  virtual int RemainMove() const = 0;
  // The three star slots in order; empty for headers without slots.
  virtual std::vector<engine::Node*> StarTransforms() const = 0;
  virtual engine::Node* RubyRegion() const = 0;
  virtual engine::Node* RubyImage() const = 0;
};

}  // namespace tarvex
