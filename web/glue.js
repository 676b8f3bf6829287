// The page's side of the program (placed before the generated code): the player's files on
// the browser's persistent storage, the command line from the query string, and the driver
// as a function of the page.
//
// Saved progress is a SQLite file in /persist, an in-memory folder that IndexedDB mirrors.
// Before main runs the folder is read back from IndexedDB; after every frame and every driver
// command whatever changed there is written back. Writing back is asynchronous, so each
// request is numbered: slimeDriver's promise, and Module.slimeSaved(), resolve only once
// every change made before them is in IndexedDB. A reload after that loses nothing.
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';
  var query = typeof location !== 'undefined' ? new URLSearchParams(location.search) : new URLSearchParams();
  // ?seed=3&headless&script=page  ->  --seed 3 --headless --script page
  var args = [];
  query.forEach(function (value, key) {
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  if (!query.has('size') && typeof Module.slimeCanvasSize === 'function') {
    var size = Module.slimeCanvasSize();
    args.push('--size', size[0] + 'x' + size[1]);
  }
  Module.arguments = (Module.arguments || []).concat(args);

  var lastSignature = '';
  var requested = 0, saved = 0, running = false;
  var waiters = [];

  // Paths, sizes and change times of everything under /persist: cheap, and it changes with
  // every write.
  function signature() {
    var parts = [];
    (function walk(dir) {
      var names;
      try { names = FS.readdir(dir); } catch (e) { return; }
      names.forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name, st = FS.stat(path);
        if (FS.isDir(st.mode)) walk(path);
        else parts.push(path + ':' + st.size + ':' + st.mtime.getTime());
      });
    })('/persist');
    return parts.join('|');
  }

  function kick() {
    if (running || saved === requested) return;
    running = true;
    var upTo = requested;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('saving progress to the browser storage failed: ' + err);
      saved = upTo;
      waiters = waiters.filter(function (w) {
        if (w.upTo > saved) return true;
        w.resolve();
        return false;
      });
      kick();
    });
  }

  // Starts writing back whatever changed; the promise resolves once it is stored.
  function persist() {
    if (typeof FS === 'undefined' || !persistReady) return Promise.resolve();
    var sig = signature();
    if (sig !== lastSignature) {
      lastSignature = sig;
      requested++;
      kick();
    }
    if (saved >= requested) return Promise.resolve();
    var upTo = requested;
    return new Promise(function (resolve) { waiters.push({ upTo: upTo, resolve: resolve }); });
  }
  var persistReady = false;

  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdir('/persist');
    FS.mkdir('/cache');
    FS.mount(IDBFS, {}, '/persist');
    addRunDependency('slime-persist');
    FS.syncfs(true, function (err) {
      if (err) console.error('reading saved progress from the browser storage failed: ' + err);
      lastSignature = signature();
      persistReady = true;
      removeRunDependency('slime-persist');
    });
  }]);

  Module.postMainLoop = function () {
    // When the first frame was drawn, in milliseconds since the page was opened.
    if (window.slimeFirstFrameAt === undefined && typeof performance !== 'undefined') window.slimeFirstFrameAt = performance.now();
    persist();
  };
  Module.slimeSaved = persist;

  // One driver command line; resolves to its answer (a string of JSON, or '' for a blank or
  // comment line) once whatever it changed in the saved progress is stored.
  Module.slimeDriver = function (line) {
    var answer = Module.ccall('slime_driver', 'string', ['string'], [line]);
    return persist().then(function () { return answer; });
  };

  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') persist();
    });
    window.addEventListener('pagehide', function () { persist(); });
  }
})();
