// The browser build's download and start: the gzip-compressed size of every file the page loads
// (goal: at most 2 MB in all) and the time from the navigation to the first frame that shows the
// lobby, in headless Chromium (SwiftShader WebGL) on a phone's viewport, with a save past the tutorial.
// The lobby is looked for in screenshots taken back to back. A screenshot asked for while the page is
// busy starting comes with the first frame after it, so the time is late by about a frame; the
// screenshot's own length is printed as the bound. (Reading the pixel back inside the page does not
// work here: mid-frame reads of the antialiased canvas give the clear colour under SwiftShader.)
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
    const lags = [];
    for (let i = 0; i < runs; ++i) {
      const page = await P.PhonePage(context, 2, log);
      const start = Date.now();
      await page.goto(server.url);
      let before = Date.now();
      let lag = 0;
      const seen = await P.WaitForPicture(page, 60, (png) => {
        const now = Date.now();
        lag = now - before;
        before = now;
        return P.Fraction(png, P.Scaled(l.PlayButton(), 2), P.Kinds.orange) > 0.5;
      }, 0);
      if (!seen.ok) throw new Error("the lobby did not show within 60 s");
      times.push(Date.now() - start);
      lags.push(lag);
      await page.close();
    }
    console.log(`first lobby frame after navigation: median ${Median(times)} ms of ${runs} runs ` +
                `(${times.join(", ")} ms; the screenshot that found it took ${lags.join(", ")} ms)`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error("web bench: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
