// The web build in a real (headless) Chromium: the page, the driver from the page against the
// native program, touch input, saved progress across reloads, and the canvas at phone sizes.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { decodePng, comparePictures } from './png.mjs';
import { drive, launchBrowser, openGame, root, runNative, runNativeWindow, site, startServer, tempDir } from './harness.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Numbers from the two builds agree to this much (their maths libraries differ in the last bits).
function same(a, b, at = '') {
  if (typeof a === 'number' && typeof b === 'number') {
    assert.ok(Math.abs(a - b) <= 1e-4 * Math.max(1, Math.abs(a), Math.abs(b)), `${at}: ${a} against ${b}`);
    return;
  }
  if (Array.isArray(a) || Array.isArray(b)) {
    assert.ok(Array.isArray(a) && Array.isArray(b) && a.length === b.length, `${at}: ${JSON.stringify(a)} against ${JSON.stringify(b)}`);
    a.forEach((v, i) => same(v, b[i], `${at}[${i}]`));
    return;
  }
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    assert.deepEqual(Object.keys(a), Object.keys(b), `${at}: keys`);
    for (const k of Object.keys(a)) same(a[k], b[k], `${at}.${k}`);
    return;
  }
  assert.equal(a, b, at);
}

async function playScript(page, lines) {
  const answers = [];
  for (const line of lines) {
    const answer = await drive(page, line);
    if (answer) answers.push(answer);
    let op = null;
    try { op = JSON.parse(line).op; } catch { /* a line that is no JSON is answered as such */ }
    if (answer && answer.ok && op === 'quit') break;
  }
  return answers;
}

describe('the page', () => {
  test('loads to the home screen with no console error, and shows it like the desktop window', async () => {
    const ctx = await browser.newContext({ viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 });
    // Every text the loading screen shows, from the first.
    await ctx.addInitScript(() => {
      window.statuses = [];
      document.addEventListener('DOMContentLoaded', () => {
        const s = document.getElementById('status');
        new MutationObserver(() => window.statuses.push(s.textContent)).observe(s, { childList: true, characterData: true, subtree: true });
      });
    });
    const { page, context, errors } = await openGame(browser, server, 'script=page', null, ctx);
    // The progress counts the real downloads: the program and its packed files, to the byte.
    const sizes = ['slime.wasm', 'slime.data'].map((f) => fs.statSync(path.join(site, f)).size);
    const total = ((sizes[0] + sizes[1]) / 1048576).toFixed(1);
    const statuses = await page.evaluate(() => window.statuses);
    assert.ok(statuses.includes(`Loading… ${total} of ${total} MB`), JSON.stringify(statuses));
    const steps = ['{"op":"start"}', '{"op":"step","frames":90}'];
    const answers = await playScript(page, steps);
    assert.ok(answers.every((a) => a.ok), JSON.stringify(answers));
    assert.equal(answers[0].scene, 0);
    const shot = decodePng(await page.locator('#canvas').screenshot());
    const file = path.join(tempDir('shot'), 'desktop.png');
    runNativeWindow(['--script', '-', '--window', '--size', '540x960'],
                    [...steps, JSON.stringify({ op: 'screenshot', path: file }), '{"op":"quit"}'].join('\n') + '\n');
    const desktop = decodePng(fs.readFileSync(file));
    const d = comparePictures(shot, desktop);
    console.log(`home screen, browser against desktop: mean difference ${d.meanDifference.toFixed(2)}, ` +
                `${(100 * d.differingShare).toFixed(2)}% of pixels off`);
    assert.ok(d.meanDifference < 6 && d.differingShare < 0.05, JSON.stringify(d));
    assert.deepEqual(errors, []);
    await context.close();
  });
});

// A script's commands with the checks written under them: "#expect {...}" (objects match by
// subset, arrays element by element, numbers within 1e-4) and "#error TEXT", as the desktop's
// end-to-end test reads them.
function readScript(file) {
  const steps = [];
  for (const text of fs.readFileSync(file, 'utf8').split('\n')) {
    const t = text.trim();
    if (!t) continue;
    if (t.startsWith('#expect ')) steps.at(-1).expects.push(JSON.parse(t.slice(8)));
    else if (t.startsWith('#error ')) steps.at(-1).errors.push(t.slice(7));
    else if (!t.startsWith('#')) steps.push({ command: text, expects: [], errors: [] });
  }
  return steps;
}

function contains(actual, expected, at) {
  if (expected && typeof expected === 'object' && !Array.isArray(expected)) {
    assert.ok(actual && typeof actual === 'object', `${at}: not an object`);
    for (const [k, v] of Object.entries(expected)) {
      assert.ok(k in actual, `${at}.${k}: missing`);
      contains(actual[k], v, `${at}.${k}`);
    }
  } else if (Array.isArray(expected)) {
    assert.ok(Array.isArray(actual) && actual.length === expected.length, `${at}: ${JSON.stringify(actual)}`);
    expected.forEach((v, i) => contains(actual[i], v, `${at}[${i}]`));
  } else if (typeof expected === 'number' && typeof actual === 'number') {
    assert.ok(Math.abs(actual - expected) <= 1e-4, `${at}: expected ${expected}, got ${actual}`);
  } else {
    assert.deepEqual(actual, expected, at);
  }
}

function opOf(line) {
  try { return JSON.parse(line).op; } catch { return null; }
}

// What two runs of the same native program already disagree on (a session's random id, the
// wall clock): left out of the comparison.
function noise(a, b, at = '', out = new Set()) {
  if (a && b && typeof a === 'object' && typeof b === 'object') {
    for (const k of new Set([...Object.keys(a), ...Object.keys(b)])) noise(a[k], b[k], `${at}.${k}`, out);
  } else if (JSON.stringify(a) !== JSON.stringify(b)) out.add(at);
  return out;
}

function withoutNoise(value, skip, at = '') {
  if (value && typeof value === 'object') {
    const out = Array.isArray(value) ? [] : {};
    for (const k of Object.keys(value)) if (!skip.has(`${at}.${k}`)) out[k] = withoutNoise(value[k], skip, `${at}.${k}`);
    return out;
  }
  return value;
}

describe('the driver in the page', () => {
  const scripts = fs.readdirSync(path.join(root, 'tests', 'e2e')).filter((f) => f.endsWith('.jsonl')).sort();
  for (const name of scripts) {
    test(`${name}: its checks hold in the page and the answers are the desktop's`, async (t) => {
      const file = path.join(root, 'tests', 'e2e', name);
      const steps = readScript(file);
      const nativeRun = () => runNative(['--script', file]).split('\n').filter(Boolean).map((l) => JSON.parse(l));
      const native = nativeRun();
      const skip = noise(native, nativeRun());
      // The game logic in the page without drawing (the desktop's scripts run headless too);
      // the drawn page has tests of its own.
      const { page, context } = await openGame(browser, server, 'script=page&headless');
      const answers = await playScript(page, steps.map((s) => s.command));
      await context.close();
      assert.equal(answers.length, steps.length, 'one answer per command');
      steps.forEach((step, i) => {
        const where = `${name}: ${step.command}`;
        if (!step.expects.length && !step.errors.length) assert.equal(answers[i].ok, true, `${where} -> ${JSON.stringify(answers[i])}`);
        for (const e of step.expects) contains(answers[i], e, where);
        for (const e of step.errors) {
          assert.equal(answers[i].ok, false, where);
          // A page's refusal of a screenshot says why in its own words.
          if (opOf(step.command) !== 'screenshot') assert.ok(answers[i].error.includes(e), `${where}: ${answers[i].error}`);
        }
      });
      await t.test('the same answers as the native program', () => {
        // A screenshot is the browser's business in a page: both answers are refusals.
        const comparable = (list) => list.map((a, i) => (opOf(steps[i].command) === 'screenshot' ? { ok: a.ok } : a));
        same(withoutNoise(comparable(answers), skip), withoutNoise(comparable(native), skip), name);
      });
    });
  }

  test('the seeded headless demo round prints what the native one prints', async () => {
    const native = runNative(['--headless', '--seed', '7']).split('\n').filter((l) => l.startsWith('demo:'));
    const { page, context, lines } = await openGame(browser, server, 'headless&seed=7');
    assert.equal(await page.evaluate(() => window.slimeDemoExit), 0);
    assert.deepEqual(lines.filter((l) => l.startsWith('demo:')), native);
    await context.close();
  });
});

// Where a UI object is on the page: its canvas rectangle (y up from the bottom) through the
// canvas's scale into page pixels.
async function pageRectOf(page, objectPath, canvasPath) {
  const object = await drive(page, JSON.stringify({ op: 'get', path: objectPath, component: 'UiRect', fields: ['canvasRect'] }));
  const whole = await drive(page, JSON.stringify({ op: 'get', path: canvasPath, component: 'Canvas', fields: ['size'] }));
  assert.ok(object.ok && whole.ok, JSON.stringify([object, whole]));
  const box = await page.locator('#canvas').boundingBox();
  const [cw, ch] = whole.fields.size;
  const [x0, y0, x1, y1] = object.fields.canvasRect;
  const sx = box.width / cw, sy = box.height / ch;
  return { x: box.x + x0 * sx, y: box.y + (ch - y1) * sy, width: (x1 - x0) * sx, height: (y1 - y0) * sy };
}

async function waitFor(page, line, accept, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const answer = await drive(page, line);
    if (accept(answer)) return answer;
    if (Date.now() > until) assert.fail(`waited for ${line}: ${JSON.stringify(answer)}`);
    await page.waitForTimeout(100);
  }
}

const player = '{"op":"object","path":"Player"}';

describe('playing in the page', () => {
  test('a tap on PLAY starts a round, a mouse or finger drag moves the slime, and hiding the page pauses it', async () => {
    const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
    const { page, errors } = await openGame(browser, server, '', null, context);
    await waitFor(page, '{"op":"object","path":"HomeCanvas/UpgradePanel/PlayButton"}', (a) => a.ok && a.activeInHierarchy);
    const play = await pageRectOf(page, 'HomeCanvas/UpgradePanel/PlayButton', 'HomeCanvas');
    await page.touchscreen.tap(play.x + play.width / 2, play.y + play.height / 2);
    await waitFor(page, player, (a) => a.ok);
    // The countdown, then the round: the slime stands until steered.
    await waitFor(page, '{"op":"get","path":"Player","component":"slimeCharacter","fields":["IsGameStarted"]}',
                  (a) => a.ok && a.fields.IsGameStarted === true);
    const before = (await drive(page, player)).position;
    const box = await page.locator('#canvas').boundingBox();
    const cx = box.x + box.width / 2, cy = box.y + box.height * 0.7;
    await page.mouse.move(cx, cy);
    await page.mouse.down();
    for (let i = 1; i <= 20; ++i) {
      await page.mouse.move(cx + i * 6, cy - i * 6);
      await page.waitForTimeout(50);
    }
    await page.waitForTimeout(700);
    await page.mouse.up();
    const after = (await drive(page, player)).position;
    const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
    assert.ok(moved > 0.5, `the slime moved ${moved} (from ${before} to ${after})`);
    // The same with a finger, the other way.
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
    await touch('touchStart', cx, cy);
    for (let i = 1; i <= 20; ++i) {
      await touch('touchMove', cx - i * 6, cy + i * 6);
      await page.waitForTimeout(50);
    }
    await page.waitForTimeout(700);
    await touch('touchEnd');
    const later = (await drive(page, player)).position;
    const movedByFinger = Math.hypot(later[0] - after[0], later[2] - after[2]);
    assert.ok(movedByFinger > 0.5, `the finger moved the slime ${movedByFinger} (from ${after} to ${later})`);
    // The tab put away (as the browser tells it): the round pauses.
    await page.evaluate(() => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => true });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await waitFor(page, '{"op":"object","path":"PauseCanvas/PausePanel"}', (a) => a.ok && a.activeInHierarchy, 10);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('saved progress', () => {
  test('survives a reload, also one in the middle of a round', async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 } });
    let { page } = await openGame(browser, server, '', null, context);
    assert.ok((await drive(page, '{"op":"pref","set":"Reward","int":4321}')).ok);
    assert.ok((await drive(page, '{"op":"pref","set":"CurrentLevel","int":3}')).ok);
    await page.reload();
    await page.waitForFunction(() => window.slimeReady, null, { timeout: 120000 });
    assert.equal((await drive(page, '{"op":"pref","get":"Reward"}')).value, 4321);
    assert.equal((await drive(page, '{"op":"pref","get":"CurrentLevel"}')).value, 3);
    // In a round: the last write the driver returned is there after the reload.
    assert.ok((await drive(page, '{"op":"click","path":"HomeCanvas/UpgradePanel/PlayButton"}')).ok);
    await waitFor(page, player, (a) => a.ok);
    assert.ok((await drive(page, '{"op":"pref","set":"Reward","int":98765}')).ok);
    await page.reload();
    await page.waitForFunction(() => window.slimeReady, null, { timeout: 120000 });
    assert.equal((await drive(page, '{"op":"pref","get":"Reward"}')).value, 98765);
    await context.close();
  });
});

describe('the canvas', () => {
  for (const [width, height] of [[360, 640], [390, 844], [1080, 1920]]) {
    test(`fills a ${width}x${height} portrait page with the home screen's buttons inside`, async () => {
      const { page, context, errors } = await openGame(browser, server, '', { width, height });
      const box = await page.locator('#canvas').boundingBox();
      assert.deepEqual([box.x, box.y, box.width, box.height], [0, 0, width, height]);
      await waitFor(page, '{"op":"object","path":"HomeCanvas/UpgradePanel/PlayButton"}', (a) => a.ok && a.activeInHierarchy);
      const buttons = await drive(page, '{"op":"find","component":"Button"}');
      let checked = 0;
      for (let i = 0; i < buttons.paths.length; ++i) {
        if (!buttons.active[i] || !buttons.paths[i].startsWith('HomeCanvas/')) continue;
        const r = await pageRectOf(page, buttons.paths[i], 'HomeCanvas');
        assert.ok(r.x >= -1 && r.y >= -1 && r.x + r.width <= width + 1 && r.y + r.height <= height + 1,
                  `${buttons.paths[i]} at ${JSON.stringify(r)}`);
        ++checked;
      }
      assert.ok(checked > 3, `only ${checked} buttons shown`);
      assert.deepEqual(errors, []);
      await context.close();
    });
  }
});

describe('a browser without WebGL 2', () => {
  test('gets a clear message and no game', async () => {
    const { chromium } = await import('playwright-core');
    const plain = await chromium.launch({ executablePath: process.env.SLIME_CHROMIUM || '/usr/bin/chromium', headless: true,
                                          args: ['--disable-3d-apis', '--disable-webgl', '--no-sandbox'] });
    try {
      const page = await plain.newPage({ viewport: { width: 390, height: 844 } });
      const requested = [];
      page.on('request', (r) => requested.push(new URL(r.url()).pathname));
      await page.goto(`${server.url}/slime.html`);
      const text = await page.locator('#status').textContent();
      assert.match(text, /needs WebGL 2/);
      assert.ok(await page.locator('#overlay').isVisible());
      assert.ok(!requested.includes('/slime.js') && !requested.includes('/slime.wasm'), requested.join(' '));
    } finally {
      await plain.close();
    }
  });
});
