// What the site's program adds to the page half (web_page.js): its style
// sheet and its start within its own script, and the service worker that
// keeps the site.
//
// The style sheet (bitmora.css, as the build writes it into bitmoraStyle)
// comes in the script and is set in the page first: the page waits for one
// file, not two, before its dialog stands.
(function () {
  var style = document.createElement('style');
  style.id = 'bitmora-style';
  style.textContent = bitmoraStyle;
  document.head.appendChild(style);
})();

// The dialog's first picture stands in the page's HTML (drawn there by the
// build: tools/prerender.mjs), and the program starts within this script,
// before the page is first drawn, and takes that picture as its dialog.
//
// The WebAssembly module is in the script (SINGLE_FILE) and is compiled on
// the page's thread, at once, without waiting for another task; a browser
// that refuses that (a RangeError for the size) instantiates it in the
// background instead. wasmBinaryFile (the module as a data: URL) and
// getBinary are Emscripten's.
Module['instantiateWasm'] = function (imports, receive) {
  var base64 = wasmBinaryFile.slice(wasmBinaryFile.indexOf(',') + 1);
  var bytes = Uint8Array.fromBase64 ? Uint8Array.fromBase64(base64) : getBinary(wasmBinaryFile);
  try {
    var instance = new WebAssembly.Instance(new WebAssembly.Module(bytes), imports);
    receive(instance);
    return instance.exports;
  } catch (error) {
    if (!(error instanceof RangeError)) throw error;
  }
  WebAssembly.instantiate(bytes, imports).then(function (result) { receive(result.instance); });
  return {};
};

// main returns to the runtime as soon as the program's loop first waits for
// the page (Asyncify unwinds it), and the runtime then ends main as exit()
// does, by throwing, which costs about a millisecond of every start. While
// the program only waits there is nothing to end; an exit from running code
// (the program's own end, a fatal stop) still throws, to leave it.
// Asyncify.currData is Emscripten's: the unwound stack of a waiting program.
Module['quit'] = function (status, toThrow) {
  if (!Asyncify.currData) throw toThrow;
};

// Once Bitmora has ended, the page offers to start it again: a new load.
// (The page's policy runs no script in its markup.)
addEventListener('click', function (event) {
  if (event.target.closest && event.target.closest('#bitmora-ended button')) location.reload();
});

// Kept for use without a network where the browser can (https, localhost);
// a load of the page also has the browser look for a changed worker.
if ((location.protocol === 'https:' || location.protocol === 'http:') && 'serviceWorker' in navigator) {
  addEventListener('load', function () { navigator.serviceWorker.register('service_worker.js').catch(function () {}); });
}
