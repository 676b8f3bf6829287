// Measures the web build against the native one (figures, not checks):
//  - the seeded headless demo round: game seconds per wall second, native and in the browser,
//    and per CPU second (the browser's main thread), which a loaded machine moves less;
//  - frames per second of a play scene in a 540x960 page in headless Chromium;
//  - the first playable frame after opening the page on 127.0.0.1;
//  - the site's size, gzip-compressed as a server would send it.
// Run by bench/web-bench.sh, which builds what it needs.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launchBrowser, nativeGame, site, startServer, tempDir } from '../web/tests/harness.mjs';

const seed = process.env.SLIME_BENCH_SEED || '7';
const results = {};

function gameSeconds(lines) {
  const m = /round \w+ after ([\d.]+) s of game time/.exec(lines.join('\n'));
  if (!m) throw new Error('the demo printed no round time:\n' + lines.join('\n'));
  return Number(m[1]);
}

// CPU seconds (user and system) of the children this process has waited for. On a shared
// machine the wall clock moves with everyone else's load; the CPU time much less.
function childCpuSeconds() {
  const fields = fs.readFileSync('/proc/self/stat', 'utf8').replace(/^.*\) /, '').split(' ');
  // cutime and cstime, in clock ticks (100 a second on Linux).
  return (Number(fields[13]) + Number(fields[14])) / 100;
}

// The page's main thread CPU seconds so far (Chromium's own count).
async function pageCpuSeconds(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'ThreadTime').value;
}

// Native: the whole program, start to exit, as the page's figure covers main() start to end.
{
  const env = { ...process.env, XDG_DATA_HOME: tempDir('data'), XDG_CACHE_HOME: tempDir('cache') };
  const t0 = process.hrtime.bigint();
  const cpu0 = childCpuSeconds();
  const r = spawnSync(nativeGame, ['--headless', '--seed', seed], { env, encoding: 'utf8' });
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  const cpu = childCpuSeconds() - cpu0;
  const game = gameSeconds(r.stdout.split('\n'));
  results.nativeRound = { gameSeconds: game, wallSeconds: wall, gamePerWall: game / wall, cpuSeconds: cpu, gamePerCpu: game / cpu };
}

const server = await startServer();
const browser = await launchBrowser();
try {
  // The main thread's CPU time of a page that stops right after its start (an option the
  // program refuses once the sound clips are made): what the round's page spends before the
  // round, to take off its count.
  let startCpu;
  {
    const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    await page.goto(`${server.url}/slime.html?headless&seed=${seed}&stop-after-start`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.slimeFailedMessage !== undefined, null, { timeout: 600000 });
    startCpu = await pageCpuSeconds(cdp);
    await page.close();
  }
  {
    const page = await browser.newPage({ viewport: { width: 540, height: 960 } });
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Performance.enable', { timeDomain: 'threadTicks' });
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${server.url}/slime.html?headless&seed=${seed}`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.slimeDemoExit !== undefined, null, { timeout: 600000 });
    const cpu = (await pageCpuSeconds(cdp)) - startCpu;
    // From the end of the page's sound synthesis (the native program reads its clips from
    // disk) to the round's end: content loading and the round, as the native figure.
    const [start, end, synthStart] = await page.evaluate(() => [Module.slimeSoundsMadeAt, window.slimeDemoDoneAt, window.slimeStartedAt]);
    results.browserSoundSynthesisSeconds = (start - synthStart) / 1000;
    const game = gameSeconds(lines);
    const wall = (end - start) / 1000;
    results.browserRound = { gameSeconds: game, wallSeconds: wall, gamePerWall: game / wall, cpuSeconds: cpu, gamePerCpu: game / cpu };
    results.browserAgainstNative = results.nativeRound.gamePerWall / results.browserRound.gamePerWall;
    results.browserAgainstNativeCpu = results.nativeRound.gamePerCpu / results.browserRound.gamePerCpu;
    await page.close();
  }
  {
    // A fresh context: nothing cached, nothing stored.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    const lines = [];
    page.on('console', (m) => lines.push(m.text()));
    await page.goto(`${server.url}/slime.html?fps&scene=1`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.slimeFirstFrameAt !== undefined, null, { timeout: 120000 });
    results.firstFrameSeconds = (await page.evaluate(() => window.slimeFirstFrameAt)) / 1000;
    await page.waitForTimeout(12000);
    const fps = lines.map((l) => /^fps ([\d.]+)/.exec(l)).filter(Boolean).map((m) => Number(m[1]));
    // The first report includes the scene's warm-up.
    const steady = fps.slice(1);
    results.playSceneFps540x960 = { reports: fps, mean: steady.reduce((a, b) => a + b, 0) / Math.max(1, steady.length) };
    await context.close();
  }
  {
    // First frame of the home screen as a player opens the page.
    const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
    const page = await context.newPage();
    await page.goto(`${server.url}/slime.html`, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.slimeFirstFrameAt !== undefined, null, { timeout: 120000 });
    results.firstHomeFrameSeconds = (await page.evaluate(() => window.slimeFirstFrameAt)) / 1000;
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}

let raw = 0, packed = 0;
const files = {};
for (const name of fs.readdirSync(site)) {
  const body = fs.readFileSync(path.join(site, name));
  const gz = zlib.gzipSync(body, { level: 9 }).length;
  files[name] = { bytes: body.length, gzip: gz };
  raw += body.length;
  packed += gz;
}
results.site = { files, bytes: raw, gzipBytes: packed, gzipMB: packed / 1048576 };
console.log(JSON.stringify(results, null, 2));
