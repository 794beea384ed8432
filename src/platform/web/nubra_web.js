// The page side of the web backend (an emscripten JS library): WebGL drawing, canvas-2D text lines,
// Web Audio, the browser's storage, and the page's services (addresses, wake lock, back gesture).
//   Drawing · Text · Audio · Storage · Page services
// Every entry point is called from WebBackend/WebAudioDevice/WebStorage; none throws into the wasm side.

mergeInto(LibraryManager.library, {
  $NW: {
    gl: null, prog: null, vbo: null, ibo: null, white: null, uScreen: null, uGrey: null,
    textures: {},      // id -> WebGLTexture
    generation: 0,     // bumped when a lost context comes back: every texture is gone
    lost: false,
    indexQuads: 0,
    textCanvas: null, textCtx: null,
    fontStack: '"DejaVu Sans", Verdana, Geneva, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif',
    audio: null, master: null, clips: {}, clipCount: 0, channels: {},
    storagePrefix: 'nubra/', storageWarned: false,
    wakeWanted: false, wakeLock: null,
    backs: 0, historyArmed: false,

    canvas: function() { return Module['canvas'] || document.getElementById('canvas'); },

    // The game's frame loop stands still while nothing changes; what the page hears of wakes it.
    wake: function() { if (Module['_nubra_wake']) Module['_nubra_wake'](); },

    setupGl: function() {
      var gl = NW.gl;
      var vs = 'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aCol; uniform vec2 uScreen;' +
               'varying vec2 vUv; varying vec4 vCol;' +
               'void main() { gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);' +
               ' vUv = aUv; vCol = aCol; }';
      // The grey-out mixes toward the luminance by uGrey (0: the colours, 1: all grey).
      var fs = 'precision mediump float; varying vec2 vUv; varying vec4 vCol; uniform sampler2D uTex; uniform float uGrey;' +
               'void main() { vec4 c = texture2D(uTex, vUv) * vCol; float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));' +
               ' gl_FragColor = vec4(mix(c.rgb, vec3(l), uGrey), c.a); }';
      function shader(type, src) {
        var s = gl.createShader(type);
        gl.shaderSource(s, src);
        gl.compileShader(s);
        return s;
      }
      var p = gl.createProgram();
      gl.attachShader(p, shader(gl.VERTEX_SHADER, vs));
      gl.attachShader(p, shader(gl.FRAGMENT_SHADER, fs));
      gl.bindAttribLocation(p, 0, 'aPos');
      gl.bindAttribLocation(p, 1, 'aUv');
      gl.bindAttribLocation(p, 2, 'aCol');
      gl.linkProgram(p);
      if (!gl.getProgramParameter(p, gl.LINK_STATUS)) return false;
      gl.useProgram(p);
      NW.prog = p;
      NW.uScreen = gl.getUniformLocation(p, 'uScreen');
      NW.uGrey = gl.getUniformLocation(p, 'uGrey');
      gl.uniform1i(gl.getUniformLocation(p, 'uTex'), 0);
      NW.vbo = gl.createBuffer();
      NW.ibo = gl.createBuffer();
      NW.indexQuads = 0;
      gl.bindBuffer(gl.ARRAY_BUFFER, NW.vbo);
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, NW.ibo);
      gl.enableVertexAttribArray(0);
      gl.enableVertexAttribArray(1);
      gl.enableVertexAttribArray(2);
      gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
      gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
      gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
      gl.enable(gl.BLEND);
      gl.blendFuncSeparate(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA, gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.disable(gl.DEPTH_TEST);
      gl.disable(gl.CULL_FACE);
      NW.white = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, NW.white);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array([255, 255, 255, 255]));
      NW.textures = {};
      return true;
    },

    // Index buffer for n quads (two triangles each), grown on demand.
    ensureIndices: function(n) {
      if (n <= NW.indexQuads) return;
      var gl = NW.gl, q = Math.max(n, 1024);
      var idx = new Uint16Array(q * 6);
      for (var i = 0; i < q; i++) {
        var v = i * 4, o = i * 6;
        idx[o] = v; idx[o + 1] = v + 1; idx[o + 2] = v + 2; idx[o + 3] = v; idx[o + 4] = v + 2; idx[o + 5] = v + 3;
      }
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, idx, gl.STATIC_DRAW);
      NW.indexQuads = q;
    },

    upload: function(id, w, h, pixels, smooth) {
      var gl = NW.gl;
      var t = NW.textures[id];
      if (!t) { t = gl.createTexture(); NW.textures[id] = t; }
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      if (pixels instanceof Uint8Array) gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      else gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      var f = smooth ? gl.LINEAR : gl.NEAREST;
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    },

    font: function(px, bold) { return (bold ? 'bold ' : '') + px + 'px ' + NW.fontStack; },

    toast: function(text) {
      if (typeof document === 'undefined') return;
      var d = document.createElement('div');
      d.className = 'nubra-toast';
      d.setAttribute('role', 'status');
      d.textContent = text;
      d.addEventListener('click', function() { d.remove(); });  // a tap sends it away early
      document.body.appendChild(d);
      setTimeout(function() { d.remove(); }, 9000);
    },

    // The screen stays on while a game is played, not while it only lies open: after two minutes
    // without a touch, click or key the lock goes, and the next one takes it again.
    wakeIdleMs: 120000, wakeActive: true, wakeTimer: 0, wakeArmedAt: -1e9,
    wantsWake: function() { return NW.wakeWanted && NW.wakeActive; },

    requestWake: function() {
      if (!NW.wantsWake() || NW.wakeLock || typeof navigator === 'undefined' || !navigator.wakeLock) return;
      if (document.visibilityState !== 'visible') return;
      NW.wakeLock = 'pending';
      navigator.wakeLock.request('screen').then(function(lock) {
        NW.wakeLock = lock;
        lock.addEventListener('release', function() { if (NW.wakeLock === lock) NW.wakeLock = null; });
        if (!NW.wantsWake()) NW.releaseWake();
      }, function() { NW.wakeLock = null; });  // refused (battery saver, no permission): play on
    },

    releaseWake: function() {
      if (!NW.wakeLock || NW.wakeLock === 'pending') return;  // a pending one lets go when it comes
      var l = NW.wakeLock;
      NW.wakeLock = null;
      l.release().catch(function() {});
    },

    // The player did something: the idle countdown starts again (at most once a second, so that a
    // moving pointer costs no timer per event).
    playerActive: function() {
      var now = performance.now();
      NW.wakeActive = true;
      if (now - NW.wakeArmedAt >= 1000) {
        NW.wakeArmedAt = now;
        clearTimeout(NW.wakeTimer);
        NW.wakeTimer = setTimeout(function() {
          NW.wakeActive = false;
          NW.releaseWake();
        }, NW.wakeIdleMs);
      }
      NW.requestWake();
    },
  },

  // ---- Drawing
  // 1: a WebGL context; 0: none (the page shows why).
  nubra_gl_init__deps: ['$NW'],
  nubra_gl_init: function() {
    try {
      var canvas = NW.canvas();
      var attrs = {alpha: false, antialias: false, depth: false, stencil: false, premultipliedAlpha: false,
                   preserveDrawingBuffer: false, powerPreference: 'low-power'};
      var gl = canvas.getContext('webgl', attrs) || canvas.getContext('experimental-webgl', attrs);
      if (!gl) {
        if (typeof Module['onNoWebGL'] === 'function') Module['onNoWebGL']();
        return 0;
      }
      NW.gl = gl;
      // Phones drop the context in the background; on return it is rebuilt and every texture uploaded again.
      canvas.addEventListener('webglcontextlost', function(e) { e.preventDefault(); NW.lost = true; }, false);
      canvas.addEventListener('webglcontextrestored', function() {
        NW.lost = false;
        if (NW.setupGl()) NW.generation++;
        NW.wake();
      }, false);
      return NW.setupGl() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  nubra_gl_generation__deps: ['$NW'],
  nubra_gl_generation: function() { return NW.generation; },

  nubra_gl_texture__deps: ['$NW'],
  nubra_gl_texture: function(id, w, h, ptr, smooth) {
    if (!NW.gl || NW.lost) return;
    NW.upload(id, w, h, HEAPU8.subarray(ptr, ptr + w * h * 4), smooth);
  },

  nubra_gl_free__deps: ['$NW'],
  nubra_gl_free: function(id) {
    var t = NW.textures[id];
    if (t && NW.gl && !NW.lost) NW.gl.deleteTexture(t);
    delete NW.textures[id];
  },

  // The canvas backing store follows its CSS size x devicePixelRatio; out: width, height (pixels),
  // CSS width, CSS height, CSS left, CSS top (doubles).
  nubra_canvas_fit__deps: ['$NW'],
  nubra_canvas_fit: function(out) {
    var c = NW.canvas();
    var r = c.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var cw = Math.max(1, r.width), ch = Math.max(1, r.height);
    // A very dense screen gets at most about 3 backing pixels per CSS pixel: more costs fill rate only.
    var s = Math.min(dpr, 3);
    var w = Math.max(1, Math.round(cw * s)), h = Math.max(1, Math.round(ch * s));
    if (c.width !== w) c.width = w;
    if (c.height !== h) c.height = h;
    HEAPF64[out >> 3] = w;
    HEAPF64[(out >> 3) + 1] = h;
    HEAPF64[(out >> 3) + 2] = cw;
    HEAPF64[(out >> 3) + 3] = ch;
    HEAPF64[(out >> 3) + 4] = r.left;
    HEAPF64[(out >> 3) + 5] = r.top;
  },

  // Draws quads (20-byte vertices, four per quad) in batches of {texture id (0 = white), grey, first
  // quad, quad count}.
  nubra_gl_draw__deps: ['$NW'],
  nubra_gl_draw: function(w, h, r, g, b, verts, quads, batches, nbatches) {
    var gl = NW.gl;
    if (!gl || NW.lost) return;
    gl.viewport(0, 0, w, h);
    gl.clearColor(r, g, b, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    if (quads <= 0) return;
    gl.uniform2f(NW.uScreen, w, h);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(verts, verts + quads * 80), gl.STREAM_DRAW);
    NW.ensureIndices(Math.min(quads, 16384));
    var lastTex = -1, lastGrey = -1;
    for (var i = 0; i < nbatches; i++) {
      var o = (batches >> 2) + i * 4;
      var id = HEAP32[o], grey = HEAPF32[o + 1], first = HEAP32[o + 2], n = HEAP32[o + 3];
      if (id !== lastTex) {
        gl.bindTexture(gl.TEXTURE_2D, (id && NW.textures[id]) || NW.white);
        lastTex = id;
      }
      if (grey !== lastGrey) { gl.uniform1f(NW.uGrey, grey); lastGrey = grey; }
      // 16-bit indices reach 16384 quads: a longer run is drawn with a moved attribute base.
      while (n > 0) {
        var k = Math.min(n, 16384);
        if (first >= 16384 || first + k > 16384) {
          var base = first * 80;
          gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, base);
          gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, base + 8);
          gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, base + 16);
          gl.drawElements(gl.TRIANGLES, k * 6, gl.UNSIGNED_SHORT, 0);
          gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 20, 0);
          gl.vertexAttribPointer(1, 2, gl.FLOAT, false, 20, 8);
          gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, 20, 16);
        } else {
          gl.drawElements(gl.TRIANGLES, k * 6, gl.UNSIGNED_SHORT, first * 12);
        }
        first += k;
        n -= k;
      }
    }
  },

  // ---- Text
  // Renders one line white on transparent into texture id with the page's fonts; out: width, height.
  // The height is the line's advance (1.17 em, close to the desktop font's line skip).
  nubra_text_line__deps: ['$NW'],
  nubra_text_line: function(id, textPtr, px, bold, out) {
    var text = UTF8ToString(textPtr);
    if (!NW.textCanvas) {
      NW.textCanvas = document.createElement('canvas');
      NW.textCtx = NW.textCanvas.getContext('2d');
    }
    var ctx = NW.textCtx, font = NW.font(px, bold);
    ctx.font = font;
    var m = ctx.measureText(text);
    var lineH = Math.ceil(px * 1.17);
    var w = Math.max(1, Math.ceil(m.width) + 2), h = Math.max(1, lineH);
    if (NW.textCanvas.width !== w || NW.textCanvas.height !== h) {
      NW.textCanvas.width = w;
      NW.textCanvas.height = h;
    } else {
      ctx.clearRect(0, 0, w, h);
    }
    ctx.font = font;  // a resized canvas forgets its state
    ctx.fillStyle = '#fff';
    ctx.textBaseline = 'alphabetic';
    var asc = m.fontBoundingBoxAscent, desc = m.fontBoundingBoxDescent;
    if (!(asc > 0)) { asc = px * 0.93; desc = px * 0.24; }
    ctx.fillText(text, 1, (h - (asc + desc)) / 2 + asc);
    HEAP32[out >> 2] = w;
    HEAP32[(out >> 2) + 1] = h;
    if (NW.gl && !NW.lost) NW.upload(id, w, h, NW.textCanvas, true);
    return 1;
  },

  // ---- Audio
  // The context is made on the first touch, click or key (browsers start it only then); plays asked
  // before that are dropped but still count as playing for their length.
  nubra_audio_init__deps: ['$NW'],
  nubra_audio_init: function() {
    if (typeof window === 'undefined') return;
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) return;
    function start() {
      try {
        if (!NW.audio) {
          NW.audio = new AC();
          NW.master = NW.audio.createGain();
          NW.master.gain.value = NW.masterVolume === undefined ? 1 : NW.masterVolume;
          NW.master.connect(NW.audio.destination);
        }
        if (NW.audio.state !== 'running') NW.audio.resume().catch(function() {});
      } catch (e) {}
    }
    ['touchend', 'mousedown', 'keydown'].forEach(function(ev) { window.addEventListener(ev, start, true); });
    // Nothing sounds from a hidden page: the context is suspended (the device's audio can sleep) and
    // resumed when the page is back.
    document.addEventListener('visibilitychange', function() {
      var ctx = NW.audio;
      if (!ctx) return;
      try {
        if (document.hidden) {
          if (ctx.state === 'running') { NW.audioSuspended = true; ctx.suspend().catch(function() {}); }
        } else if (NW.audioSuspended) {
          NW.audioSuspended = false;
          ctx.resume().catch(function() {});
        }
      } catch (e) {}
    });
  },

  nubra_audio_clip__deps: ['$NW'],
  nubra_audio_clip: function(ptr, n, rate) {
    var id = ++NW.clipCount;
    NW.clips[id] = {data: HEAPF32.slice(ptr >> 2, (ptr >> 2) + n), rate: rate, buffer: null};
    return id;
  },

  nubra_audio_play__deps: ['$NW'],
  nubra_audio_play: function(channel, clip, volume, loop) {
    var c = NW.clips[clip];
    if (!c) return;
    var ch = NW.channels[channel];
    if (ch && ch.source) { try { ch.source.stop(); } catch (e) {} }
    var now = performance.now() / 1000;
    ch = NW.channels[channel] = {source: null, ends: loop ? Infinity : now + c.data.length / c.rate};
    var ctx = NW.audio;
    if (!ctx || ctx.state !== 'running' || !c.data.length) return;
    try {
      if (!c.buffer) {
        c.buffer = ctx.createBuffer(1, c.data.length, c.rate);
        c.buffer.getChannelData(0).set(c.data);
      }
      var src = ctx.createBufferSource();
      src.buffer = c.buffer;
      src.loop = !!loop;
      var gain = ctx.createGain();
      gain.gain.value = volume;
      src.connect(gain);
      gain.connect(NW.master);
      src.start();
      ch.source = src;
    } catch (e) {}
  },

  nubra_audio_stop__deps: ['$NW'],
  nubra_audio_stop: function(channel) {
    var ch = NW.channels[channel];
    if (!ch) return;
    if (ch.source) { try { ch.source.stop(); } catch (e) {} }
    delete NW.channels[channel];
  },

  nubra_audio_playing__deps: ['$NW'],
  nubra_audio_playing: function(channel) {
    var ch = NW.channels[channel];
    return ch && ch.ends > performance.now() / 1000 ? 1 : 0;
  },

  nubra_audio_master__deps: ['$NW'],
  nubra_audio_master: function(v) {
    NW.masterVolume = v;
    if (NW.master) NW.master.gain.value = v;
  },

  // ---- Storage: the data folder mirrored in localStorage, one key per file ("nubra/<file>"), the
  // bytes as a string of char codes 0..255 (written synchronously, so a closed tab keeps the last frame).
  // Puts the stored files into dir; returns how many, or -1 when the storage cannot be read.
  nubra_storage_restore__deps: ['$NW', '$FS'],
  nubra_storage_restore: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    try {
      FS.mkdirTree(dir);
    } catch (e) {}
    var ls;
    try {
      ls = window.localStorage;
      if (!ls) return -1;
    } catch (e) {
      return -1;
    }
    var n = 0;
    try {
      for (var i = 0; i < ls.length; i++) {
        var key = ls.key(i);
        if (!key || key.indexOf(NW.storagePrefix) !== 0) continue;
        var name = key.substring(NW.storagePrefix.length);
        if (!name || name.indexOf('/') >= 0 || name === '.' || name === '..') continue;  // one folder, plain names
        var s = ls.getItem(key) || '';
        var bytes = new Uint8Array(s.length);
        for (var j = 0; j < s.length; j++) bytes[j] = s.charCodeAt(j) & 255;
        FS.writeFile(dir + '/' + name, bytes);
        n++;
      }
    } catch (e) {
      return -1;
    }
    return n;
  },

  // 0: stored; 1: refused (full, denied or no storage).
  nubra_storage_put__deps: ['$NW'],
  nubra_storage_put: function(namePtr, data, len) {
    var name = UTF8ToString(namePtr);
    try {
      var parts = [], CH = 8192;
      for (var i = 0; i < len; i += CH)
        parts.push(String.fromCharCode.apply(null, HEAPU8.subarray(data + i, data + Math.min(len, i + CH))));
      window.localStorage.setItem(NW.storagePrefix + name, parts.join(''));
      return 0;
    } catch (e) {
      return 1;
    }
  },

  nubra_storage_remove__deps: ['$NW'],
  nubra_storage_remove: function(namePtr) {
    try {
      window.localStorage.removeItem(NW.storagePrefix + UTF8ToString(namePtr));
    } catch (e) {}
  },

  // Tells the player, once per visit, that progress is not being kept; asks the browser to keep the
  // storage otherwise.
  nubra_storage_refused__deps: ['$NW'],
  nubra_storage_refused: function() {
    if (NW.storageWarned) return;
    NW.storageWarned = true;
    NW.toast('This browser is not keeping your progress (its storage is full or blocked). You can play on.');
  },

  // ---- Web requests (fetch), looked at by the client's Poll() once per frame
  nubra_http_available: function() { return typeof fetch === 'function' && typeof AbortController === 'function' ? 1 : 0; },

  // Error codes as HttpResponse::Error: 0 none, 3 network, 4 timeout, 7 too large, 9 status.
  nubra_http_start__deps: ['$NW'],
  nubra_http_start: function(id, methodPtr, urlPtr, bodyPtr, bodyLen, headersPtr, timeoutMs, maxBytes) {
    var t = NW.http || (NW.http = {});
    var job = t[id] = {done: false, status: 0, error: 0, body: null, reason: ''};
    var finish = function(error, reason, status, body) {
      if (job.done) return;
      job.done = true;
      job.error = error;
      job.reason = reason;
      job.status = status || 0;
      job.body = body || new Uint8Array(0);
      NW.wake();
    };
    try {
      var method = UTF8ToString(methodPtr);
      var init = {method: method, headers: {}, redirect: 'follow', credentials: 'omit', cache: 'no-store'};
      UTF8ToString(headersPtr).split('\n').forEach(function(h) {
        var i = h.indexOf(':');
        if (i > 0) init.headers[h.substring(0, i).trim()] = h.substring(i + 1).trim();
      });
      if (method === 'POST') init.body = HEAPU8.slice(bodyPtr, bodyPtr + bodyLen);
      var abort = new AbortController();
      init.signal = abort.signal;
      var timer = setTimeout(function() { abort.abort(); finish(4, 'no answer within ' + timeoutMs + ' ms'); }, timeoutMs);
      fetch(UTF8ToString(urlPtr), init).then(function(res) {
        var reader = res.body && res.body.getReader();
        var parts = [], got = 0;
        function read() {
          if (!reader) return Promise.resolve();
          return reader.read().then(function(r) {
            if (r.done) return;
            got += r.value.length;
            if (got > maxBytes) {
              abort.abort();
              finish(7, 'answer longer than ' + maxBytes + ' bytes', res.status);
              return;
            }
            parts.push(r.value);
            return read();
          });
        }
        return read().then(function() {
          clearTimeout(timer);
          var body = new Uint8Array(got), o = 0;
          parts.forEach(function(p) { body.set(p, o); o += p.length; });
          if (res.status < 200 || res.status > 299) finish(9, 'HTTP status ' + res.status, res.status, body);
          else finish(0, '', res.status, body);
        });
      }).catch(function(e) {
        clearTimeout(timer);
        finish(3, 'network: ' + (e && e.message || e));
      });
    } catch (e) {
      finish(3, 'network: ' + (e && e.message || e));
    }
  },

  nubra_http_state__deps: ['$NW'],
  nubra_http_state: function(id, out) {
    var job = NW.http && NW.http[id];
    if (!job) {
      HEAP32[out >> 2] = 0; HEAP32[(out >> 2) + 1] = 3; HEAP32[(out >> 2) + 2] = 0;
      return 0;
    }
    if (!job.done) return -1;
    job.reasonBytes = new TextEncoder().encode(job.reason);
    HEAP32[out >> 2] = job.status;
    HEAP32[(out >> 2) + 1] = job.error;
    HEAP32[(out >> 2) + 2] = job.reasonBytes.length;
    return job.body.length;
  },

  nubra_http_take__deps: ['$NW'],
  nubra_http_take: function(id, bodyPtr, reasonPtr, reasonMax) {
    var job = NW.http && NW.http[id];
    if (!job) return;
    if (job.body.length) HEAPU8.set(job.body, bodyPtr);
    if (reasonMax > 0) HEAPU8.set(job.reasonBytes.subarray(0, reasonMax), reasonPtr);
    delete NW.http[id];
  },

  // ---- Reminders: page timers, shown as the browser's notifications only where the player allowed
  // them; a closed page shows nothing (its schedule stays in storage for the next visit).
  nubra_reminder_add__deps: ['$NW'],
  nubra_reminder_add: function(id, fireMs, titlePtr, textPtr, repeatMs) {
    if (typeof window === 'undefined' || typeof Notification === 'undefined') return;
    var t = NW.reminders || (NW.reminders = {});
    var r = {title: UTF8ToString(titlePtr), body: UTF8ToString(textPtr), at: fireMs, every: repeatMs, timer: 0};
    if (t[id]) clearTimeout(t[id].timer);
    t[id] = r;
    function arm() {
      // Timers hold at most about 24 days; a later one is armed again when that wait ends.
      var wait = Math.min(Math.max(0, r.at - Date.now()), 2147483000);
      r.timer = setTimeout(function () {
        if (Date.now() + 1000 < r.at) return arm();
        if (Notification.permission === 'granted') {
          var options = {body: r.body, icon: 'icon-192.png', tag: 'nubra-' + id};
          try {
            new Notification(r.title, options);
          } catch (e) {
            // Phones' browsers show notifications only through the service worker.
            if (navigator.serviceWorker) navigator.serviceWorker.getRegistration().then(function (reg) {
              if (reg) return reg.showNotification(r.title, options);
            }).catch(function () {});
          }
        }
        if (r.every > 0) { r.at += r.every * Math.max(1, Math.ceil((Date.now() - r.at) / r.every)); arm(); }
        else delete t[id];
      }, wait);
    }
    arm();
  },

  nubra_reminders_clear__deps: ['$NW'],
  nubra_reminders_clear: function() {
    var t = NW.reminders || {};
    for (var id in t) clearTimeout(t[id].timer);
    NW.reminders = {};
  },

  // ---- Pictures: downloaded bytes decoded by the browser into RGBA (row 0 on top), unpremultiplied and
  // without colour management, so the pixels are the file's own. The answer goes to
  // _nubra_image_decoded(id, w, h, errLen) and is taken with nubra_image_take.
  nubra_image_decode__deps: ['$NW'],
  nubra_image_decode: function(id, ptr, len) {
    var jobs = NW.images || (NW.images = {});
    var bytes = HEAPU8.slice(ptr, ptr + len);
    function answer(pixels, w, h, reason) {
      var job = jobs[id] = {pixels: pixels, reason: new TextEncoder().encode(reason || '')};
      Module['_nubra_image_decoded'](id, pixels ? w : 0, pixels ? h : 0, job.reason.length);
      NW.wake();
    }
    function fail(e) { answer(null, 0, 0, String(e && e.message || e || 'the browser could not decode it')); }
    try {
      if (typeof createImageBitmap !== 'function') { fail('this browser decodes no pictures'); return; }
      createImageBitmap(new Blob([bytes]), {premultiplyAlpha: 'none', colorSpaceConversion: 'none'}).then(function(bmp) {
        try {
          var w = bmp.width, h = bmp.height, canvas;
          if (typeof OffscreenCanvas === 'function') canvas = new OffscreenCanvas(w, h);
          else { canvas = document.createElement('canvas'); canvas.width = w; canvas.height = h; }
          var ctx = canvas.getContext('2d');
          ctx.drawImage(bmp, 0, 0);
          if (bmp.close) bmp.close();
          answer(new Uint8Array(ctx.getImageData(0, 0, w, h).data.buffer), w, h, '');
        } catch (e) {
          fail(e);
        }
      }, fail);
    } catch (e) {
      fail(e);
    }
  },

  nubra_image_take__deps: ['$NW'],
  nubra_image_take: function(id, out, len) {
    var job = NW.images && NW.images[id];
    if (!job) return;
    delete NW.images[id];
    var src = job.pixels || job.reason;
    if (out && len > 0) HEAPU8.set(src.subarray(0, Math.min(len, src.length)), out);
  },

  // ---- Page services
  nubra_open_url: function(urlPtr) {
    try {
      var w = window.open(UTF8ToString(urlPtr), '_blank', 'noopener,noreferrer');
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // A short text to pass on: the share sheet where the browser has one (phones), else the clipboard.
  // Both answer later; a refusal (the player closed the sheet) is no error of the game's.
  nubra_share_text: function(textPtr) {
    var text = UTF8ToString(textPtr);
    try {
      if (navigator.share) {
        navigator.share({text: text}).catch(function() {});
        return 1;
      }
      if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function() {});
        return 1;
      }
    } catch (e) {}
    return 0;
  },

  nubra_keep_awake__deps: ['$NW'],
  nubra_keep_awake: function(on) {
    NW.wakeWanted = !!on;
    if (on) {
      if (!NW.wakeListener) {
        NW.wakeListener = true;
        document.addEventListener('visibilitychange', NW.requestWake);  // the lock ends with the page's visibility
        ['pointerdown', 'pointermove', 'touchstart', 'keydown', 'wheel'].forEach(function(ev) {
          window.addEventListener(ev, NW.playerActive, {capture: true, passive: true});
        });
        NW.playerActive();  // the game just started: the countdown runs from here
      }
      NW.requestWake();
    } else {
      NW.releaseWake();
    }
  },

  // The browser's back gesture reaches the game as its back key: one extra history entry is kept, and
  // each pop puts it back.
  nubra_history_arm__deps: ['$NW'],
  nubra_history_arm: function() {
    if (NW.historyArmed) return;
    NW.historyArmed = true;
    try {
      history.pushState({nubra: 1}, '');
      window.addEventListener('popstate', function() {
        NW.backs++;
        history.pushState({nubra: 1}, '');
        NW.wake();
      });
    } catch (e) {}
  },

  // Two steps back: past the entry kept for the back gesture, to the page before the game.
  nubra_leave_page__deps: ['$NW'],
  nubra_leave_page: function() {
    try {
      if (history.length > 2) history.go(-2);
    } catch (e) {}
  },

  nubra_history_backs__deps: ['$NW'],
  nubra_history_backs: function() {
    var n = NW.backs;
    NW.backs = 0;
    return n;
  },

  // The game refused its command line (made from the page's address): the page tells the player.
  nubra_page_refused: function(whyPtr) {
    if (typeof document === 'undefined') return;
    var why = UTF8ToString(whyPtr);
    if (typeof Module['onRefused'] === 'function') Module['onRefused'](why);
  },

  // The page's own loading indicator gives way to the game's first frame.
  nubra_page_ready: function() {
    if (typeof document === 'undefined') return;
    document.documentElement.classList.add('nubra-running');
    if (typeof Module['onFirstFrame'] === 'function') Module['onFirstFrame']();
  },
});
