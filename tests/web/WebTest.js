// The browser build played in Debian's Chromium (headless, SwiftShader WebGL) on a phone's viewport
// with touch: a first launch shows the tutorial, touch drags of its two pairs onto the hole win it,
// Home leads to the lobby, a reload keeps the progress (the save in the browser's storage), Play
// starts a level, the canvas follows a turn of the phone, storage that refuses writes is said once while the game goes on, and
// `?autoplay=5` reports five levels won. Checks are by screen regions, from the
// content the game reads. PAIRDROP_WEB_KEEP=1 keeps the pictures (the folder is printed).
// Usage: node tests/web/WebTest.js BUILD_DIR SOURCE_DIR   (exit code 0: every check passed)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const P = require("./Page.js");

const [buildDir, sourceDir] = process.argv.slice(2).map((d) => path.resolve(d));
const kRatio = 3;     // a phone's device pixel ratio; the game draws at most at 2
const kDrawRatio = 2;
const keep = process.env.PAIRDROP_WEB_KEEP === "1";
const shots = fs.mkdtempSync(path.join(os.tmpdir(), "pairdrop-web-"));
const failures = [];

function Check(ok, what, detail = "") {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) failures.push(what);
  return ok;
}

function Keep(name, png) {
  if (keep && png) fs.writeFileSync(path.join(shots, name), png.buffer);
}

async function Touch(client, type, points) {
  await client.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
}

// Press, slide in small steps, hold, lift: a finger's drag (CSS pixels).
async function Drag(client, from, to) {
  await Touch(client, "touchStart", [from]);
  await P.Sleep(200);
  for (let i = 1; i <= 20; ++i) {
    const t = i / 20;
    await Touch(client, "touchMove", [[from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]]);
    await P.Sleep(40);
  }
  await P.Sleep(250);
  await Touch(client, "touchEnd", []);
}

async function Tap(client, box) {
  const at = [(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2];
  await Touch(client, "touchStart", [at]);
  await P.Sleep(120);
  await Touch(client, "touchEnd", []);
}

async function main() {
  const server = await P.Serve(buildDir);
  const browser = await P.Launch();
  const log = [];
  try {
    const l = new P.Layout(sourceDir, 390, 844);
    const px = (box) => P.Scaled(box, kRatio);
    const lobbyShows = (png) => P.Fraction(png, px(l.PlayButton()), P.Kinds.orange) > 0.5;
    // The tutorial in the picture: both pairs' colours and the hole's dark bottom, no Play button.
    const tutorialShows = (png) => Boolean(P.PairOf(png, P.Kinds.red) && P.PairOf(png, P.Kinds.yellow) &&
                                           P.CentreOf(png, P.Kinds.pit) && !lobbyShows(png));
    // A first launch: a fresh profile's storage. `testhooks` has the game tell where its items are.
    const first = await browser.createBrowserContext();
    const page = await P.PhonePage(first, kRatio, log);
    const client = await page.target().createCDPSession();
    await page.goto(server.url + "?testhooks=1");
    // The tutorial's four items at rest (they drop in at the start), each with a point a touch takes.
    const ready = await P.WaitForState(page, 60, (s) => s.tutorial && s.hole && s.items.length === 4 &&
                                                       s.items.every((i) => i.press), true);
    const shown = await P.WaitForPicture(page, 20, tutorialShows);
    Keep("tutorial.png", shown.png);
    Check(ready !== null && shown.ok, "a first launch shows the tutorial's two pairs in the box",
          ready ? `${ready.items.length} items` : "the game never told of four items at rest");
    const canvas = await page.$eval("#canvas", (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
    Check(canvas[0] === 390 * kDrawRatio && canvas[1] === 844 * kDrawRatio && canvas[2] === 390 &&
            canvas[3] === 844,
          "the canvas fills the viewport at the capped pixel ratio", canvas.join(" "));

    // One pair, then the other: each item dragged from where the game says a touch takes it to the
    // hole, read again before every drag; the next drag waits until the item is placed (or matched)
    // and the box is at rest again.
    const kAtHole = 4, kMatched = 5;
    const groups = ready ? [...new Set(ready.items.map((i) => i.group))] : [];
    let taken = 0;
    for (const group of groups) {
      for (let n = 0; n < 2; ++n) {
        const now = await P.WaitForState(page, 10, (s) => s.hole &&
          s.items.some((i) => i.group === group && i.free && i.press), true);
        const item = now && now.items.find((i) => i.group === group && i.free && i.press);
        if (!item) break;
        await Drag(client, item.press, now.hole);
        const placed = await P.WaitForState(page, 10, (s) => {
          const it = s.items.find((i) => i.id === item.id);
          return it && (it.states.includes(kAtHole) || it.states.includes(kMatched));
        });
        if (!placed) break;
        ++taken;
        if (n === 1 && keep && group === groups[0]) {  // the first match, before the level ends
          await P.WaitForState(page, 5, (s) => s.items.find((i) => i.id === item.id).states.includes(kMatched));
          Keep("match.png", P.ReadPng(await page.screenshot({ type: "png" })));
        }
      }
    }
    Check(taken === 4, "each touch drag takes its item onto the hole", `${taken} of 4 taken`);
    const won = await P.WaitForPicture(page, 20, (png) => P.Fraction(png, px(l.CompletePanel()), P.Kinds.white) > 0.3);
    Keep("level-complete.png", won.png);
    Check(won.ok, "touch drags of both pairs onto the hole win the tutorial");
    await P.Sleep(800);  // the panel's show animation
    await Tap(client, l.HomeButton());
    const lobby = await P.WaitForPicture(page, 20, lobbyShows);
    Keep("lobby.png", lobby.png);
    Check(lobby.ok, "Home leads to the lobby with its Play button");
    const saved = await page.evaluate(() => window.localStorage.getItem("pairdrop:LocalData"));
    let savedJson = null;
    try { savedJson = JSON.parse(saved); } catch (e) { savedJson = null; }
    Check(savedJson !== null && typeof savedJson === "object", "the save is JSON in the browser's storage");

    await page.reload();
    const again = await P.WaitForPicture(page, 60, lobbyShows);
    Keep("reload.png", again.png);
    Check(again.ok, "a reload keeps the progress: the lobby, not the tutorial");
    await Tap(client, l.PlayButton());
    const level = await P.WaitForPicture(page, 20, (png) => !lobbyShows(png) &&
      P.Fraction(png, px(l.Timer()), P.Kinds.white) > 0.3);
    Keep("level.png", level.png);
    Check(level.ok, "a tap on Play starts a level (its timer shows)");
    // The phone turned: the canvas follows within a few frames.
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: kRatio, isMobile: true, hasTouch: true });
    const turned = await page.waitForFunction((w, h) => {
      const c = document.getElementById("canvas");
      return c.width === w && c.height === h;
    }, { timeout: 10000 }, 844 * kDrawRatio, 390 * kDrawRatio).then(() => true, () => false);
    const turnedSize = await page.$eval("#canvas", (c) => [c.width, c.height].join("x"));
    Check(turned, "turned to landscape, the canvas follows the viewport", turnedSize);
    await first.close();

    // Storage that refuses every write (full, or switched off): one notice, and the game goes on.
    const full = await browser.createBrowserContext();
    const fullPage = await P.PhonePage(full, 1, log);
    await fullPage.evaluateOnNewDocument(() => {
      Storage.prototype.setItem = () => { throw new DOMException("the quota is used up", "QuotaExceededError"); };
    });
    const fullLog = log.length;
    await fullPage.goto(server.url + "?console=coins&console=coins");  // each changes the coins: a save
    await fullPage.waitForFunction(() => !document.getElementById("notice").hidden, { timeout: 60000 })
      .catch(() => {});
    const notice = await fullPage.$eval("#notice", (e) => (e.hidden ? "" : e.textContent));
    const goesOn = await P.WaitForPicture(fullPage, 30, tutorialShows);
    Keep("storage-full.png", goesOn.png);
    const told = log.slice(fullLog).filter((t) => t.includes("the browser keeps no more of the save")).length;
    Check(notice.includes("Progress cannot be saved") && told === 1 && goesOn.ok,
          "full storage: one message on the page and in the console, and the tutorial plays on",
          `notice '${notice}', ${told} console line(s)`);
    await full.close();

    // The bot in the page, on a fresh storage: the report in <pre id="report">.
    const botContext = await browser.createBrowserContext();
    const botPage = await P.PhonePage(botContext, 1, log);
    await botPage.goto(server.url + "?autoplay=5&seed=3");
    let report = "";
    const end = Date.now() + 300000;
    let n = 0;
    while (!report && Date.now() < end) {
      await P.Sleep(500);
      report = await botPage.$eval("#report", (e) => e.textContent);
      if (keep && ++n % 8 === 0) fs.writeFileSync(path.join(shots, `autoplay-${n / 8}.png`), await botPage.screenshot());
    }
    let summary = null;
    try { summary = JSON.parse(report).summary; } catch (e) { summary = null; }
    Check(summary !== null && summary.won === 5, "?autoplay=5 reports 5 levels won in the page",
          summary ? `won ${summary.won}, failed ${summary.failed}` : report.slice(0, 200) || "no report");
    await botContext.close();
  } finally {
    await browser.close();
    server.close();
  }
  if (failures.length) {
    console.log("the page's console:\n" + log.filter((t) => !t.includes("[debug]")).slice(-40).join("\n"));
  }
  if (keep) console.log("pictures kept in " + shots);
  else fs.rmSync(shots, { recursive: true, force: true });
  process.exit(failures.length ? 1 : 0);
}

main().catch((e) => {
  console.log("FAIL the web test could not run: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
