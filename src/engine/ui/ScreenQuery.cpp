/*
 * Walks the live node tree to find the elements a tap would reach by their label, and to describe
 * the tree as JSON. The label search goes down from each root, keeps matches that pass Visible and
 * then Touchable, and drops those nested in another match. Dump and PathOf build names that start
 * below a root. The canvas is held by reference and the roots as plain pointers, so they must
 * outlive the query.
 */
#include "engine/ui/ScreenQuery.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

#include "engine/runtime/Input.h"
#include "engine/ui/Text.h"

namespace tarvex::engine {
namespace {

// The node's class name without its namespaces: "Button", "Text", "LevelItem".
std::string KindOf(const Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it has to be released with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  // "tarvex::engine::Button" is cut after its last "::" to "Button"; a name without one is
  // returned whole.
  std::size_t colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

const Text* AsText(const Node& node) { return dynamic_cast<const Text*>(&node); }

bool ShowsText(const Node& node, std::string_view label) {
  const Text* text = AsText(node);
  return text && text->String() == label;
}

bool Overlaps(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap.
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

ScreenQuery::ScreenQuery(Node& canvas, std::vector<Node*> roots)
    : canvas_(canvas), roots_(std::move(roots)) {}

Vec2 ScreenQuery::TapPoint(const Node& node) {
  Rect r = node.WorldRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

bool ScreenQuery::Visible(const Node& node) const {
  if (!node.ActiveInHierarchy() || node.IsDestroyed() || node.WorldAlpha() <= 0) return false;
  Rect r = node.WorldRect();
  return r.w > 0 && r.h > 0 && Overlaps(r, canvas_.WorldRect());
}

// A tap at the node's centre lands on it or inside it, and the click is answered there, not by
// something around it.
bool ScreenQuery::Touchable(const Node& node) const {
  // The hit test starts at the canvas, so a node elsewhere in the tree that takes the tap makes
  // this false.
  Node* hit = Input::HitTest(canvas_, TapPoint(node));
  if (!hit || !node.IsAncestorOf(hit) || !hit->InteractableInHierarchy()) return false;
  for (const Node* n = hit; n && node.IsAncestorOf(n); n = n->Parent()) {
    if (n->HandlesClick()) return true;
  }
  return false;
}

std::vector<Node*> ScreenQuery::TouchableWithText(std::string_view label) const {
  std::vector<Node*> found;
  std::function<void(Node&)> walk = [&](Node& node) {
    // Skips the whole subtree. A node that is active but fails the checks below still has its
    // children searched.
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    bool says = ShowsText(node, label);
    for (std::size_t i = 0; i < node.ChildCount() && !says; ++i)
      says = node.Child(i)->ActiveSelf() && ShowsText(*node.Child(i), label);
    if (says && Visible(node) && Touchable(node)) found.push_back(&node);
    for (std::size_t i = 0; i < node.ChildCount(); ++i) walk(*node.Child(i));
  };
  for (Node* root : roots_) walk(*root);
  // A label inside a matching button is the same element as the button.
  std::erase_if(found, [&](Node* n) {
    // The predicate reads `found` while erase_if is shifting it. That works because the walk adds
    // parents before their children: the topmost match is kept, ahead of everything nested in it.
    return std::any_of(found.begin(), found.end(),
                       [n](Node* other) { return other != n && other->IsAncestorOf(n); });
  });
  return found;
}

std::string ScreenQuery::PathOf(const Node& node) const {
  std::string path;
  for (const Node* n = &node; n; n = n->Parent()) {
    // The root's own name is left out, so a root itself gives an empty path, just like a node
    // under no root.
    if (std::find(roots_.begin(), roots_.end(), n) != roots_.end()) return path;
    path = path.empty() ? n->Name() : n->Name() + "/" + path;
  }
  return {};
}

nlohmann::json ScreenQuery::DumpNode(const Node& node, const std::string& path) const {
  Rect r = node.WorldRect();
  nlohmann::json out = {
      {"path", path},
      {"kind", KindOf(node)},
      {"rect", {r.x, r.y, r.w, r.h}},
      {"alpha", node.WorldAlpha()},
      {"active", node.ActiveInHierarchy()},
      {"interactable", node.InteractableInHierarchy()},
  };
  if (const Text* text = AsText(node)) out["text"] = text->String();
  // An inactive node is still listed, but without its children.
  if (node.ActiveInHierarchy() && node.ChildCount() > 0) {
    nlohmann::json children = nlohmann::json::array();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
      const Node& child = *node.Child(i);
      if (!child.IsDestroyed()) children.push_back(DumpNode(child, path + "/" + child.Name()));
    }
    out["children"] = std::move(children);
  }
  return out;
}

nlohmann::json ScreenQuery::Dump() const {
  nlohmann::json nodes = nlohmann::json::array();
  for (Node* root : roots_) {
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
      const Node& child = *root->Child(i);
      if (!child.IsDestroyed()) nodes.push_back(DumpNode(child, child.Name()));
    }
  }
  Rect screen = canvas_.WorldRect();
  return {{"canvas", {screen.w, screen.h}}, {"nodes", std::move(nodes)}};
}

}  // namespace tarvex::engine
