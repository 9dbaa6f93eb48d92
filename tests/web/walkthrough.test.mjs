// The walk-through of docs/walkthrough.md, run as its reader runs it: every command block in order, from the top of
// the tree, its results written into a private folder in place of build/walkthrough; the served page is used in a
// headless browser, a city typed and Update pressed, and the database read back by the page's own command.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync, spawn } from 'node:child_process';
import { browserMissing, launchBrowser, openPage, program, servedAddress, stopServer } from './browser.mjs';
import { sourceRoot } from './support.mjs';

const missing = ['/usr/bin/sqlite3', '/usr/bin/pdftotext'].find((tool) => !fs.existsSync(tool));
const skip = browserMissing() || (missing ? `no ${missing}` : false);
const env = { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' };
delete env.RECORDPANE_SETTINGS;

// The fenced command blocks of the page, in order, made to run here.
function blocks(folder) {
  const text = fs.readFileSync(path.join(sourceRoot, 'docs', 'walkthrough.md'), 'utf8');
  const found = [...text.matchAll(/^```\n([\s\S]*?)^```$/gm)].map((match) => match[1]);
  return found.map((block) => block.replaceAll('build/walkthrough', folder).replaceAll('build/bin/recordpane', program));
}

function shell(commands) {
  return execFileSync('sh', ['-eu', '-c', commands], { cwd: sourceRoot, env, encoding: 'utf8' });
}

function isPng(file) {
  return fs.readFileSync(file).subarray(1, 4).toString() === 'PNG';
}

test('the walk-through runs as written: a grid, a grouped report, its PDF, a chart and a page that saves an edit',
  { skip }, async () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-walkthrough-'));
    const all = blocks(folder);
    const serving = all.findIndex((block) => block.includes('--serve'));
    assert.ok(serving > 0 && serving < all.length - 1, 'the page is served, then read back');
    let server;
    let browser;
    try {
      for (const block of all.slice(0, serving)) shell(block);
      for (const picture of ['grid.png', 'sales.png', 'chart.png']) assert.ok(isPng(path.join(folder, picture)), picture);
      // The kept definition printed the grouped rows, each country's total and the total of all.
      const pdf = execFileSync('pdftotext', ['-layout', path.join(folder, 'sales.pdf'), '-'], { encoding: 'utf8' });
      for (const text of ['Sales by country', 'Country', 'Austria', '2024-02-19', '5.85', '27.28', 'Page 1 of 1']) {
        assert.ok(pdf.includes(text), `${text} in\n${pdf}`);
      }

      const command = all[serving].replace('127.0.0.1:8080', '127.0.0.1:0');
      server = spawn('sh', ['-eu', '-c', `exec ${command.trim()}`], { cwd: sourceRoot, env, stdio: ['ignore', 'pipe', 'pipe'] });
      const base = await servedAddress(server);
      browser = await launchBrowser();
      const { page, errors } = await openPage(browser, base);
      const messages = [];
      page.on('dialog', (dialog) => {
        messages.push(dialog.message());
        dialog.dismiss();
      });
      // The fourth customer lives in Oslo.
      const city = 'input[name="city_3"]';
      // The columns that take edits are drawn with a border, so that they look editable.
      for (const input of ['input[name="lastname_3"]', city]) {
        const border = await page.$eval(input, (element) => {
          const style = getComputedStyle(element);
          return { style: style.borderTopStyle, width: parseFloat(style.borderTopWidth) };
        });
        assert.notEqual(border.style, 'none', input);
        assert.ok(border.width >= 1, `${input} border ${border.width}px`);
      }
      assert.equal(await page.inputValue(city), 'Oslo');
      await page.click(city);
      await page.fill(city, 'Bergen');
      await page.keyboard.press('Tab');
      await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('input[name="update_b"]')]);
      assert.equal(await page.inputValue(city), 'Bergen');
      assert.match(shell(all[serving + 1]), /^4\|Bergen$/m);
      assert.equal(await page.locator('p.recordpane-message').count(), 0);
      assert.deepEqual(messages, []);
      assert.deepEqual(errors, []);
    } finally {
      await browser?.close();
      await stopServer(server);
      fs.rmSync(folder, { recursive: true, force: true });
    }
  });
