// What the browser tests share: a static server for the site on 127.0.0.1, Debian's Chromium
// driven by playwright-core, the page opened with a query, and the native program to compare
// with.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, '..', '..');
export const site = process.env.SLIME_SITE || path.join(root, 'build-web', 'site');
export const nativeGame = process.env.SLIME_NATIVE || path.join(root, 'build', 'slime');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

export function startServer(folder = site) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(folder, path.normalize(name).replace(/^(\.\.[/\\])+/, ''));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ url: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((r) => server.close(r)) });
  }));
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.SLIME_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    // The page's sound may start without a tap in a test; WebGL goes through the software path.
    args: ['--autoplay-policy=no-user-gesture-required', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--no-sandbox'],
  });
}

// Opens the game with `query` (e.g. 'script=page') in a fresh context of `size`; resolves once
// the game runs. `errors` collects console errors and page faults.
export async function openGame(browser, server, query = '', size = { width: 540, height: 960 }, context = null) {
  const ctx = context || await browser.newContext({ viewport: size, deviceScaleFactor: 1 });
  const page = await ctx.newPage();
  const errors = [];
  const lines = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(`${server.url}/slime.html${query ? '?' + query : ''}`, { waitUntil: 'commit', timeout: 120000 });
  await page.waitForFunction(() => window.slimeReady || window.slimeFailedMessage || window.slimeDemoExit !== undefined,
                             null, { timeout: 120000 });
  return { page, context: ctx, errors, lines };
}

// Sends one driver line; resolves to the parsed answer (null for a blank or comment line).
export async function drive(page, line) {
  const text = await page.evaluate((l) => Module.slimeDriver(l), line);
  return text ? JSON.parse(text) : null;
}

// Runs the native program; returns its standard output.
export function runNative(args, input) {
  const env = { ...process.env, XDG_DATA_HOME: tempDir('data'), XDG_CACHE_HOME: tempDir('cache') };
  const result = spawnSync(nativeGame, args, { input, env, encoding: 'utf8', maxBuffer: 64 << 20, timeout: 600000 });
  if (result.status !== 0 && result.status !== 1) throw new Error(`${nativeGame} ${args.join(' ')}: ${result.stderr}`);
  return result.stdout;
}

// The native program in a window (a virtual display), for pictures.
export function runNativeWindow(args, input) {
  const env = { ...process.env, XDG_DATA_HOME: tempDir('data'), XDG_CACHE_HOME: tempDir('cache') };
  const result = spawnSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1280x24', nativeGame, ...args],
                           { input, env, encoding: 'utf8', maxBuffer: 64 << 20, timeout: 600000 });
  if (result.status !== 0) throw new Error(`window run failed: ${result.stderr}`);
  return result.stdout;
}

export function tempDir(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `slime-web-${name}-`));
}
