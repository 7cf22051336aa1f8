/*
 * Passes the game's requests to JavaScript in the page, and IndexedDB's answers back to the
 * preferences store. Text crosses as UTF-8 in the module's own memory. KeepSaves only hands over a
 * commit number; the outcome arrives through one of two exported callbacks, as that number or as
 * the reason for a refusal.
 */
#include "app/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"

namespace {

// clang-format off
EM_JS(void, tarvex_viewport, (int* width, int* height), {
  HEAP32[width >> 2] = Math.max(1, Math.round(window.innerWidth));
  HEAP32[height >> 2] = Math.max(1, Math.round(window.innerHeight));
});

// The size counts UTF-8 bytes plus the terminator: "é" needs 2 + 1 = 3. The buffer comes from the
// C heap, so the C++ caller must free it.
EM_JS(char*, tarvex_storage_problem, (), {
  var text = Module.tarvexStorageProblem || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// A missing parameter gives null, turned into empty text here; `?ads=` also reads as empty, so
// callers cannot tell the two apart.
EM_JS(char*, tarvex_query_parameter, (const char* name), {
  var text = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

EM_JS(void, tarvex_first_frame, (), {
  if (Module.tarvexFirstFrame) Module.tarvexFirstFrame();
});

EM_JS(void, tarvex_show_note, (const char* text), {
  if (Module.tarvexShowNote) Module.tarvexShowNote(UTF8ToString(text));
});
// clang-format on

}  // namespace

// From shell/library.js.
extern "C" void tarvex_keep_saves(int commit);

// IndexedDB's answers to tarvex_keep_saves.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvex_web_saves_kept(int commit) {
  using tarvex::engine::PrefsStore;
  if (PrefsStore::HasDefault()) PrefsStore::Default().Kept(commit);
}

extern "C" EMSCRIPTEN_KEEPALIVE void tarvex_web_saves_refused(const char* why) {
  using tarvex::engine::PrefsStore;
  if (PrefsStore::HasDefault()) PrefsStore::Default().ReportSavingProblem(why);
}

namespace tarvex::app {

void WebPage::ViewportSize(int& width, int& height) { tarvex_viewport(&width, &height); }

std::string WebPage::QueryParameter(const std::string& name) {
  char* text = tarvex_query_parameter(name.c_str());
  // Copied before the free below, so the result owns its bytes.
  std::string value = text;
  std::free(text);
  return value;
}

std::string WebPage::StorageProblem() {
  char* text = tarvex_storage_problem();
  std::string problem = text;
  std::free(text);
  return problem;
}

void WebPage::KeepSaves(int commit) { tarvex_keep_saves(commit); }

void WebPage::FirstFrameShown() { tarvex_first_frame(); }

void WebPage::ShowNote(const std::string& text) {
  engine::Log::Info("page note: {}", text);
  tarvex_show_note(text.c_str());
}

}  // namespace tarvex::app
