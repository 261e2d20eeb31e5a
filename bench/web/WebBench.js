// The browser build's download and start: the gzip-compressed size of every file the page loads
// (goal: at most 2 MB in all) and the time from the navigation to the first frame of the lobby, in
// headless Chromium (SwiftShader WebGL) on a phone's viewport, with a save past the tutorial.
// The lobby's first frame is the frame its music starts in: the page runs with `?verbose`, whose
// "audio: track Lobby" line the console hands over within a few milliseconds; a screenshot then
// confirms the lobby. (Screenshots alone are too slow to time it: one asked for while the page starts
// takes over a second. Reading the canvas back in the page does not work either: under SwiftShader a
// read of the antialiased canvas mid-frame gives the clear colour.)
// Usage: node bench/web/WebBench.js BUILD_DIR SOURCE_DIR [RUNS]
"use strict";
const path = require("path");
const fs = require("fs");
const zlib = require("zlib");
const P = require("../../tests/web/Page.js");

const [buildDir, sourceDir] = process.argv.slice(2, 4).map((d) => path.resolve(d));
const runs = Number(process.argv[4] || 3);

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function main() {
  const server = await P.Serve(buildDir);
  const browser = await P.Launch();
  const log = [];
  try {
    const l = new P.Layout(sourceDir, 390, 844);
    const context = await browser.createBrowserContext();
    // A save past the tutorial: the bot plays it, so that a launch opens on the lobby.
    const setup = await P.PhonePage(context, 2, log);
    await setup.goto(server.url + "?autoplay=1&seed=1");
    await setup.waitForFunction(() => document.getElementById("report").textContent !== "", { timeout: 120000 });
    await setup.close();

    let total = 0;
    console.log("what the page loads (bytes, gzip -9):");
    for (const name of Object.keys(server.served).sort()) {
      const gz = zlib.gzipSync(fs.readFileSync(path.join(buildDir, name)), { level: 9 }).length;
      total += gz;
      console.log(`  ${name.padEnd(16)} ${String(server.served[name]).padStart(9)} ${String(gz).padStart(9)}`);
    }
    console.log(`  ${"total".padEnd(16)} ${"".padStart(9)} ${String(total).padStart(9)}` +
                `  (${(total / 1048576).toFixed(2)} MiB; goal at most 2 MiB)`);

    const times = [];
    for (let i = 0; i < runs; ++i) {
      const page = await P.PhonePage(context, 2, log);
      let start = 0;
      const lobby = new Promise((resolve) => page.on("console", (m) => {
        if (m.text().includes("audio: track Lobby")) resolve(Date.now() - start);
      }));
      start = Date.now();
      await page.goto(server.url + "?verbose");
      const ms = await Promise.race([lobby, P.Sleep(60000).then(() => -1)]);
      if (ms < 0) throw new Error("the lobby's music did not start within 60 s");
      const seen = await P.WaitForPicture(page, 20, (png) =>
        P.Fraction(png, P.Scaled(l.PlayButton(), 2), P.Kinds.orange) > 0.5);
      if (!seen.ok) throw new Error("the lobby's music started but its Play button does not show");
      times.push(ms);
      await page.close();
    }
    console.log(`first lobby frame after navigation: median ${Median(times)} ms of ${runs} runs ` +
                `(${times.join(", ")} ms)`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error("web bench: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
