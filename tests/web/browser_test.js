// The page in a real browser: Debian's Chromium driven by puppeteer-core, the build served on 127.0.0.1.
//   node browser_test.js BUILD_DIR SHOT_DIR
// Checks, on a phone-sized touch screen: the loading screen shows, a touch drag places a piece and
// scores, a reload keeps the score and the running game, offline reload still plays, pause and resume,
// a lost WebGL context comes back, damaged or refused storage, pictures of other games decoded by the
// browser, reminders shown by page timers only where allowed, no page errors. Writes screenshots for a
// person to look at and prints the figures (download size, frame rate during auto-play).
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const BUILD = path.resolve(process.argv[2] || 'build-web');
// The folder a host serves (scripts/web-dist.sh), and where it is served: NUBRA_WEB_BASE is the nginx of
// scripts/serve-web.sh in the test command; without it the test serves the folder itself.
const DIST = path.join(BUILD, 'dist');
const SERVED_BASE = process.env.NUBRA_WEB_BASE || '';
const SHOTS = path.resolve(process.argv[3] || path.join(BUILD, 'screenshots'));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const PHONE = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const TABLET = {width: 820, height: 1180, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const TABLET_LANDSCAPE = {width: 1180, height: 820, deviceScaleFactor: 1, isMobile: true, hasTouch: true};

// Game states as the probe reports them.
const INGAME = 1, GAMEOVER = 2, PAUSE = 3, MOREAPP = 5;

let failures = 0;
function check(ok, what, detail) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what + (detail !== undefined ? ' (' + detail + ')' : ''));
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- A static server of the build that records what was asked for.
const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
               '.webmanifest': 'application/manifest+json', '.json': 'application/json'};
// Every answer says Cache-Control: no-cache (as many hosts do) and carries no validator, so nothing the
// browser keeps is used again without asking. record, when given, counts the requests and bytes of each
// file, and its replace map answers a file with other text (a new build's service worker).
function serve(root = BUILD, record = null) {
  const server = http.createServer((req, res) => {
    let p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    if (p.endsWith('/')) p += 'index.html';
    const file = path.join(root, path.normalize(p));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const name = path.relative(root, file);
    const body = record && record.replace[name] !== undefined ? Buffer.from(record.replace[name]) : fs.readFileSync(file);
    if (record) {
      record.requests[name] = (record.requests[name] || 0) + 1;
      record.bytes[name] = (record.bytes[name] || 0) + body.length;
    }
    res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-cache'});
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- The page
// The browser's profile folder, removed when the browser has closed.
const PROFILE = fs.mkdtempSync(path.join(os.tmpdir(), 'nubra-chromium-'));
async function launch() {
  // puppeteer adds --headless itself (headless: true); the rest are asked for here.
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--mute-audio',
                // WebGL without a GPU: Chromium asks for this switch before it draws in software.
                '--enable-unsafe-swiftshader',
                '--user-data-dir=' + PROFILE];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: CHROMIUM, headless: true, args, protocolTimeout: 120000});
}

// Watches a page: page errors, console lines.
function watch(page, name) {
  const w = {errors: [], lines: []};
  page.on('pageerror', (e) => w.errors.push(String(e && e.message || e)));
  page.on('console', (m) => w.lines.push(m.type() + ': ' + m.text()));
  page.on('error', (e) => w.errors.push('crash: ' + e));
  w.name = name;
  return w;
}

async function probe(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._nubra_probe) return null;
    return JSON.parse(Module.UTF8ToString(Module._nubra_probe()));
  });
}

async function waitFor(page, what, fn, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const p = await probe(page).catch(() => null);
    if (p && fn(p)) return p;
    if (Date.now() > end) {
      check(false, what, 'last probe ' + JSON.stringify(p));
      return p;
    }
    await sleep(100);
  }
}

async function shot(page, name) {
  fs.mkdirSync(SHOTS, {recursive: true});
  const file = path.join(SHOTS, name + '.png');
  await page.screenshot({path: file});
  return fs.statSync(file).size;
}

// A finger from (x0, y0) to (x1, y1) in CSS pixels, in small steps over about a third of a second.
async function drag(page, x0, y0, x1, y1) {
  await page.touchscreen.touchStart(x0, y0);
  await sleep(80);
  const steps = 12;
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    await sleep(25);
  }
  await sleep(120);
  await page.touchscreen.touchEnd();
  await sleep(900);  // the cells drop into place and the score counts up
}

async function tap(page, x, y) {
  await page.touchscreen.tap(x, y);
  await sleep(700);
}

// A start may show the cross-promotion pop-up first; its button goes on to the game.
async function intoGame(page, vp, what) {
  const p = await waitFor(page, what, (q) => q.state === INGAME || q.state === MOREAPP, 20000);
  if (!p || p.state !== MOREAPP) return p;
  await sleep(800);
  await tap(page, vp.width * 0.5, vp.height * 0.624);
  return waitFor(page, what + ' (after the pop-up)', (q) => q.state === INGAME, 5000);
}

// Positions on a portrait phone, as fractions of the viewport: the board's centre place, the middle
// tray slot and the pause button; a finger holds a piece 2.2 places above itself, a place being a tenth
// of the width (the board's nine columns and its margin fill the width).
function phoneSpots(vp) {
  const unit = vp.width / 10;
  return {
    tray: {x: vp.width * 0.5, y: vp.height * 0.776},
    centre: {x: vp.width * 0.5, y: vp.height * 0.516 + 2.2 * unit},
    pause: {x: vp.width * 0.895, y: vp.height * 0.05},
  };
}

async function phoneRun(browser, base) {
  const page = await browser.newPage();
  const w = watch(page, 'phone');
  await page.setViewport(PHONE);
  const spots = phoneSpots(PHONE);

  // First visit on a slow line: the loading screen is what the player sees first.
  const cdp = await page.target().createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 {offline: false, latency: 150, downloadThroughput: 400 * 1024, uploadThroughput: 100 * 1024});
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  const loading = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none');
  check(loading, 'the loading screen shows while the game downloads');
  await shot(page, 'phone-01-loading');
  await cdp.send('Network.emulateNetworkConditions', {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1});

  const first = await waitFor(page, 'the tutorial starts', (p) => p.state === INGAME && p.tutorial === 1);
  check(first && first.tutorial === 1, 'a first visit starts with the tutorial');
  if (process.env.NUBRA_DEBUG) console.log(w.lines.join('\n'), w.errors);
  await page.waitForFunction(() => document.documentElement.classList.contains('nubra-running'), {timeout: 10000});
  await sleep(1500);  // the board comes in
  await shot(page, 'phone-02-tutorial');

  // The tutorial's first move: its piece into the glowing gap of the middle column.
  await drag(page, spots.tray.x, spots.tray.y, spots.centre.x, spots.centre.y);
  let p = await waitFor(page, 'the tutorial move scores', (q) => q.score > 0, 5000);
  check(p && p.score > 0, 'a touch drag places the tutorial piece and scores', p && 'score ' + p.score);
  await shot(page, 'phone-03-tutorial-placed');

  // The rest of the lesson is skipped with its button; a normal game follows.
  await tap(page, PHONE.width * 0.83, PHONE.height * 0.96);
  p = await waitFor(page, 'a normal game after the tutorial', (q) => q.state === INGAME && q.tutorial === 0, 10000);
  await sleep(1500);
  await shot(page, 'phone-04-game');
  const before = p ? p.score : -1;
  await drag(page, spots.tray.x, spots.tray.y, spots.centre.x, spots.centre.y);
  p = await waitFor(page, 'the first move of a game scores', (q) => q.score > before, 5000);
  const score = p ? p.score : -1;
  check(score > before && score > 0, 'a touch drag places a piece on the board and scores', 'score ' + score);
  await shot(page, 'phone-05-placed');

  // Pause and back.
  await tap(page, spots.pause.x, spots.pause.y);
  p = await waitFor(page, 'the pause button pauses', (q) => q.state === PAUSE, 5000);
  await sleep(600);
  await shot(page, 'phone-06-pause');
  await page.keyboard.press('Escape');  // the back key closes the pause panel
  p = await waitFor(page, 'back resumes the game', (q) => q.state === INGAME, 5000);
  await sleep(800);

  // A reload keeps the running game and its score.
  await page.reload({waitUntil: 'domcontentloaded'});
  p = await intoGame(page, PHONE, 'the game comes back after a reload');
  check(p && p.score === score && p.tutorial === 0, 'a reload keeps the score and the running game',
        p && 'score ' + p.score + ', was ' + score);
  await sleep(1000);
  await shot(page, 'phone-07-reloaded');

  // Offline: the service worker serves the page, and the game plays on.
  const controlled = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    return !!reg.active;
  });
  check(controlled, 'a service worker is active');
  await page.setOfflineMode(true);
  await page.reload({waitUntil: 'domcontentloaded'});
  p = await intoGame(page, PHONE, 'the game starts offline');
  check(p && p.score === score, 'offline, a reload still has the game', p && 'score ' + p.score);
  await sleep(1500);
  const offlineBefore = p ? p.score : -1;
  // Somewhere on the board a tray piece still fits: each slot's piece, above its slot, at three heights.
  for (const sx of [0.5, 0.2, 0.8]) {
    for (const dy of [0, -3, 3]) {
      await drag(page, PHONE.width * sx, spots.tray.y, PHONE.width * sx, spots.centre.y + dy * PHONE.width / 10);
      const q = await probe(page);
      if (q && q.score > offlineBefore) break;
    }
    const q = await probe(page);
    if (q && q.score > offlineBefore) break;
  }
  p = await probe(page);
  check(p && p.score > offlineBefore, 'offline, a move still scores', p && 'score ' + p.score);
  await shot(page, 'phone-08-offline');
  await page.setOfflineMode(false);

  // A lost WebGL context (phones drop it in the background) comes back with every texture.
  const sizeBefore = await shot(page, 'phone-09-before-context-loss');
  const lost = await page.evaluate(async () => {
    const gl = document.getElementById('canvas').getContext('webgl');
    const ext = gl && gl.getExtension('WEBGL_lose_context');
    if (!ext) return false;
    ext.loseContext();
    await new Promise((r) => setTimeout(r, 400));
    ext.restoreContext();
    await new Promise((r) => setTimeout(r, 1200));
    return true;
  });
  const sizeAfter = await shot(page, 'phone-10-after-context-loss');
  check(lost && w.lines.some((l) => l.includes('textures uploaded again')) && sizeAfter > sizeBefore * 0.6,
        'a lost WebGL context is restored and the picture drawn again', 'screenshot ' + sizeAfter + ' vs ' + sizeBefore + ' bytes');
  p = await probe(page);
  check(p && p.state === INGAME, 'the game runs on after the context came back');

  check(w.errors.length === 0, 'no page errors on the phone', w.errors.join(' | '));
  await page.close();
}

// A damaged saved state: moved aside under another key, defaults, one console line, no blank page.
async function damagedStorage(browser, base) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'damaged');
  await page.setViewport(PHONE);
  await page.goto(base + 'manifest.webmanifest');  // the origin, without the game running yet
  await page.evaluate(() => localStorage.setItem('nubra/prefs.json', '{"best": 12, "timeplay'));
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  const p = await waitFor(page, 'the game starts on damaged storage', (q) => q.state === INGAME, 20000);
  await sleep(500);
  const keys = await page.evaluate(() => Object.keys(localStorage));
  const aside = keys.filter((k) => k.startsWith('nubra/prefs.json.corrupt'));
  const kept = aside.length ? await page.evaluate((k) => localStorage.getItem(k), aside[0]) : '';
  check(p && p.state === INGAME && p.tutorial === 1, 'damaged storage: the game starts from defaults');
  check(aside.length === 1 && kept === '{"best": 12, "timeplay', 'damaged storage: kept under another key', aside.join(','));
  const said = w.lines.filter((l) => l.includes('damaged'));
  check(said.length === 1, 'damaged storage: one console line', said.join(' | '));
  check(w.errors.length === 0, 'damaged storage: no page errors', w.errors.join(' | '));
  await shot(page, 'phone-11-damaged-storage');
  await ctx.close();
}

// Storage that refuses every write (full, or blocked in a private window): the game plays on and says
// so once.
async function refusedStorage(browser, base) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'refused');
  await page.setViewport(PHONE);
  await page.evaluateOnNewDocument(() => {
    Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); };
  });
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  let p = await waitFor(page, 'the game starts with refused storage', (q) => q.state === INGAME, 20000);
  await sleep(1500);
  const spots = phoneSpots(PHONE);
  await drag(page, spots.tray.x, spots.tray.y, spots.centre.x, spots.centre.y);
  p = await probe(page);
  check(p && p.score > 0, 'refused storage: the game plays on', p && 'score ' + p.score);
  await shot(page, 'phone-12-refused-storage');
  const toasts = await page.evaluate(() => window.__nubraToasts || document.querySelectorAll('.nubra-toast').length);
  check(toasts === 1, 'refused storage: the player is told once', toasts + ' notes');
  // The note leaves the pause button free (its circle: a sixteenth of the width around its centre).
  const note = await page.evaluate(() => {
    const t = document.querySelector('.nubra-toast');
    const r = t && t.getBoundingClientRect();
    return r && {left: r.left, right: r.right, top: r.top, bottom: r.bottom};
  });
  const pause = spots.pause, rad = PHONE.width / 16;
  const covers = note && note.right > pause.x - rad && note.left < pause.x + rad && note.bottom > pause.y - rad &&
    note.top < pause.y + rad;
  check(note && !covers, 'refused storage: the note does not cover the pause button', JSON.stringify(note));
  const reaches = await page.evaluate((x, y) => document.elementFromPoint(x, y) === document.getElementById('canvas'),
                                      pause.x, pause.y);
  check(note && reaches, 'refused storage: a tap on the pause button reaches the game while the note shows');
  check(w.errors.length === 0, 'refused storage: no page errors', w.errors.join(' | '));
  await ctx.close();
}

// Tablet sizes, for a person to look at.
async function tablet(browser, base) {
  for (const [vp, name] of [[TABLET, 'tablet-portrait'], [TABLET_LANDSCAPE, 'tablet-landscape']]) {
    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    const w = watch(page, name);
    await page.setViewport(vp);
    await page.goto(base, {waitUntil: 'domcontentloaded'});
    await waitFor(page, name + ': the game starts', (q) => q.state === INGAME, 20000);
    await sleep(2000);
    await shot(page, name);
    // The game fills the window and lays itself out for it (the wide layout on a landscape tablet).
    const r = await page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return [b.left, b.top, b.width, b.height];
    });
    check(r.join() === [0, 0, vp.width, vp.height].join(), name + ': the game fills the window, no side bars', r.join(' '));
    check(w.errors.length === 0, name + ': no page errors', w.errors.join(' | '));
    await ctx.close();
  }
}

// Auto-play in the page: frame rate and the longest frame, printed (at the phone's two pixels per CSS
// pixel, and at one: software WebGL is bound by the pixels it fills); and a game over for the pictures.
async function autoplay(browser, base) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'autoplay');
  for (const dpr of [2, 1]) {
    await page.setViewport(Object.assign({}, PHONE, {deviceScaleFactor: dpr}));
    await page.goto(base + '?autoplay&seed=1', {waitUntil: 'domcontentloaded'});
    await waitFor(page, 'auto-play starts', (q) => q.state === INGAME, 20000);
    await sleep(1000);
    const m = await page.evaluate(() => new Promise((resolve) => {
      const times = [];
      const end = performance.now() + 3000;
      function f(t) {
        times.push(t);
        if (t < end) requestAnimationFrame(f);
        else resolve(times);
      }
      requestAnimationFrame(f);
    }));
    let longest = 0;
    for (let i = 1; i < m.length; i++) longest = Math.max(longest, m[i] - m[i - 1]);
    const fps = (m.length - 1) / ((m[m.length - 1] - m[0]) / 1000);
    console.log('bench: headless Chromium (software WebGL) auto-play at 390x844 x' + dpr + ': ' + fps.toFixed(1) +
                ' fps, longest frame ' + longest.toFixed(1) + ' ms');
  }
  await shot(page, 'phone-13-autoplay');
  await ctx.close();

  // Faster, until a game is over: the game-over screen and its try-again.
  const ctx2 = await browser.createBrowserContext();
  const page2 = await ctx2.newPage();
  const w2 = watch(page2, 'game over');
  await page2.setViewport(PHONE);
  await page2.goto(base + '?autoplay&seed=1&speed=20', {waitUntil: 'domcontentloaded'});
  const over = await waitFor(page2, 'an auto-played game ends', (q) => q.state === GAMEOVER, 60000);
  if (over && over.state === GAMEOVER) {
    await sleep(150);
    await shot(page2, 'phone-14-game-over');
    const again = await waitFor(page2, 'auto-play tries again', (q) => q.state === INGAME, 30000);
    check(again && again.state === INGAME, 'game over, then try again starts a new game');
  }
  check(w.errors.length === 0 && w2.errors.length === 0, 'auto-play: no page errors', w.errors.concat(w2.errors).join(' | '));
  await ctx2.close();
}

// Records every text the page's canvas 2D draws (the game's text lines), for checks of what is on screen.
function recordTexts(page) {
  return page.evaluateOnNewDocument(() => {
    window.__nubraTexts = new Set();
    const fill = CanvasRenderingContext2D.prototype.fillText;
    CanvasRenderingContext2D.prototype.fillText = function (t, ...rest) {
      window.__nubraTexts.add(String(t));
      return fill.call(this, t, ...rest);
    };
  });
}
const drawnTexts = (page) => page.evaluate(() => [...(window.__nubraTexts || [])]);

// Where the full-screen ad's close control is: the card's top-right corner, in the canvas' reference
// frame (1080 x 1920, fitted by width on a phone).
function adCloseSpot(vp) {
  const s = Math.min(vp.width / 1080, vp.height / 1920);
  return {x: vp.width / 2 + 360 * s, y: vp.height / 2 - 470 * s};
}

// Hides the page and shows it again, as a phone does when the player switches apps and comes back.
async function awayAndBack(page) {
  for (const hidden of [true, false]) {
    await page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await sleep(400);
  }
}

// The game's own test ads in the page (?ads=test). A returning player's run (three games played) opens
// with an interstitial
// marked "Test ad"; a tap on its close control does nothing before the control is there, closes it after,
// and the game plays on under the banner. With video ads allowed by a stored configuration, coming back to
// the page shows a video that counts down before it can be closed.
async function ads(browser, base) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'ads');
  await page.setViewport(PHONE);
  await recordTexts(page);
  const close = adCloseSpot(PHONE);
  await page.goto(base + 'manifest.webmanifest');  // the origin, without the game running yet
  await page.evaluate(() => localStorage.setItem('nubra/prefs.json', JSON.stringify({timeplay: 3, is_first_startup_app: 1})));
  await page.goto(base + '?ads=test', {waitUntil: 'domcontentloaded'});
  let p = await waitFor(page, 'ads: a returning run opens with a test interstitial', (q) => q.ad === 1, 20000);
  if (p && p.ad === 1 && !p.adClose) {
    await page.touchscreen.tap(close.x, close.y);
    await sleep(150);
    p = await probe(page);
    check(p && p.ad === 1, 'ads: a tap where the close control will be does nothing before it is there');
  }
  p = await waitFor(page, 'ads: the interstitial can be closed after a second', (q) => q.ad === 1 && q.adClose === 1, 5000);
  await sleep(300);
  await shot(page, 'phone-15-test-interstitial');
  const texts = await drawnTexts(page);
  check(['Test ad', 'Interstitial', 'LEARN MORE'].every((t) => texts.includes(t)), 'ads: the interstitial is drawn, marked "Test ad"',
        texts.filter((t) => /ad|Inter/i.test(t)).join(', '));
  await page.touchscreen.tap(close.x, close.y);
  p = await waitFor(page, 'ads: a tap on the close control closes the interstitial', (q) => q.ad === 0, 5000);
  await sleep(1200);
  await shot(page, 'phone-16-after-interstitial');
  // The banner lifts the board and the tray: somewhere a tray piece fits.
  const before = p ? p.score : 0;
  const unit = PHONE.width / 10, trayY = PHONE.height * 0.743, centreY = PHONE.height * 0.441 + 2.2 * unit;
  search: for (const sx of [0.5, 0.2, 0.8, 0.35, 0.65]) {
    for (const dy of [0, 1, -1, 3]) {
      await drag(page, PHONE.width * sx, trayY, PHONE.width * sx, centreY + dy * unit);
      const q = await probe(page);
      if (q && q.score > before) break search;
    }
  }
  p = await probe(page);
  check(p && p.state === INGAME && p.score > before, 'ads: the game plays on after the ad', p && 'score ' + p.score);
  check(texts.some((t) => t.startsWith('Test ad \u00b7')), 'ads: the test banner is shown');
  check(w.errors.length === 0, 'ads: no page errors', w.errors.join(' | '));
  await ctx.close();

  // Videos: allowed by the configuration a returning player has stored, shown on coming back.
  const vctx = await browser.createBrowserContext();
  const vpage = await vctx.newPage();
  const vw = watch(vpage, 'video ads');
  await vpage.setViewport(PHONE);
  await recordTexts(vpage);
  await vpage.goto(base + 'manifest.webmanifest');
  await vpage.evaluate(() => localStorage.setItem('nubra/prefs.json',
    JSON.stringify({display_video_ads: 'TRUE', unity_video_ratio: 100, admob_intertitial_ratio: 0})));
  await vpage.goto(base + '?ads=test', {waitUntil: 'domcontentloaded'});
  await waitFor(vpage, 'video ads: the game starts', (q) => q.state === INGAME, 20000);
  await sleep(11000);  // the video network starts 8 s into a run, then loads
  let v = null;
  for (let i = 0; i < 3 && !(v && v.ad === 3); i++) {
    await awayAndBack(vpage);
    const end = Date.now() + 3000;
    do { v = await probe(vpage); await sleep(100); } while (!(v && v.ad === 3) && Date.now() < end);
  }
  check(v && v.ad === 3, 'video ads: coming back to the page shows a test video', v && JSON.stringify(v));
  if (v && v.ad === 3) {
    await sleep(1200);
    await shot(vpage, 'phone-17-test-video-countdown');
    v = await probe(vpage);
    check(v && v.countdown > 0 && !v.adClose, 'video ads: a video counts down and cannot be closed yet', v && 'countdown ' + v.countdown);
    await vpage.touchscreen.tap(close.x, close.y);
    await sleep(150);
    check((await probe(vpage)).ad === 3, 'video ads: a tap during the countdown does not close it');
    v = await waitFor(vpage, 'video ads: the countdown ends with a close control', (q) => q.ad === 3 && q.adClose === 1, 8000);
    await sleep(300);
    await shot(vpage, 'phone-18-test-video-done');
    await vpage.touchscreen.tap(close.x, close.y);
    v = await waitFor(vpage, 'video ads: a tap on the close control closes the video', (q) => q.ad === 0, 5000);
    check(v && v.state === INGAME, 'video ads: the game is back after the video');
  }
  check(vw.errors.length === 0, 'video ads: no page errors', vw.errors.join(' | '));
  await vctx.close();
}

// Two tabs of the game: one plays, the other says the game is open elsewhere and does not start. "Play
// here" moves the game over with its progress, and back again; neither tab loses the other's moves.
async function tabs(browser, base) {
  const ctx = await browser.createBrowserContext();
  const one = await ctx.newPage();
  const w1 = watch(one, 'first tab');
  await one.setViewport(PHONE);
  const spots = phoneSpots(PHONE);
  await one.goto(base, {waitUntil: 'domcontentloaded'});
  await waitFor(one, 'tabs: the first tab starts', (q) => q.state === INGAME && q.tutorial === 1, 20000);
  await sleep(1500);
  await drag(one, spots.tray.x, spots.tray.y, spots.centre.x, spots.centre.y);
  await tap(one, PHONE.width * 0.83, PHONE.height * 0.96);  // skip the rest of the lesson
  await waitFor(one, 'tabs: a normal game in the first tab', (q) => q.state === INGAME && q.tutorial === 0, 10000);
  await sleep(1500);
  const move = async (page, what) => {
    const before = (await probe(page)).score;
    search: for (const sx of [0.5, 0.2, 0.8]) {
      for (const dy of [0, -3, 3]) {
        await drag(page, PHONE.width * sx, spots.tray.y, PHONE.width * sx, spots.centre.y + dy * PHONE.width / 10);
        const q = await probe(page);
        if (q && q.score > before) break search;
      }
    }
    const p = await probe(page);
    check(p && p.score > before, what, p && 'score ' + p.score);
    return p ? p.score : -1;
  };
  const first = await move(one, 'tabs: a move in the first tab scores');

  const elsewhere = (page) => page.evaluate(() => {
    const e = document.getElementById('elsewhere');
    return getComputedStyle(e).display !== 'none' ? e.textContent : '';
  });
  const two = await ctx.newPage();
  const w2 = watch(two, 'second tab');
  await two.setViewport(PHONE);
  await two.goto(base, {waitUntil: 'domcontentloaded'});
  await sleep(2500);
  let note = await elsewhere(two);
  check(note.includes('open in another tab') && note.includes('Play here'), 'tabs: a second tab says the game is open in another tab', note);
  check((await probe(two)) === null, 'tabs: the second tab does not start the game');
  await shot(two, 'phone-19-second-tab');
  check((await probe(one)).state === INGAME && !(await elsewhere(one)), 'tabs: the first tab plays on');

  // "Play here" in the second tab: the first saves and steps aside, the second goes on from its move.
  await two.bringToFront();
  await two.tap('#elsewhere button');
  let p = await waitFor(two, 'tabs: the second tab starts after "Play here"', (q) => q.state === INGAME, 20000);
  check(p && p.score === first && p.tutorial === 0, 'tabs: the second tab goes on with the first tab\'s game', p && 'score ' + p.score + ', was ' + first);
  note = await elsewhere(one);
  check(note.includes('playing in another tab'), 'tabs: the first tab says the game went to another tab', note);
  await sleep(1500);
  const second = await move(two, 'tabs: a move in the second tab scores');
  await sleep(600);

  // And back: the first tab reloads into the game the second one left.
  await one.bringToFront();  // a tab in the background draws nothing, not even for a screenshot
  await shot(one, 'phone-20-first-tab-stepped-aside');
  await one.tap('#elsewhere button');
  await one.waitForNavigation({waitUntil: 'domcontentloaded'}).catch(() => {});
  p = await waitFor(one, 'tabs: the first tab plays again after "Play here"', (q) => q.state === INGAME, 20000);
  check(p && p.score === second, 'tabs: the first tab goes on with the second tab\'s move', p && 'score ' + p.score + ', was ' + second);
  note = await elsewhere(two);
  check(note.includes('playing in another tab'), 'tabs: then the second tab steps aside', note);

  // A tab that closes lets a waiting one start by itself.
  const three = await ctx.newPage();
  const w3 = watch(three, 'third tab');
  await three.setViewport(PHONE);
  await three.goto(base, {waitUntil: 'domcontentloaded'});
  await sleep(1500);
  check((await elsewhere(three)).includes('open in another tab'), 'tabs: a third tab waits');
  await one.close();
  p = await waitFor(three, 'tabs: the waiting tab starts once the playing tab is closed', (q) => q.state === INGAME, 20000);
  check(p && p.score === second, 'tabs: it goes on with the closed tab\'s game', p && 'score ' + p.score);

  // Two waiting tabs: "Play here" in the newer one gives the game to that one, not to the tab that has
  // waited longer (the lock's own queue order), and at once rather than after the frozen-tab timeout.
  const four = await ctx.newPage(), five = await ctx.newPage();
  const w4 = watch(four, 'fourth tab'), w5 = watch(five, 'fifth tab');
  for (const t of [four, five]) {
    await t.setViewport(PHONE);
    await t.goto(base, {waitUntil: 'domcontentloaded'});
    await sleep(1200);
  }
  await five.bringToFront();
  const clicked = Date.now();
  await five.tap('#elsewhere button');
  // The game is handed over once the tab starts loading it (the note gives way to the loading screen).
  const took = await five.waitForFunction(() => !document.documentElement.classList.contains('nubra-elsewhere'),
                                          {timeout: 10000, polling: 50}).then(() => Date.now() - clicked, () => -1);
  p = await waitFor(five, 'tabs: the clicked one of two waiting tabs starts', (q) => q.state === INGAME, 20000);
  check(p && p.state === INGAME && took >= 0 && took < 2000, 'tabs: "Play here" hands the game to the tab that was clicked, at once',
        took + ' ms');
  await sleep(500);
  check((await probe(four)) === null && (await elsewhere(four)).includes('open in another tab'),
        'tabs: the other waiting tab waits on');
  check((await elsewhere(three)).includes('playing in another tab'), 'tabs: the playing tab stepped aside');
  check(w1.errors.length + w2.errors.length + w3.errors.length + w4.errors.length + w5.errors.length === 0,
        'tabs: no page errors', w1.errors.concat(w2.errors, w3.errors, w4.errors, w5.errors).join(' | '));
  await ctx.close();
}

// Tap to place with a finger: a tap lifts the tray piece, a tap on a board place shows it there, a second
// tap on that place puts it down.
async function tapToPlace(browser, base) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'tap to place');
  await page.setViewport(PHONE);
  await page.goto(base + 'sw.js');  // the origin, without the game running yet
  await page.evaluate(() => localStorage.setItem('nubra/prefs.json', JSON.stringify({timeplay: 3})));
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  await intoGame(page, PHONE, 'tap to place: a game starts');
  await sleep(1500);
  const spots = phoneSpots(PHONE);
  const place = {x: PHONE.width * 0.5, y: PHONE.height * 0.516};
  let p = null;
  for (const sx of [0.5, 0.2, 0.8]) {
    await tap(page, PHONE.width * sx, spots.tray.y);
    await tap(page, place.x, place.y);
    await tap(page, place.x, place.y);
    await sleep(600);
    p = await probe(page);
    if (p && p.score > 0) break;
    await tap(page, PHONE.width * 0.5, PHONE.height * 0.95);  // beside the board: the piece goes back
  }
  await shot(page, 'phone-21-tap-to-place');
  check(p && p.score > 0, 'tap to place: three taps put a piece on the board', p && 'score ' + p.score);
  check(w.errors.length === 0, 'tap to place: no page errors', w.errors.join(' | '));
  await ctx.close();
}

// ---- Pictures of other games: the demo catalogue (written by the native build) served from a second
// origin on 127.0.0.1, its configuration given to the page by ?config=. The browser decodes the PNG and
// JPEG pictures; coming back to the page offers the pop-up with the big picture at its served size.
function serveCatalogue(dir, asked) {
  const server = http.createServer((req, res) => {
    const p = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, path.normalize(p));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, {'Access-Control-Allow-Origin': '*'});
      res.end();
      return;
    }
    asked.push(p);
    const type = {'.json': 'application/json', '.png': 'image/png', '.jpg': 'image/jpeg'}[path.extname(file)];
    res.writeHead(200, {'Content-Type': type || 'application/octet-stream', 'Access-Control-Allow-Origin': '*'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

async function pictures(browser, base) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'nubra-catalogue-'));
  const asked = [];
  const server = await serveCatalogue(dir, asked);
  const port = server.address().port;
  const native = process.env.NUBRA_NATIVE || path.join(BUILD, '..', 'build', 'nubra');
  const made = require('child_process').spawnSync(native, ['--write-demo-catalogue', dir, '--demo-port', String(port)]);
  check(made.status === 0, 'pictures: the demo catalogue is written', String(made.stderr || made.error || ''));
  // The big slot gets the JPEG entry alone, so that both decoders are used on every run (the small
  // slots are PNG pictures).
  const configFile = path.join(dir, 'config.json');
  if (fs.existsSync(configFile)) {
    const c = JSON.parse(fs.readFileSync(configFile, 'utf8'));
    const big = c.parameters.list_big_ads.defaultValue;
    const list = JSON.parse(big.value);
    list.smart_house_ads = list.smart_house_ads.filter((e) => e.img_link.endsWith('.jpg'));
    big.value = JSON.stringify(list);
    fs.writeFileSync(configFile, JSON.stringify(c));
  }
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'pictures');
  await page.setViewport(PHONE);
  await page.goto(base + 'manifest.webmanifest');  // a returning player, past the tutorial
  await page.evaluate(() => localStorage.setItem('nubra/prefs.json', JSON.stringify({timeplay: 3, is_first_startup_app: 1})));
  // The page fetches a link's configuration from its own origin only (the pictures come from the other):
  // the configuration is put beside the page for this part of the test.
  const pageConfig = path.join(DIST, 'catalogue-config.json');
  fs.copyFileSync(configFile, pageConfig);
  const config = base + 'catalogue-config.json';
  await page.goto(base + '?config=' + encodeURIComponent(config), {waitUntil: 'domcontentloaded'});
  await waitFor(page, 'pictures: the game starts', (q) => q.state === INGAME || q.state === MOREAPP, 20000);
  let p = null;
  for (let i = 0; i < 6 && !(p && p.state === MOREAPP && p.picture); i++) {
    await sleep(1500);
    await awayAndBack(page);
    const end = Date.now() + 3000;
    do { p = await probe(page); await sleep(100); } while (!(p && p.state === MOREAPP && p.picture) && Date.now() < end);
  }
  fs.rmSync(pageConfig, {force: true});
  check(!asked.includes('/config.json'), 'pictures: the configuration is not fetched from the other origin');
  check(asked.some((a) => a.endsWith('.jpg')) && asked.some((a) => a.endsWith('.png')), 'pictures: PNG and JPEG pictures are fetched',
        asked.join(' '));
  check(p && p.state === MOREAPP && p.picture === '760x380', 'pictures: the pop-up shows the big JPEG picture the browser decoded, at its size',
        p && JSON.stringify(p));
  await sleep(800);
  await shot(page, 'phone-23-pictures-pop-up');
  const undecoded = w.lines.filter((l) => l.includes('could not be decoded') || l.includes('no image decoder'));
  check(undecoded.length === 0, 'pictures: every picture decodes in the browser', undecoded.join(' | '));
  check(w.errors.length === 0, 'pictures: no page errors', w.errors.join(' | '));
  // A link to a configuration on another origin (the catalogue's own server) is not even fetched.
  const before = asked.length;
  await page.goto(base + '?config=' + encodeURIComponent('http://127.0.0.1:' + port + '/config.json'), {waitUntil: 'domcontentloaded'});
  await waitFor(page, 'pictures: the game starts again', (q) => q.state === INGAME || q.state === MOREAPP, 20000);
  await sleep(3000);
  check(!asked.slice(before).includes('/config.json'), "pictures: a link to another origin's configuration is not fetched",
        asked.slice(before).join(' '));
  if (process.env.NUBRA_DEBUG) console.log(w.lines.join('\n'));
  await ctx.close();
  server.close();
  fs.rmSync(dir, {recursive: true, force: true});
}

// ---- Reminders in the page: the game schedules its set about ten seconds into a run; each becomes a page
// timer. The test holds the long timers so that it can let one come due at once, and counts what the
// page shows through the browser's notifications and any ask for permission.
function holdReminders(page) {
  return page.evaluateOnNewDocument(() => {
    window.__nubraShown = [];
    window.__nubraAsked = 0;
    const timers = window.__nubraTimers = new Map();
    const set = window.setTimeout, clear = window.clearTimeout;
    window.setTimeout = function (fn, ms, ...rest) {
      const id = set.call(window, fn, ms, ...rest);
      if (ms >= 3600000) timers.set(id, {fn, ms});  // reminders are hours away; the page's other timers are not
      return id;
    };
    window.clearTimeout = function (id) { timers.delete(id); return clear.call(window, id); };
    // The page's clock moves to the soonest timer's due time for that one call only.
    const now = Date.now;
    window.__nubraFireSoonest = () => {
      const live = [...timers.entries()].sort((a, b) => a[1].ms - b[1].ms);
      if (!live.length) return false;
      clear.call(window, live[0][0]);
      timers.delete(live[0][0]);
      const shift = live[0][1].ms + 2000;
      Date.now = () => now.call(Date) + shift;
      try { live[0][1].fn(); } finally { Date.now = now; }
      return true;
    };
    const Real = window.Notification;
    if (!Real) return;
    function Counted(title, options) {
      window.__nubraShown.push({title, body: options && options.body});
      return new Real(title, options);
    }
    Object.defineProperty(Counted, 'permission', {get: () => Real.permission});
    Counted.requestPermission = (...a) => { window.__nubraAsked++; return Real.requestPermission(...a); };
    window.Notification = Counted;
  });
}

async function reminders(browser, base) {
  for (const allowed of [true, false]) {
    const name = allowed ? 'reminders (allowed)' : 'reminders (not allowed)';
    const ctx = await browser.createBrowserContext();
    if (allowed) await ctx.overridePermissions(base, ['notifications']);
    const page = await ctx.newPage();
    const w = watch(page, name);
    await page.setViewport(PHONE);
    await holdReminders(page);
    await page.goto(base + 'manifest.webmanifest');
    await page.evaluate(() => localStorage.setItem('nubra/prefs.json', JSON.stringify({timeplay: 3, is_first_startup_app: 1})));
    await page.goto(base, {waitUntil: 'domcontentloaded'});
    await intoGame(page, PHONE, name + ': the game starts');
    const armed = () => page.evaluate(() => (window.NW && NW.reminders ? Object.keys(NW.reminders).length : 0));
    const end = Date.now() + 25000;  // the game schedules its reminders 10 s into a run
    let n = 0;
    while (Date.now() < end && (n = await armed()) === 0) await sleep(500);
    await sleep(500);
    const p = {reminders: await armed()};
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem('nubra/notifications.json') || '{}'));
    const listed = stored.notifications ? stored.notifications.length : -1;
    check(p && p.reminders > 0 && p.reminders === listed, name + ': one page timer per scheduled reminder',
          p && p.reminders + ' timers, ' + listed + ' in the schedule');
    const fired = await page.evaluate(() => window.__nubraFireSoonest());
    await sleep(300);
    const shown = await page.evaluate(() => window.__nubraShown);
    const asked = await page.evaluate(() => window.__nubraAsked);
    if (allowed) {
      check(fired && shown.length === 1 && shown[0].title && shown[0].body, name + ': the reminder that comes due is shown',
            JSON.stringify(shown));
      const left = await armed();
      check(left === p.reminders - 1, name + ': a shown reminder leaves the others armed', left);
      // The pause panel's reminders switch turns them off: every page timer goes.
      await tap(page, phoneSpots(PHONE).pause.x, phoneSpots(PHONE).pause.y);
      await waitFor(page, name + ': the pause panel opens', (r) => r.state === PAUSE, 5000);
      await sleep(600);
      await tap(page, PHONE.width * 0.221, PHONE.height * 0.283);  // the bell, top left of the panel
      await sleep(400);
      await shot(page, 'phone-22-reminders-off');
      const off = await armed();
      check(off === 0, name + ': turning reminders off clears the page\'s timers', off);
    } else {
      check(fired && shown.length === 0, name + ': nothing is shown without the player\'s permission', JSON.stringify(shown));
    }
    check(asked === 0, name + ': the page never asks for permission on its own', asked + ' asks');
    check(w.errors.length === 0, name + ': no page errors', w.errors.join(' | '));
    await ctx.close();
  }
}

// ---- A still game costs the phone nothing: no animation frames while nothing moves, and the main
// thread about as idle as an empty page's. Input wakes the loop at once.
function countFrames(page) {
  return page.evaluateOnNewDocument(() => {
    window.__nubraFrames = 0;
    const raf = window.requestAnimationFrame;
    window.requestAnimationFrame = function (fn) {
      return raf.call(window, (t) => { window.__nubraFrames++; fn(t); });
    };
  });
}

// Main-thread time (CDP's TaskDuration) over ms, as a share of one core.
async function busyShare(page, ms) {
  const cdp = await page.target().createCDPSession();
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await task(), w0 = Date.now();
  await sleep(ms);
  const t1 = await task(), w1 = Date.now();
  await cdp.detach();
  return (t1 - t0) / ((w1 - w0) / 1000);
}

async function idle(browser, base) {
  const ctx = await browser.createBrowserContext();
  const empty = await ctx.newPage();
  await empty.setViewport(PHONE);
  await empty.setContent('<!doctype html><title>empty</title>');
  await sleep(500);
  const emptyShare = await busyShare(empty, 4000);
  await empty.close();

  const page = await ctx.newPage();
  const w = watch(page, 'idle');
  await page.setViewport(PHONE);
  await countFrames(page);
  await page.goto(base + 'manifest.webmanifest');  // a returning player, past the tutorial
  await page.evaluate(() => localStorage.setItem('nubra/prefs.json', JSON.stringify({timeplay: 3, is_first_startup_app: 1})));
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  await intoGame(page, PHONE, 'idle: a game starts');
  await sleep(12000);  // the board comes in; the run's first timers (services start 8-10 s in) run out
  const frames = () => page.evaluate(() => window.__nubraFrames);
  const f0 = await frames();
  const share = await busyShare(page, 4000);
  const still = (await frames()) - f0;
  console.log('bench: idle main thread, still game at 390x844: ' + (share * 100).toFixed(2) + ' % of a core, empty page ' +
              (emptyShare * 100).toFixed(2) + ' % (' + still + ' animation frames in 4 s)');
  check(still === 0, 'idle: a still game asks for no animation frames', still + ' frames in 4 s');
  // Twice the empty page, with a floor of 0.2 % of a core for the noise of an almost idle renderer.
  check(share <= Math.max(2 * emptyShare, 0.002), 'idle: a still game keeps the main thread about as idle as an empty page',
        (share * 100).toFixed(2) + ' % vs ' + (emptyShare * 100).toFixed(2) + ' %');

  // A finger wakes it: a piece is picked up and put back, frames run while it moves.
  const spots = phoneSpots(PHONE);
  const f1 = await frames();
  await page.touchscreen.touchStart(spots.tray.x, spots.tray.y);
  await sleep(150);
  await page.touchscreen.touchMove(spots.tray.x, spots.tray.y - 60);
  await sleep(150);
  const moving = (await frames()) - f1;
  await page.touchscreen.touchEnd();
  check(moving > 3, 'idle: a touch wakes the frame loop', moving + ' frames in 0.3 s');
  // A resize too: the picture is drawn again at the new size.
  await sleep(2500);
  const f2 = await frames();
  await page.setViewport(Object.assign({}, PHONE, {height: 760}));
  await sleep(300);
  check((await frames()) - f2 > 0, 'idle: a resize wakes the frame loop');
  check(w.errors.length === 0, 'idle: no page errors', w.errors.join(' | '));
  await ctx.close();
}

// ---- A first visit downloads each file once, although the host says no-cache: the service worker
// keeps the copies the page loaded. A new build (a changed service worker) is still fetched for the next
// visit.
let firstVisitFiles = [];
async function firstVisit(browser) {
  const record = {requests: {}, bytes: {}, replace: {}};
  const server = await serve(DIST, record);
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'first visit');
  await page.setViewport(PHONE);
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  await waitFor(page, 'first visit: the tutorial starts', (q) => q.state === INGAME, 20000);
  const cached = await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    const c = await caches.open((await caches.keys()).find((k) => k.startsWith('nubra-')));
    return {active: !!reg.active, files: (await c.keys()).length};
  });
  await sleep(500);
  const twice = Object.keys(record.requests).filter((f) => f !== 'sw.js' && record.requests[f] > 1);
  const total = Object.values(record.bytes).reduce((a, b) => a + b, 0);
  console.log('bench: first visit, host sending no-cache, no compression: ' + (total / 1024).toFixed(1) + ' KB in ' +
              Object.values(record.requests).reduce((a, b) => a + b, 0) + ' requests (' +
              Object.keys(record.bytes).sort().map((f) => f + ' ' + (record.bytes[f] / 1024).toFixed(1)).join(', ') + ')');
  check(cached.active && cached.files >= 4, 'first visit: the service worker keeps the game for offline play', JSON.stringify(cached));
  const wasm = Object.keys(record.requests).find((f) => f.endsWith('.wasm'));
  check(wasm && twice.length === 0 && record.requests[wasm] === 1, 'first visit: each file is downloaded once',
        JSON.stringify(record.requests));
  firstVisitFiles = Object.keys(record.requests).sort();

  // A new build: its service worker differs; the next visit finds it and it fetches the game again.
  const sw = fs.readFileSync(path.join(DIST, 'sw.js'), 'utf8');
  record.replace['sw.js'] = sw.replace(/const VERSION = '[^']*'/, "const VERSION = 'next-build'");
  const wasmBefore = record.requests[wasm];
  await page.reload({waitUntil: 'domcontentloaded'});
  const updated = await page.waitForFunction(async () => {
    const keys = await caches.keys();
    return keys.includes('nubra-next-build') && (await (await caches.open('nubra-next-build')).keys()).length >= 4;
  }, {timeout: 20000, polling: 200}).then(() => true, () => false);
  check(updated && record.requests[wasm] === wasmBefore + 1, 'first visit: a new build is fetched for the next visit',
        JSON.stringify(record.requests));
  check(w.errors.length === 0, 'first visit: no page errors', w.errors.join(' | '));
  await ctx.close();
  server.close();
}

// ---- The deployable folder and its host: only what the page loads, the game's large files under
// hashed names with a year's cache life, the page and its worker revalidated, each text and wasm file
// stored compressed beside it and sent as such, no build path inside any file, nothing hidden served.
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, {headers}, (res) => {
      const parts = [];
      res.on('data', (d) => parts.push(d));
      res.on('end', () => resolve({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    }).on('error', reject);
  });
}

async function deploy(base) {
  const files = fs.readdirSync(DIST).sort();
  const allowed = /^(index\.html|sw\.js|manifest\.webmanifest|privacy\.html|icon-(192|512|maskable-512)\.png|screenshot-(narrow|wide)\.png|nubra\.[0-9a-f]{16}\.(js|wasm))(\.br|\.gz)?$/;
  const stray = files.filter((f) => !allowed.test(f) || fs.statSync(path.join(DIST, f)).isDirectory());
  check(stray.length === 0, 'deploy: the folder holds only what the page loads', stray.join(' '));
  const plain = files.filter((f) => /\.(html|js|wasm|webmanifest)$/.test(f));
  const uncompressed = plain.filter((f) => !files.includes(f + '.br') || !files.includes(f + '.gz'));
  check(uncompressed.length === 0, 'deploy: every text and wasm file has .br and .gz beside it', uncompressed.join(' '));
  const root = path.resolve(BUILD, '..');
  const withPath = files.filter((f) => !/\.(br|gz|png)$/.test(f) && fs.readFileSync(path.join(DIST, f)).includes(root));
  check(withPath.length === 0, 'deploy: no build path inside any file', withPath.join(' '));
  // The manifest: an id, a maskable icon and screenshots, each file there at the size it says.
  const m = JSON.parse(fs.readFileSync(path.join(DIST, 'manifest.webmanifest'), 'utf8'));
  const pngSize = (f) => {
    const b = fs.readFileSync(path.join(DIST, f));
    return b.readUInt32BE(16) + 'x' + b.readUInt32BE(20);
  };
  const listed = (m.icons || []).concat(m.screenshots || []);
  const wrong = listed.filter((i) => !files.includes(i.src) || pngSize(i.src) !== i.sizes).map((i) => i.src);
  check(m.id && (m.icons || []).some((i) => i.purpose === 'maskable') && (m.screenshots || []).length >= 2 &&
        ['narrow', 'wide'].every((f) => m.screenshots.some((x) => x.form_factor === f)) && wrong.length === 0,
        'deploy: the manifest has an id, a maskable icon and narrow and wide screenshots, at their sizes', wrong.join(' '));
  const js = files.find((f) => /^nubra\.[0-9a-f]{16}\.js$/.test(f)), wasm = files.find((f) => /^nubra\.[0-9a-f]{16}\.wasm$/.test(f));
  if (!base) return;
  const year = /max-age=31536000/, again = /no-cache/;
  const cases = [
    // path, Accept-Encoding, Content-Type, Content-Encoding, Cache-Control
    ['', 'br, gzip', /^text\/html/, 'br', again],
    ['sw.js', 'gzip', /javascript/, 'gzip', again],
    ['manifest.webmanifest', 'br', /^application\/manifest\+json/, 'br', again],
    [js, 'br, gzip', /javascript/, 'br', year],
    [wasm, 'gzip', /^application\/wasm$/, 'gzip', year],
    [wasm, '', /^application\/wasm$/, undefined, year],
    ['icon-maskable-512.png', 'br', /^image\/png$/, undefined, again],
  ];
  for (const [p, enc, type, encoding, cache] of cases) {
    const r = await get(base + p, enc ? {'Accept-Encoding': enc} : {});
    const plainSize = fs.statSync(path.join(DIST, p || 'index.html')).size;
    const bodyOk = encoding ? r.body.length === fs.statSync(path.join(DIST, (p || 'index.html') + (encoding === 'br' ? '.br' : '.gz'))).size
                            : r.body.length === plainSize;
    check(r.status === 200 && type.test(r.headers['content-type'] || '') && r.headers['content-encoding'] === encoding &&
          cache.test(r.headers['cache-control'] || '') && bodyOk,
          'deploy: /' + p + (enc ? ' (' + enc + ')' : '') + ' is sent as stored, with its type and cache life',
          [r.status, r.headers['content-type'], r.headers['content-encoding'], r.headers['cache-control'], r.body.length].join(', '));
  }
  for (const p of ['CMakeCache.txt', 'nubra.js', '.hidden', 'dist/']) {
    const r = await get(base + p, {});
    check(r.status === 404 || r.status === 403, 'deploy: /' + p + ' is not served', r.status);
  }
}

// ---- The screen's wake lock, held only while the player plays: let go after two minutes without input
// and taken again by the next touch. The browser's lock is replaced by one that counts, and the
// two-minute timer is fired by the test instead of waited for. The audio is suspended while the page is
// hidden.
function fakeWakeLock(page) {
  return page.evaluateOnNewDocument(() => {
    const w = window.__nubraWake = {held: 0, requests: 0, idleTimers: []};
    Object.defineProperty(navigator, 'wakeLock', {configurable: true, value: {
      request() {
        w.requests++;
        w.held++;
        const s = new EventTarget();
        let gone = false;
        s.release = () => {
          if (!gone) { gone = true; w.held--; s.dispatchEvent(new Event('release')); }
          return Promise.resolve();
        };
        return Promise.resolve(s);
      },
    }});
    const set = window.setTimeout, clear = window.clearTimeout;
    window.setTimeout = function (fn, ms, ...rest) {
      const id = set.call(window, fn, ms, ...rest);
      if (ms === 120000) w.idleTimers.push({id, fn});
      return id;
    };
    window.clearTimeout = function (id) {
      w.idleTimers = w.idleTimers.filter((t) => t.id !== id);
      return clear.call(window, id);
    };
    window.__nubraTwoMinutesPass = () => {
      const t = w.idleTimers.pop();
      if (!t) return false;
      clear.call(window, t.id);
      t.fn();
      return true;
    };
  });
}

async function wakeLock(browser, base) {
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'wake lock');
  await page.setViewport(PHONE);
  await fakeWakeLock(page);
  await page.goto(base + 'manifest.webmanifest');
  await page.evaluate(() => localStorage.setItem('nubra/prefs.json', JSON.stringify({timeplay: 3, is_first_startup_app: 1})));
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  await intoGame(page, PHONE, 'wake lock: a game starts');
  await sleep(1000);
  const spots = phoneSpots(PHONE);
  await tap(page, spots.tray.x, spots.tray.y);  // a touch: the player is there (and the audio starts)
  const wake = () => page.evaluate(() => ({held: window.__nubraWake.held, requests: window.__nubraWake.requests}));
  let l = await wake();
  check(l.held === 1, 'wake lock: held while the player plays', JSON.stringify(l));
  const fired = await page.evaluate(() => window.__nubraTwoMinutesPass());
  await sleep(200);
  l = await wake();
  check(fired && l.held === 0, 'wake lock: let go after two minutes without input', JSON.stringify(l));
  await tap(page, spots.tray.x, spots.tray.y);
  l = await wake();
  check(l.held === 1 && l.requests === 2, 'wake lock: taken again on the next touch', JSON.stringify(l));

  // The audio context runs after the touch, is suspended while hidden and runs again on return.
  const audio = () => page.evaluate(() => (window.NW && NW.audio ? NW.audio.state : 'none'));
  const states = [await audio()];
  for (const hidden of [true, false]) {
    await page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await sleep(400);
    states.push(await audio());
  }
  check(states.join(',') === 'running,suspended,running', 'audio: suspended while the page is hidden, resumed on return',
        states.join(','));
  check(w.errors.length === 0, 'wake lock: no page errors', w.errors.join(' | '));
  await ctx.close();
}

// ---- Addresses the game refuses, and browsers it cannot run in: the player is told what to do, never
// left on the loading screen.
async function refusals(browser, base) {
  for (const query of ['?ads=bogus', '?autoplay&speed=0']) {
    const ctx = await browser.createBrowserContext();
    const page = await ctx.newPage();
    const w = watch(page, query);
    await page.setViewport(PHONE);
    await page.goto(base + query, {waitUntil: 'domcontentloaded'});
    const said = await page.waitForFunction(() => {
      const m = document.getElementById('message');
      return getComputedStyle(m).display !== 'none' && getComputedStyle(document.getElementById('loading')).display === 'none' &&
        m.textContent;
    }, {timeout: 20000}).then((h) => h.jsonValue(), () => '');
    check(said.includes('did not start') && said.includes('Play without them'), query + ': the player is told, not left on "Loading…"', said);
    check(w.lines.some((l) => /^(error|warn(ing)?): nubra: /.test(l)), query + ': the reason is on the console', w.lines.join(' | '));
    await page.click('#message button');
    const p = await waitFor(page, query + ': "Play without them" starts the game', (q) => q.state === INGAME, 20000);
    check(p && p.state === INGAME && (await page.evaluate(() => location.search)) === '', query + ': the game plays without them');
    check(w.errors.length === 0, query + ': no page errors', w.errors.join(' | '));
    await ctx.close();
  }

  // A browser without WebAssembly's exception handling (older phones).
  const ctx = await browser.createBrowserContext();
  const page = await ctx.newPage();
  const w = watch(page, 'old browser');
  await page.setViewport(PHONE);
  const asked = [];
  page.on('request', (r) => asked.push(new URL(r.url()).pathname));
  await page.evaluateOnNewDocument(() => {
    const validate = WebAssembly.validate;
    // The probe is the only module the page validates; real ones are compiled, never validated.
    WebAssembly.validate = (bytes) => (bytes.length < 64 ? false : validate(bytes));
  });
  await page.goto(base, {waitUntil: 'domcontentloaded'});
  await sleep(1500);
  const text = await page.evaluate(() => getComputedStyle(document.getElementById('message')).display !== 'none' &&
    document.getElementById('message').textContent);
  check(typeof text === 'string' && text.includes('too old') && text.includes('Update'), 'old browser: told to update it, in words that help', text);
  check(!asked.some((a) => a.endsWith('.js') || a.endsWith('.wasm')), 'old browser: the game is not downloaded', asked.join(' '));
  await shot(page, 'phone-24-old-browser');
  check(w.errors.length === 0, 'old browser: no page errors', w.errors.join(' | '));
  await ctx.close();
}

// What a first visit loaded, as the host sends it: the stored .br beside each text and wasm file.
function downloadSize() {
  let total = 0;
  const parts = [];
  for (const f of firstVisitFiles) {
    const br = path.join(DIST, f + '.br');
    const b = fs.existsSync(br) ? fs.statSync(br).size : fs.statSync(path.join(DIST, f)).size;
    total += b;
    parts.push(f.replace(/\.[0-9a-f]{16}\./, '.') + ' ' + (b / 1024).toFixed(1));
  }
  console.log('bench: download, brotli, everything the page loads: ' + (total / 1024).toFixed(1) +
              ' KB (at most 400, goal 250): ' + parts.join(', '));
}

// NUBRA_WEB_ONLY=ads,tabs runs only those parts (while working on one of them).
const ONLY = (process.env.NUBRA_WEB_ONLY || '').split(',').filter(Boolean);
const wanted = (name) => ONLY.length === 0 || ONLY.includes(name);

(async () => {
  const server = await serve(DIST);
  const base = SERVED_BASE || 'http://127.0.0.1:' + server.address().port + '/';
  console.log('the page is served from ' + (SERVED_BASE ? 'nginx (web/deploy/nubra.conf) at ' + base : 'the test\'s own server'));
  const browser = await launch();
  try {
    if (wanted('deploy')) await deploy(SERVED_BASE);
    if (wanted('first')) {
      await firstVisit(browser);
      downloadSize();
    }
    if (wanted('phone')) await phoneRun(browser, base);
    if (wanted('storage')) {
      await damagedStorage(browser, base);
      await refusedStorage(browser, base);
    }
    if (wanted('ads')) await ads(browser, base);
    if (wanted('tabs')) await tabs(browser, base);
    if (wanted('reminders')) await reminders(browser, base);
    if (wanted('tap')) await tapToPlace(browser, base);
    if (wanted('idle')) await idle(browser, base);
    if (wanted('wake')) await wakeLock(browser, base);
    if (wanted('refusals')) await refusals(browser, base);
    if (wanted('pictures')) await pictures(browser, base);
    if (wanted('tablet')) await tablet(browser, base);
    if (wanted('autoplay')) await autoplay(browser, base);
  } catch (e) {
    check(false, 'the browser test ran to its end', e && e.stack || e);
  } finally {
    await browser.close().catch(() => {});
    server.close();
    fs.rmSync(PROFILE, {recursive: true, force: true});
  }
  console.log('screenshots in ' + SHOTS);
  console.log(failures ? failures + ' browser check(s) failed' : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
})();
