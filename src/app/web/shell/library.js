// JavaScript helpers that SDL2's emscripten code calls (its audio resumes its context on the
// first touch and calls back through dynCall). Referencing them here keeps them in the build.
mergeInto(LibraryManager.library, {
  tarvex_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tarvex_keep_sdl_helpers: function() {},
});
