#pragma once
// Looks at the live node tree from outside the game: the elements a player could tap by their
// shown text, and a JSON picture of what is on screen. Scripted play and tests use it to find
// buttons the way a player does, by what they say.
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Node.h"

namespace tarvex::engine {

class ScreenQuery {
 public:
  // `canvas` is the whole tree (its rectangle is the screen); `roots` are the layers whose
  // children name paths start from, as Node::Find takes them.
  ScreenQuery(Node& canvas, std::vector<Node*> roots);

  // The visible, interactable elements that answer a tap at their centre, whose own text or a
  // direct child's text equals `label`. A button and its label count once, as the button.
  std::vector<Node*> TouchableWithText(std::string_view label) const;

  // {"canvas":[w,h],"nodes":[...]}: every node under the roots whose parent is active in the
  // hierarchy, each with its name path, kind, shown text, canvas rectangle (x, y of the lower-left
  // corner, w, h), alpha, active and interactable state, and its children.
  nlohmann::json Dump() const;

  // "Home/Buttons/Play" for a node under one of the roots; empty otherwise.
  std::string PathOf(const Node& node) const;

  // A point inside the node where a tap lands: its rectangle's centre.
  static Vec2 TapPoint(const Node& node);

 private:
  bool Visible(const Node& node) const;
  bool Touchable(const Node& node) const;
  nlohmann::json DumpNode(const Node& node, const std::string& path) const;

  Node& canvas_;
  std::vector<Node*> roots_;
};

}  // namespace tarvex::engine
