#pragma once
// Builds the level editor scene: the board on the left of a landscape canvas, the controller,
// and the panels to the right of the board.
namespace tarvex::engine {
class Node;
}

namespace tarvex {

void BuildEditorScene(engine::Node& root);

}  // namespace tarvex
