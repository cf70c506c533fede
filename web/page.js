// The page around the game: one tab at a time, WebGL 2 or a clear message, a loading bar over
// the game's data, "Tap to play" (which also lets the sound start), full screen, and the data
// folder kept in IndexedDB (read back before the game starts, written back after each change
// the game commits and whenever the page is hidden or left).
'use strict';

(function () {
  // A phone at 3x draws at 2x: a third fewer pixels to fill, and still sharp.
  const MAX_PIXEL_RATIO = 2;
  const DATA_FOLDER = '/data';
  // Changes the game commits in a burst are written back together.
  const SYNC_DELAY_MS = 250;

  const cover = document.getElementById('cover');
  const status = document.getElementById('status');
  const progress = document.getElementById('progress');
  const progressBar = document.getElementById('progress-bar');
  const play = document.getElementById('play');
  const fullscreen = document.getElementById('fullscreen');
  const canvas = document.getElementById('canvas');

  function say(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  function stop(text) {
    progress.hidden = true;
    play.hidden = true;
    say(text);
    cover.classList.remove('gone');
  }

  // The game's links (promotions, the shop) open in a new tab that cannot reach back into
  // this one.
  const openWindow = window.open.bind(window);
  window.open = (address) => openWindow(address, '_blank', 'noopener,noreferrer');

  const nativeRatio = window.devicePixelRatio || 1;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: () => Math.min(nativeRatio, MAX_PIXEL_RATIO),
  });

  // Two tabs would each keep a copy of the data folder and write it back over the other's: the
  // second one is turned away. Web Locks where the page is a secure context (localhost, https);
  // elsewhere (a phone on the local network) a broadcast asks whether a tab already plays.
  function holdTheOnlyTab() {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        navigator.locks.request('inkfire-data', { ifAvailable: true }, (lock) => {
          resolve(!!lock);
          return lock ? new Promise(() => {}) : undefined;  // held while the page lives
        });
      });
    }
    if (!window.BroadcastChannel) {
      return Promise.resolve(true);
    }
    const channel = new BroadcastChannel('inkfire-data');
    return new Promise((resolve) => {
      let answered = false;
      channel.onmessage = (event) => {
        if (event.data === 'here') {
          answered = true;
        }
      };
      channel.postMessage('who');
      setTimeout(() => {
        if (answered) {
          channel.close();
          resolve(false);
          return;
        }
        channel.onmessage = (event) => {
          if (event.data === 'who') {
            channel.postMessage('here');
          }
        };
        resolve(true);
      }, 300);
    });
  }

  function hasWebGl2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }

  // Writing the data folder back: one write at a time, and another after it when the game
  // changed something meanwhile. A failed write is one line; the game goes on.
  let syncing = false;
  let again = false;
  let timer = 0;
  function writeBack() {
    timer = 0;
    if (!window.Module || !Module.FS) {
      return;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    Module.FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.warn('inkfire: the saved data could not be written to the browser\'s storage (' +
                     error + '); the game goes on');
      }
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  function writeBackSoon() {
    if (!timer) {
      timer = setTimeout(writeBack, SYNC_DELAY_MS);
    }
  }

  function start() {
    play.hidden = true;
    cover.classList.add('gone');
    fullscreen.hidden = !document.fullscreenEnabled;
    canvas.focus();
    const args = ['--data-dir', DATA_FOLDER].concat(new URLSearchParams(location.search).getAll('arg'));
    Module.callMain(args);
  }

  function load() {
    progress.hidden = false;
    say('Loading…');
    window.Module = {
      canvas: canvas,
      print: (line) => console.log(line),
      // The game's log; its errors are its own lines, not the page's.
      printErr: (line) => console.warn(line),
      setStatus: (text) => {
        const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
        if (m) {
          progressBar.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
        }
      },
      preRun: [() => {
        Module.ENV.SDL_VIDEODRIVER = 'emscripten';
        Module.FS.mkdir(DATA_FOLDER);
        Module.FS.mount(Module.IDBFS, {}, DATA_FOLDER);
        Module.addRunDependency('data-folder');
        Module.FS.syncfs(true, (error) => {
          if (error) {
            console.warn('inkfire: the saved data could not be read from the browser\'s storage (' +
                         error + '); starting afresh');
          }
          Module.removeRunDependency('data-folder');
        });
      }],
      onRuntimeInitialized: () => {
        progressBar.style.width = '100%';
        progress.hidden = true;
        say('');
        play.hidden = false;
        play.focus();
      },
      onAbort: (what) => stop('The game stopped: ' + what + '. Reload the page to play again.'),
      inkfireDataChanged: writeBackSoon,
      inkfireEnded: () => {
        writeBack();
        fullscreen.hidden = true;
        stop('The game has ended. Reload the page to play again.');
      },
    };
    const script = document.createElement('script');
    script.src = 'inkfire.js';
    script.onerror = () => stop('The game could not be loaded. Check the connection and reload.');
    document.body.appendChild(script);
  }

  play.addEventListener('click', start);
  fullscreen.addEventListener('click', () => {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    }
    canvas.focus();
  });
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      writeBack();
    }
  });
  window.addEventListener('pagehide', writeBack);

  if (!hasWebGl2()) {
    stop('Inkfire needs WebGL 2, which this browser or its graphics settings do not offer. ' +
         'Try a current Chrome, Firefox or Safari, with hardware acceleration on.');
    return;
  }
  holdTheOnlyTab().then((only) => {
    if (only) {
      load();
    } else {
      stop('Inkfire is already open in another tab. Play there, or close it and reload this page.');
    }
  });
})();
