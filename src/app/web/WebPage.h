#pragma once
// What the game asks of the page around it (src/app/web/shell/index.html): the viewport, the
// lasting copy of the saves in IndexedDB, and the notes the page shows over the canvas.
#include <string>

namespace tarvex::app {

class WebPage {
 public:
  // The page's size in CSS pixels; the canvas fills it.
  static void ViewportSize(int& width, int& height);
  // The value of `name` in the page address's query (?ads=fill=0), empty when absent.
  static std::string QueryParameter(const std::string& name);
  // Why the saves folder could not be tied to IndexedDB (private mode, no quota); empty when it
  // is, which the page settles before the game starts.
  static std::string StorageProblem();
  // Copies the saves folder into IndexedDB after commit `commit` of the store: the write is
  // under way before this returns, and the store hears Kept(commit) once IndexedDB holds it, or
  // the refusal.
  static void KeepSaves(int commit);
  // The game's first frame is on screen: the loading note goes.
  static void FirstFrameShown();
  // A note over the page when the game cannot start or has ended (never a blank canvas).
  static void ShowNote(const std::string& text);
};

}  // namespace tarvex::app
