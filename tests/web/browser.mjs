// A headless browser for the page tests: the system's chromium driven by playwright-core, pages served from a
// private folder on 127.0.0.1, every other address refused. Console errors and uncaught exceptions are collected.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import { chromium } from 'playwright-core';
import { sourceRoot } from './support.mjs';

export const program = process.env.RECORDPANE_PROGRAM ?? path.join(sourceRoot, 'build', 'asan', 'bin', 'recordpane');
const chromiumPath = process.env.RECORDPANE_CHROMIUM ?? '/usr/bin/chromium';

export function browserMissing() {
  if (!fs.existsSync(chromiumPath)) return `no browser at ${chromiumPath}`;
  if (!fs.existsSync(program)) return `no program at ${program}`;
  return false;
}

// Runs the program; its standard output. `settings` names a settings file for the run.
export function run(args, settings) {
  const env = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
  if (settings) env.RECORDPANE_SETTINGS = settings;
  else delete env.RECORDPANE_SETTINGS;
  return execFileSync(program, args, { cwd: sourceRoot, env, encoding: 'utf8', maxBuffer: 64 << 20 });
}

// Starts the program's --serve step with `args`; the running process and the address it prints.
export async function startServer(args, env = {}) {
  const server = spawn(program, args,
    { env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0', ...env }, stdio: ['ignore', 'pipe', 'pipe'] });
  return { server, base: await servedAddress(server) };
}

// The address that a started --serve step prints; refused when the program ends first, with what it said.
export function servedAddress(server) {
  return new Promise((resolve, reject) => {
    let out = '';
    let said = '';
    server.stderr?.on('data', (chunk) => (said += chunk));
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}: ${said}`)));
  });
}

// Ends a started server, if it still runs, and waits until it has.
export async function stopServer(server) {
  if (!server || server.exitCode !== null || server.signalCode !== null) return;
  const ended = new Promise((resolve) => server.on('exit', resolve));
  server.kill('SIGTERM');
  await ended;
}

// The system's chromium, headless.
export function launchBrowser() {
  const args = ['--disable-gpu', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: chromiumPath, headless: true, args });
}

// Opens `address` in a new page of `browser`; only addresses under `base` are fetched. `errors` collects console
// errors and uncaught exceptions.
export async function openPage(browser, base, address = base) {
  const page = await browser.newPage();
  const errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.route('**/*', (route) => (route.request().url().startsWith(base) ? route.continue() : route.abort()));
  await page.goto(address, { waitUntil: 'load' });
  return { page, errors };
}

export class Site {
  constructor() {
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-web-'));
  }
  file(name) {
    return path.join(this.folder, name);
  }
  write(name, text) {
    fs.writeFileSync(this.file(name), text);
  }
  async start() {
    this.server = http.createServer((request, response) => {
      const name = path.basename(decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname));
      if (name === 'favicon.ico') {
        response.writeHead(204).end();
        return;
      }
      const file = this.file(name || 'index.html');
      if (!fs.existsSync(file)) {
        response.writeHead(404).end();
        return;
      }
      const type = name.endsWith('.js') ? 'text/javascript' : name.endsWith('.css') ? 'text/css' : 'text/html; charset=utf-8';
      response.writeHead(200, { 'Content-Type': type }).end(fs.readFileSync(file));
    });
    await new Promise((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    this.base = `http://127.0.0.1:${this.server.address().port}/`;
    this.browser = await launchBrowser();
  }
  async stop() {
    await this.browser?.close();
    await new Promise((resolve) => (this.server ? this.server.close(resolve) : resolve()));
    fs.rmSync(this.folder, { recursive: true, force: true });
  }
  // Opens a page of the site; `errors` collects console errors and uncaught exceptions.
  async open(name) {
    return openPage(this.browser, this.base, this.base + name);
  }
}
