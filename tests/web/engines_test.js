// The page in the two other browser engines: Debian's Firefox ESR (puppeteer-core over WebDriver BiDi) and
// WebKitGTK (Debian's WebKitWebDriver over plain WebDriver, with the small client below; run under xvfb).
//   node engines_test.js DIST_DIR [firefox|webkit ...]
// In each: the page loads into the lesson, a piece is placed by mouse and one by touch, a reload keeps
// the game, and with the host gone a reload still plays (the service worker). What an engine itself
// cannot do is named on a "fault" line with the engine's own answer, not skipped silently.
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const {spawn} = require('child_process');

const DIST = path.resolve(process.argv[2] || '../../build-web/dist');
const ENGINES = process.argv.slice(3).length ? process.argv.slice(3) : ['firefox', 'webkit'];
const SHOTS = process.env.NUBRA_SHOTS || '';  // screenshots for a person to look at
const PHONE = {width: 390, height: 844};
let VIEW = Object.assign({}, PHONE);
const INGAME = 1;

let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures++;
}
function fault(engine, what, answer) {
  console.log('fault ' + engine + ': ' + what + ' (the engine answers: ' + String(answer).split('\n')[0].slice(0, 200) + ')');
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- The folder served with no-cache, as many hosts do; "down" makes every request fail as offline does.
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json'};
function serve() {
  const state = {down: false};
  const server = http.createServer((req, res) => {
    if (state.down) { req.socket.destroy(); return; }
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(DIST, path.normalize(p));
    if (!file.startsWith(DIST + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
    fs.createReadStream(file).pipe(res);
  });
  server.keepAliveTimeout = 1;
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({server, state})));
}

// ---- Drivers: the same few acts through puppeteer (Firefox) and through plain WebDriver (WebKitGTK).
async function firefoxDriver() {
  const puppeteer = require('puppeteer-core');
  const browser = await puppeteer.launch({
    // Under xvfb (as the test command runs it) with a window: headless Firefox has no WebGL without a GPU.
    browser: 'firefox', executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr', headless: !process.env.DISPLAY,
    protocolTimeout: 120000,
    // Touch events as a phone sends them, and no first-run pages.
    // WebGL in software (no GPU on a test machine).
    extraPrefsFirefox: {'dom.w3c_touch_events.enabled': 1, 'browser.shell.checkDefaultBrowser': false,
                        'webgl.force-enabled': true, 'webgl.disabled': false},
  });
  const page = (await browser.pages())[0] || await browser.newPage();
  await page.setViewport(VIEW);
  return {
    name: 'Firefox ESR ' + (await browser.version()),
    goto: (url) => page.goto(url, {waitUntil: 'domcontentloaded'}),
    reload: () => page.reload({waitUntil: 'domcontentloaded'}),
    evaluate: (src) => page.evaluate('(' + src + ')()'),
    async mouseDrag(x0, y0, x1, y1) {
      await page.mouse.move(x0, y0);
      await page.mouse.down();
      await sleep(80);
      for (let i = 1; i <= 10; i++) { await page.mouse.move(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10); await sleep(25); }
      await sleep(100);
      await page.mouse.up();
    },
    async click(x, y) { await page.mouse.click(x, y); },
    async touchDrag(x0, y0, x1, y1) {
      await page.touchscreen.touchStart(x0, y0);
      await sleep(80);
      for (let i = 1; i <= 10; i++) { await page.touchscreen.touchMove(x0 + (x1 - x0) * i / 10, y0 + (y1 - y0) * i / 10); await sleep(25); }
      await sleep(100);
      await page.touchscreen.touchEnd();
    },
    shot: (file) => page.screenshot({path: file}),
    close: () => browser.close(),
  };
}

function wd(port, method, p, body) {
  return new Promise((resolve, reject) => {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    const r = http.request({host: '127.0.0.1', port, path: p, method,
                            headers: data ? {'Content-Type': 'application/json', 'Content-Length': data.length} : {}}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => {
        let v;
        try { v = JSON.parse(Buffer.concat(parts).toString() || '{}').value; } catch (e) { v = {error: 'unreadable answer'}; }
        if (v && v.error) reject(new Error(v.error + ': ' + (v.message || '')));
        else resolve(v);
      });
    });
    r.on('error', reject);
    r.setTimeout(120000, () => r.destroy(new Error('no answer from the driver')));
    if (data) r.write(data);
    r.end();
  });
}

async function webkitDriver() {
  const port = 20000 + Math.floor(Math.random() * 20000);
  const driver = spawn(process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver', ['--port=' + port], {stdio: 'ignore'});
  let s = null;
  for (let i = 0; i < 50 && !s; i++) {
    await sleep(200);
    s = await wd(port, 'POST', '/session', {capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {
      binary: process.env.WEBKIT_BROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', args: ['--automation']}}}})
      .catch(() => null);
  }
  if (!s) { driver.kill(); throw new Error('WebKitWebDriver gave no session'); }
  const base = '/session/' + s.sessionId;
  const exec = (src, args = []) => wd(port, 'POST', base + '/execute/sync', {script: src, args});
  // The window's frame takes some of its height: the page gets the phone's size.
  let rect = await wd(port, 'POST', base + '/window/rect', {width: VIEW.width, height: VIEW.height});
  const inner = await exec('return [innerWidth, innerHeight];');
  rect = await wd(port, 'POST', base + '/window/rect',
                  {width: VIEW.width + (rect.width - inner[0]), height: VIEW.height + (rect.height - inner[1])});
  const pointer = (type, id, moves) => wd(port, 'POST', base + '/actions', {actions: [{type: 'pointer', id,
    parameters: {pointerType: type}, actions: moves}]});
  const dragMoves = (x0, y0, x1, y1) => {
    const m = [{type: 'pointerMove', x: Math.round(x0), y: Math.round(y0), origin: 'viewport', duration: 0},
               {type: 'pointerDown', button: 0}, {type: 'pause', duration: 80}];
    for (let i = 1; i <= 10; i++)
      m.push({type: 'pointerMove', x: Math.round(x0 + (x1 - x0) * i / 10), y: Math.round(y0 + (y1 - y0) * i / 10),
              origin: 'viewport', duration: 25});
    m.push({type: 'pause', duration: 100}, {type: 'pointerUp', button: 0});
    return m;
  };
  return {
    name: 'WebKitGTK ' + (s.capabilities.browserVersion || ''),
    goto: (url) => wd(port, 'POST', base + '/url', {url}),
    reload: () => wd(port, 'POST', base + '/refresh', {}),
    evaluate: (src) => exec('return (' + src + ')();'),
    mouseDrag: (x0, y0, x1, y1) => pointer('mouse', 'mouse', dragMoves(x0, y0, x1, y1)),
    click: (x, y) => pointer('mouse', 'mouse', [{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
                                                {type: 'pointerDown', button: 0}, {type: 'pause', duration: 100},
                                                {type: 'pointerUp', button: 0}]),
    touchDrag: (x0, y0, x1, y1) => pointer('touch', 'finger', dragMoves(x0, y0, x1, y1)),
    async shot(file) { fs.writeFileSync(file, Buffer.from(await wd(port, 'GET', base + '/screenshot'), 'base64')); },
    async close() {
      await wd(port, 'DELETE', base).catch(() => {});
      driver.kill();
    },
  };
}

// ---- The checks, the same in each engine
const PROBE = 'function () { return window.Module && Module._nubra_probe ? JSON.parse(Module.UTF8ToString(Module._nubra_probe())) : null; }';
async function probe(d) { return d.evaluate(PROBE).catch(() => null); }
async function waitFor(d, what, fn, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const p = await probe(d);
    if (p && fn(p)) return p;
    if (Date.now() > end) { check(false, what, 'last probe ' + JSON.stringify(p)); return p; }
    await sleep(150);
  }
}

// Tries a tray slot's piece at a few heights over the board until the score moves.
async function place(d, drag, liftUnits) {
  const w = VIEW.width, h = VIEW.height, unit = w / 10;
  const before = (await probe(d) || {}).score;
  for (const sx of [0.5, 0.2, 0.8])
    for (const dy of [0, -1, 1, -3, 3]) {
      await drag(w * sx, h * 0.776, w * sx, h * 0.516 + (liftUnits + dy) * unit);
      await sleep(900);
      const q = await probe(d);
      if (q && q.score > before) return q;
    }
  return probe(d);
}

async function runEngine(kind, base, host) {
  let d;
  VIEW = Object.assign({}, PHONE);
  try {
    d = kind === 'firefox' ? await firefoxDriver() : await webkitDriver();
  } catch (e) {
    check(false, kind + ': the browser starts', e && e.message || e);
    return;
  }
  const n = d.name;
  try {
    await d.goto(base);
    // A window may not get as narrow as asked (MiniBrowser's least width): the spots follow the page's size.
    const size = await d.evaluate('function () { return [innerWidth, innerHeight]; }');
    check(size[1] === VIEW.height && size[0] >= VIEW.width && size[0] < VIEW.width * 1.2, n + ': a phone-sized page',
          size.join(' x '));
    VIEW.width = size[0];
    let p = await waitFor(d, n + ': the page loads into the lesson', (q) => q.state === INGAME && q.tutorial === 1);
    if (!(p && p.tutorial === 1)) {
      const text = await d.evaluate('function () { return document.body.innerText; }').catch((e) => String(e));
      check(false, n + ': the page loads into the lesson', 'the page says: ' + String(text).slice(0, 200));
      return;
    }
    check(true, n + ': the page loads into the lesson');
    await sleep(1500);
    if (SHOTS) await d.shot(path.join(SHOTS, kind + '-1-lesson.png'));
    // The lesson's first piece by mouse: it stays where it was taken hold of.
    p = await place(d, d.mouseDrag, 0);
    check(p && p.score > 0, n + ': a mouse drag places a piece', p && 'score ' + p.score);
    await d.click(VIEW.width * 0.83, VIEW.height * 0.96);  // skip the rest of the lesson
    p = await waitFor(d, n + ': a normal game after the lesson', (q) => q.state === INGAME && q.tutorial === 0, 10000);
    await sleep(1500);
    // And by touch: a finger holds the piece 2.2 places above itself.
    let touched = null;
    try {
      await d.evaluate('function () { window.__touches = 0; addEventListener("touchstart", function () { window.__touches++; }, true); }');
      touched = await place(d, d.touchDrag, 2.2);
      const touches = await d.evaluate('function () { return window.__touches; }');
      if (touches === 0 && kind === 'webkit') {
        fault(n, 'a touch pointer reaches the page as mouse events only: this build has no touch events on the desktop',
              "'ontouchstart' in window is " + await d.evaluate("function () { return 'ontouchstart' in window; }"));
      } else {
        check(touches > 0, n + ': the page gets touch events', touches + ' touchstart');
      }
      check(touched && touched.score > ((p && p.score) || 0), n + ': a touch drag places a piece', touched && 'score ' + touched.score);
    } catch (e) {
      if (kind !== 'webkit') throw e;
      fault(n, 'touch input cannot be sent: its WebDriver takes no touch pointer on this platform', e.message);
      touched = await place(d, d.mouseDrag, 0);
      check(touched && touched.score > ((p && p.score) || 0), n + ': a mouse drag places a piece in a normal game', touched && 'score ' + touched.score);
    }
    const score = touched ? touched.score : -1;
    await sleep(800);
    await d.reload();
    p = await waitFor(d, n + ': the game comes back after a reload', (q) => q.state === INGAME);
    check(p && p.score === score && p.tutorial === 0, n + ': a reload keeps the running game', p && 'score ' + p.score + ', was ' + score);
    // Offline: the host is gone, the service worker serves the page.
    const controlled = await d.evaluate('function () { return !!(navigator.serviceWorker && navigator.serviceWorker.controller); }');
    check(controlled, n + ': a service worker controls the page');
    host.down = true;
    await d.reload();
    p = await waitFor(d, n + ': the game starts with the host gone', (q) => q.state === INGAME);
    check(p && p.score === score, n + ': with the host gone a reload still plays the game', p && 'score ' + p.score);
  } catch (e) {
    check(false, n + ': the engine test ran to its end', e && e.stack || e);
  } finally {
    host.down = false;
    await d.close().catch(() => {});
  }
}

(async () => {
  for (const kind of ENGINES) {
    const {server, state} = await serve();
    await runEngine(kind, 'http://127.0.0.1:' + server.address().port + '/', state);
    server.close();
  }
  console.log(failures ? failures + ' engine check(s) failed' : 'all engine checks passed');
  process.exit(failures ? 1 : 0);
})();
