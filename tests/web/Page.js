// What the web test and the web benchmark share: a static server for build/web, Debian's Chromium
// through puppeteer-core (headless, SwiftShader WebGL, a phone's viewport with touch), a small PNG
// reader for the page's screenshots, and where things land on the screen, from the content the game
// reads (as tests/render does for the desktop) and by colour.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");
const puppeteer = require("puppeteer-core");

const kChromium = process.env.PAIRDROP_CHROMIUM || "/usr/bin/chromium";
const kTypes = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                 ".data": "application/octet-stream" };

// Serves `dir` on a free port of 127.0.0.1; resolves to { url, close, served } (served: bytes by path).
function Serve(dir) {
  const served = {};
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.join(dir, name === "/" ? "index.html" : name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    const body = fs.readFileSync(file);
    served[path.basename(file)] = body.length;
    res.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                         "Cache-Control": "no-store" });
    res.end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, served, close: () => server.close() })));
}

async function Launch() {
  return puppeteer.launch({
    executablePath: kChromium,
    headless: "new",
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-sandbox",
           "--autoplay-policy=no-user-gesture-required", "--mute-audio"],
  });
}

// A phone: 390x844 CSS pixels, touch, the given device pixel ratio. Console lines go to `log`.
async function PhonePage(context, ratio, log) {
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: ratio, isMobile: true, hasTouch: true });
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  return page;
}

// 8-bit RGB/RGBA PNG (Chromium's screenshots) to { w, h, at(x, y) -> [r, g, b] }.
function ReadPng(buffer) {
  let at = 8, w = 0, h = 0, channels = 0;
  const idat = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const data = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error("only 8-bit non-interlaced PNGs are read");
      channels = { 2: 3, 6: 4 }[data[9]];
      if (!channels) throw new Error("only RGB and RGBA PNGs are read");
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * channels;
  const pixels = Buffer.alloc(h * stride);
  for (let y = 0; y < h; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let p = line[x];
      if (filter === 1) p += a;
      else if (filter === 2) p += b;
      else if (filter === 3) p += (a + b) >> 1;
      else if (filter === 4) {
        const q = a + b - c, pa = Math.abs(q - a), pb = Math.abs(q - b), pc = Math.abs(q - c);
        p += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = p & 255;
    }
  }
  return { w, h, buffer, at: (x, y) => {
    const i = y * stride + x * channels;
    return [pixels[i], pixels[i + 1], pixels[i + 2]];
  } };
}

// The share of a box's pixels { x0, y0, x1, y1 } (image pixels, y down) that satisfy `kind`.
function Fraction(png, box, kind) {
  const x0 = Math.max(0, Math.floor(box.x0)), x1 = Math.min(png.w, Math.ceil(box.x1));
  const y0 = Math.max(0, Math.floor(box.y0)), y1 = Math.min(png.h, Math.ceil(box.y1));
  let hits = 0, total = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x, ++total) if (kind(...png.at(x, y))) ++hits;
  return total ? hits / total : 0;
}

// Colour kinds, as the desktop render tests name them.
const Kinds = {
  white: (r, g, b) => r > 245 && g > 245 && b > 245,
  orange: (r, g, b) => r > 200 && g > 80 && g < 190 && b < 90,  // the Play button
  floor: (r, g, b) => r > 190 && g > 170 && r > b + 12,          // the box's cream floor
  red: (r, g, b) => r > 150 && g < 90 && b < 90,                 // the apple
  yellow: (r, g, b) => r > 200 && g > 160 && b < 90,             // the rubber duck
  pit: (r, g, b) => r < 90 && g < 90 && b < 130 && b >= r,        // the hole's dark bottom
};

function ReadContent(root, name) {
  return JSON.parse(fs.readFileSync(path.join(root, "content", name), "utf8"));
}

// Where the UI lands on a w x h screen (CSS pixels here): the canvases are scaled from the 1080-wide
// reference. (The box is found by its colours: the camera frames it to the screen's shape.)
class Layout {
  constructor(root, w, h) {
    this.w = w;
    this.h = h;
    this.scale = w / 1080;
    this.ui = ReadContent(root, "ui/Layout.json");
    this.results = ReadContent(root, "ui/Results.json");
  }
  Centred([x, y], [sw, sh]) {
    const cx = this.w / 2 + x * this.scale, cy = this.h / 2 - y * this.scale;
    return { x0: cx - sw * this.scale / 2, y0: cy - sh * this.scale / 2,
             x1: cx + sw * this.scale / 2, y1: cy + sh * this.scale / 2 };
  }
  PlayButton() {
    return this.Centred([0, this.ui.lobby.playBtnY], this.ui.lobby.playBtnSize);
  }
  CompletePanel() {
    const p = this.results.levelComplete.panel;
    return this.Centred([0, p.y], p.size);
  }
  // The timer's pill under the safe area's top, centred.
  Timer() {
    const t = this.ui.timer;
    const [sw, sh] = t.size.map((v) => v * this.scale);
    const top = (this.ui.safeTop + t.topOffset) * this.scale;
    return { x0: this.w / 2 - sw / 2, y0: top, x1: this.w / 2 + sw / 2, y1: top + sh };
  }
  HomeButton() {
    const c = this.results.levelComplete;
    return this.Centred([0, c.panel.y + c.lobbyBtn.y], c.lobbyBtn.size);
  }
}

// The centres of the pixels of `kind` (image pixels) in the left and the right half of their spread:
// where a pair of one colour lies. null when fewer than `least` pixels have the colour.
function PairOf(png, kind, least = 200, step = 2) {
  const points = [];
  for (let y = 0; y < png.h; y += step)
    for (let x = 0; x < png.w; x += step) if (kind(...png.at(x, y))) points.push([x, y]);
  if (points.length < least) return null;
  const mid = points.reduce((sum, p) => sum + p[0], 0) / points.length;
  const centre = (list) => [list.reduce((s, p) => s + p[0], 0) / list.length,
                            list.reduce((s, p) => s + p[1], 0) / list.length];
  const left = points.filter((p) => p[0] < mid), right = points.filter((p) => p[0] >= mid);
  return left.length && right.length ? [centre(left), centre(right)] : null;
}

// The centre of the pixels of `kind` (image pixels), or null when fewer than `least`.
function CentreOf(png, kind, least = 200, step = 2) {
  let n = 0, sx = 0, sy = 0;
  for (let y = 0; y < png.h; y += step)
    for (let x = 0; x < png.w; x += step)
      if (kind(...png.at(x, y))) { ++n; sx += x; sy += y; }
  return n >= least ? [sx / n, sy / n] : null;
}

function Around([x, y], half) {
  return { x0: x - half, y0: y - half, x1: x + half, y1: y + half };
}

function Scaled(box, s) {
  return { x0: box.x0 * s, y0: box.y0 * s, x1: box.x1 * s, y1: box.y1 * s };
}

const Sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Screenshots every `pauseMs` until `test(png)` holds or `seconds` pass; the last picture.
async function WaitForPicture(page, seconds, test, pauseMs = 250) {
  const end = Date.now() + seconds * 1000;
  let png = null;
  do {
    png = ReadPng(await page.screenshot({ type: "png" }));
    if (test(png)) return { ok: true, png };
    if (pauseMs > 0) await Sleep(pauseMs);
  } while (Date.now() < end);
  return { ok: false, png };
}

// The game's own account of the screen (`?testhooks=1`: window.pairdropTestState, CSS pixels) read
// every 100 ms until `test(state)` holds, or null after `seconds`. With `still`, it must also hold on
// two reads in a row with no free item moved by more than a pixel between them (the box at rest).
async function WaitForState(page, seconds, test, still = false) {
  const end = Date.now() + seconds * 1000;
  let before = null;
  do {
    const state = await page.evaluate(() => (window.pairdropTestState ? window.pairdropTestState() : null));
    const ok = state !== null && test(state);
    if (ok && !still) return state;
    if (ok && before && state.items.length === before.items.length &&
        state.items.every((item, i) => !item.free || !item.at || !before.items[i].at ||
          Math.hypot(item.at[0] - before.items[i].at[0], item.at[1] - before.items[i].at[1]) <= 1)) {
      return state;
    }
    before = ok ? state : null;
    await Sleep(100);
  } while (Date.now() < end);
  return null;
}

module.exports = { Serve, Launch, PhonePage, ReadPng, Fraction, Kinds, Layout, Around, Scaled, Sleep,
                   WaitForPicture, WaitForState, PairOf, CentreOf };
