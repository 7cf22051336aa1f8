/*
 * Holds the fixed, ordered list of tiles the palette offers and answers questions about it by
 * position. Entries() builds the list once, on first use; PositionOf() turns a tile back into its
 * position, and the two counterpart lookups map one position to another. Their tables hold plain
 * indexes into that list, so reordering or inserting entries means renumbering both.
 */
#include "editor/EditorPalette.h"

#include <map>

#include "core/Tile.h"

namespace tarvex {
namespace {

using T = TileDefs::Type;
using P = TileDefs::Path;

EditorPalette::Entry Make(T type, std::vector<P> paths) {
  TileP p;
  p.type = type;
  p.paths = paths;
  return {p, Tile::SpriteFor(type, paths)};
}

std::optional<int> Lookup(const std::map<int, int>& table, int position) {
  auto it = table.find(position);
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace

const std::vector<EditorPalette::Entry>& EditorPalette::Entries() {
  static const std::vector<Entry> entries = {
      {std::nullopt, ""},
      Make(T::Start, {P::Up}),
      Make(T::Start, {P::Down}),
      Make(T::Start, {P::Left}),
      Make(T::Start, {P::Right}),
      Make(T::Fixed, {P::Up, P::Down}),
      Make(T::Fixed, {}),
      Make(T::Fixed, {P::Left, P::Right}),
      Make(T::Fixed, {P::Left, P::Up}),
      Make(T::Fixed, {P::Down, P::Left}),
      Make(T::Fixed, {P::Up, P::Right}),
      Make(T::Fixed, {P::Right, P::Down}),
      Make(T::Normal, {P::Right, P::Down}),
      Make(T::Normal, {P::Up, P::Right}),
      Make(T::Normal, {P::Down, P::Left}),
      Make(T::Normal, {P::Left, P::Up}),
      Make(T::Normal, {P::Up, P::Down}),
      Make(T::Normal, {P::Left, P::Right}),
      Make(T::Normal, {}),
      Make(T::Goal, {P::Up}),
      Make(T::Goal, {P::Left}),
      Make(T::Goal, {P::Right}),
      Make(T::Goal, {P::Down}),
  };
  return entries;
}

std::optional<int> EditorPalette::PositionOf(const TileP& tile) {
  std::string sprite = Tile::SpriteFor(tile.type, tile.paths.value_or(std::vector<P>{}));
  // An empty sprite would otherwise match entry 0, the one without a tile.
  if (sprite.empty()) return std::nullopt;
  const auto& entries = Entries();
  for (int i = 0; i < kCount; ++i) {
    if (entries[static_cast<std::size_t>(i)].sprite == sprite) return i;
  }
  return std::nullopt;
}

// Swaps a Fixed tile with the Normal one that has the same paths, in either direction: 8 and 15
// are both Left-Up. Start, Goal and entry 0 give nullopt.
std::optional<int> EditorPalette::FixedCounterpart(int position) {
  static const std::map<int, int> table = {{5, 16},  {16, 5},  {6, 18},  {18, 6}, {7, 17},
                                           {17, 7},  {8, 15},  {15, 8},  {9, 14}, {14, 9},
                                           {10, 13}, {13, 10}, {11, 12}, {12, 11}};
  return Lookup(table, position);
}

// Gives the same type turned a quarter clockwise: Start runs 1 (Up), 4 (Right), 2 (Down), 3
// (Left), then 1 again. Straight tiles just alternate, as 5 and 7 do. The pathless 6 and 18 and
// entry 0 give nullopt.
std::optional<int> EditorPalette::RotateCounterpart(int position) {
  static const std::map<int, int> table = {{1, 4},   {2, 3},   {3, 1},   {4, 2},   {5, 7},
                                           {7, 5},   {8, 10},  {9, 8},   {10, 11}, {11, 9},
                                           {12, 14}, {13, 12}, {14, 15}, {15, 13}, {16, 17},
                                           {17, 16}, {19, 21}, {20, 19}, {21, 22}, {22, 20}};
  return Lookup(table, position);
}

}  // namespace tarvex
