// JavaScript that the game calls. SDL2's emscripten code needs helpers (its audio resumes its
// context on the first touch and calls back through dynCall); referencing them keeps them in the
// build.
mergeInto(LibraryManager.library, {
  tarvex_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  tarvex_keep_sdl_helpers: function() {},

  // Copies the saves folder (/data) into IndexedDB after a commit of the store. The transaction
  // is opened and filled inside this call and committed at once, so the write is under way even
  // if the tab closes straight after; the store counts the commit saved only when IndexedDB says
  // it is complete. IDBFS's own syncfs would first read what IndexedDB holds, a few event-loop
  // turns later. Module.tarvexKept (set when the page read the saves back) says what IndexedDB
  // holds: each file's time, and when the last copy began, since a file changed within that same
  // millisecond keeps its time.
  tarvex_keep_saves__deps: ['$IDBFS', '$FS'],
  tarvex_keep_saves: function(commit) {
    var refuse = function(why) {
      var text = 'the browser did not keep the saves (' + String((why && why.message) || why) + ')';
      var size = lengthBytesUTF8(text) + 1;
      var out = _malloc(size);
      stringToUTF8(text, out, size);
      _tarvex_web_saves_refused(out);
      _free(out);
    };
    var kept = Module.tarvexKept;
    var db = IDBFS.dbs['/data'];
    if (!kept || !db) {
      refuse(Module.tarvexStorageProblem || 'IndexedDB is not open');
      return;
    }
    var began = Date.now();
    try {
      var local = null;
      IDBFS.getLocalSet(FS.lookupPath('/data').node.mount, function(error, set) {
        if (error) throw error;
        local = set.entries;
      });
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      var files = {};
      Object.keys(local).sort().forEach(function(path) {
        var time = local[path].timestamp.getTime();
        files[path] = time;
        if (kept.files[path] === time && time < kept.since) return;
        IDBFS.loadLocalEntry(path, function(error, entry) {
          if (error) throw error;
          store.put(entry, path);
        });
      });
      Object.keys(kept.files).forEach(function(path) {
        if (!(path in files)) store.delete(path);
      });
      transaction.oncomplete = function() { _tarvex_web_saves_kept(commit); };
      transaction.onabort = function() {
        // The next copy writes every file again.
        kept.since = -Infinity;
        refuse(transaction.error || 'the write was aborted');
      };
      if (transaction.commit) transaction.commit();
      kept.files = files;
      kept.since = began;
    } catch (e) {
      kept.since = -Infinity;
      refuse(e);
    }
  },
});
