// The live XHTML page served by the program, used in a headless browser as a person would: type, Tab, Update; the
// edit reaches the database, and the page comes back with its style sheet and scripts from the server's own folder.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { browserMissing, startServer, stopServer } from './browser.mjs';
import { sourceRoot } from './support.mjs';

const skip = browserMissing() || (fs.existsSync('/usr/bin/sqlite3') ? false : 'no sqlite3');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-serve-xhtml-'));
const db = path.join(folder, 'orders.db');
const definition = path.join(folder, 'orders.rps');

function sql(statement) {
  return execFileSync('sqlite3', [db, statement], { encoding: 'utf8' });
}

// No object name: the page's elements are named after the numbered default, the client control after the plain one.
fs.writeFileSync(definition,
  'release 11.5;\nrecordpane(units=1)\nheader(height=28)\ndetail(height=24)\n' +
  'table(column=(type=decimal(0) name=id dbname="t.id" key=yes update=yes) ' +
  'column=(type=char(20) name=name dbname="t.name" update=yes) ' +
  'column=(type=decimal(2) name=amount dbname="t.amount" update=yes) ' +
  'retrieve="select id, name, amount from t order by id" update="t" updatewhere=0)\n' +
  'button(name=update_b band=header x="2" y="2" width="70" height="22" text="Update" action="13" ' +
  'font.face="Liberation Sans" font.height="-9")\n' +
  'column(band=detail id=1 x="2" y="2" height="20" width="150" name=id tabsequence=10)\n' +
  'column(band=detail id=2 x="160" y="2" height="20" width="120" name=name tabsequence=20)\n' +
  'column(band=detail id=3 x="290" y="2" height="20" width="80" name=amount format="#,##0.00" tabsequence=30)\n' +
  'compute(band=detail x="380" y="2" height="20" width="80" name=twice expression="amount * 2" format="#,##0.00")\n');

let server;
let base;
let browser;
let files;

test.before(async () => {
  if (skip) return;
  sql("create table t (id integer primary key, name varchar(20), amount decimal(10,2));" +
      "insert into t values (1, 'one', 10.5), (2, 'two', null), (9007199254740993, 'Ärger & Co', 20);");
  // The server's private folder is the one it makes in a temporary folder of its own, where no other test's
  // server makes one at the same time.
  const temporary = path.join(folder, 'tmp');
  fs.mkdirSync(temporary);
  ({ server, base } = await startServer([definition, '--db', db, '--retrieve', '--serve', 'xhtml', '127.0.0.1:0'],
    { TMPDIR: temporary }));
  files = fs.readdirSync(temporary).filter((name) => name.startsWith('recordpane-page.'))
    .map((name) => path.join(temporary, name));
  const args = ['--disable-gpu', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
});

test.after(async () => {
  await browser?.close();
  if (server && server.exitCode === null) {
    const ended = new Promise((resolve) => server.on('exit', resolve));
    server.kill('SIGTERM');
    await ended;
  }
  fs.rmSync(folder, { recursive: true, force: true });
});

async function open() {
  const page = await browser.newPage();
  const errors = [];
  const loaded = [];
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('response', (response) => {
    if (response.url().includes('/files/')) loaded.push(`${response.status()} ${new URL(response.url()).pathname}`);
  });
  await page.route('**/*', (route) => (route.request().url().startsWith(base) ? route.continue() : route.abort()));
  await page.goto(base, { waitUntil: 'load' });
  return { page, errors, loaded };
}

test('an edit typed into a cell reaches the database and the page comes back with its files', { skip },
  async () => {
    const { page, errors, loaded } = await open();
    // The style sheet and both scripts came from the server's folder.
    assert.ok(loaded.some((l) => /^200 \/files\/webRP\d*\.css$/.test(l)), loaded.join());
    assert.ok(loaded.includes('200 /files/webRP_control.js'), loaded.join());
    assert.ok(loaded.some((l) => /^200 \/files\/webRP_rows\d+\.js$/.test(l)), loaded.join());
    // The style sheet places the cells: the amount stands right of the name.
    const name = await page.locator('input[name$="_name_2"]').boundingBox();
    const amount = await page.locator('input[name$="_amount_2"]').boundingBox();
    assert.ok(amount.x >= name.x + name.width, `${JSON.stringify(name)} ${JSON.stringify(amount)}`);
    await page.click('input[name$="_amount_2"]');
    await page.fill('input[name$="_amount_2"]', '1234.5');
    await page.keyboard.press('Tab');
    // The computed field follows on the page before anything is posted.
    assert.equal(await page.evaluate(() => webRP.gobs.twice.compute({ row: 2, rp: webRP, currentText: '' })), 2469);
    const firstRows = loaded.find((l) => l.includes('_rows'));
    loaded.length = 0;
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('input[name$="_update_b"]')]);
    assert.equal(sql('select amount from t where id = 9007199254740993'), '1234.5\n');
    assert.equal(await page.inputValue('input[name$="_amount_2"]'), '1,234.50');
    // The page was made again, with rows of its own.
    const rows = loaded.find((l) => l.includes('_rows'));
    assert.ok(rows && rows.startsWith('200 ') && rows !== firstRows, `${firstRows} ${rows}`);
    assert.deepEqual(errors, []);
    await page.close();
  });

// An example served on a server of its own for the time of `use` (page, what failed to load, console errors, the
// answers to picture requests); only the server's own addresses are fetched.
async function withExample(definition, database, use) {
  const examples = path.join(sourceRoot, 'examples');
  const served = await startServer([path.join(examples, definition), '--db', path.join(examples, database),
    '--retrieve', '--serve', 'xhtml', '127.0.0.1:0']);
  try {
    const page = await browser.newPage();
    const seen = { failed: [], errors: [], pictures: [] };
    page.on('console', (message) => {
      if (message.type() === 'error') seen.errors.push(message.text());
    });
    page.on('pageerror', (error) => seen.errors.push(String(error)));
    page.on('response', (response) => {
      if (response.status() >= 400) seen.failed.push(`${response.status()} ${new URL(response.url()).pathname}`);
      if (response.request().resourceType() === 'image') {
        seen.pictures.push(`${response.status()} ${response.headers()['content-type']}`);
      }
    });
    await page.route('**/*', (route) => (route.request().url().startsWith(served.base) ? route.continue() : route.abort()));
    await page.goto(served.base, { waitUntil: 'load' });
    await use(page, seen);
    await page.close();
  } finally {
    const ended = new Promise((resolve) => served.server.on('exit', resolve));
    served.server.kill('SIGTERM');
    await ended;
  }
}

test('a page with nested reports loads every script it links and keeps its own control state', { skip }, async () => {
  await withExample('customer-orders.rps', 'shop.sql', async (page, seen) => {
    assert.deepEqual(seen.failed, []);
    assert.deepEqual(seen.errors, []);
    // The orders stand inside their customer's row, and the control is the page's: five customers.
    const tea = await page.getByText('Green tea').boundingBox();
    const ada = await page.getByText('Ada Lindqvist').boundingBox();
    const bruno = await page.getByText('Bruno Keller').boundingBox();
    assert.ok(ada.y < tea.y && tea.y < bruno.y, `${ada.y} ${tea.y} ${bruno.y}`);
    assert.equal(await page.evaluate(() => webRP.rowCount), 5);
    assert.equal(await page.locator('script[id="webRP_rowscript"]').count(), 1);
  });
});

// The colour a screenshot of the page holds at each point (in CSS pixels of the page).
async function pixels(page, points) {
  const shot = (await page.screenshot()).toString('base64');
  return page.evaluate(async ({ shot, points }) => {
    const image = new Image();
    image.src = `data:image/png;base64,${shot}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return points.map(([x, y]) => [...context.getImageData(Math.floor(x), Math.floor(y), 1, 1).data.slice(0, 3)]);
  }, { shot, points });
}

test('a sunken group box shows all four of its edges on a white page', { skip }, async () => {
  await withExample('form.rps', 'shop.sql', async (page, seen) => {
    assert.deepEqual(seen.errors, []);
    const frame = await page.evaluateHandle(() => [...document.querySelectorAll('div')].find((element) =>
      getComputedStyle(element).borderTopStyle === 'inset' && element.getBoundingClientRect().width > 400));
    const box = await frame.asElement().boundingBox();
    const middle = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const edges = await pixels(page, [[box.x, middle.y], [middle.x, box.y], [box.x + box.width - 1, middle.y],
      [middle.x, box.y + box.height - 1]]);
    // The page is white: an edge is seen when it is clearly darker.
    for (const [edge, colour] of ['left', 'top', 'right', 'bottom'].map((name, i) => [name, edges[i]])) {
      assert.ok(Math.max(...colour) < 225, `${edge} edge ${colour}`);
    }
  });
});

test('a sunken input holds its text inside its borders on XHTML and XML web pages', { skip }, async () => {
  const form = path.join(folder, 'form.rps');
  fs.writeFileSync(form, fs.readFileSync(path.join(sourceRoot, 'examples', 'form.rps'), 'utf8')
    .replace('name=name band=detail id=2', 'name=name band=detail id=2 tabsequence=10'));
  for (const kind of ['xhtml', 'xmlweb']) {
    const served = await startServer([form, '--db', path.join(sourceRoot, 'examples', 'shop.sql'), '--retrieve',
      '--serve', kind, '127.0.0.1:0']);
    try {
      const page = await browser.newPage();
      await page.goto(served.base, { waitUntil: 'load' });
      const input = page.locator('input[type="text"]').first();
      await input.waitFor();
      // The room inside the borders and padding, and the height of the text's glyphs in the input's font.
      const [room, glyphs, value] = await input.evaluate((element) => {
        const style = getComputedStyle(element);
        const inside = element.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
        const context = document.createElement('canvas').getContext('2d');
        context.font = style.font;
        const text = context.measureText(element.value);
        return [inside, text.actualBoundingBoxAscent + text.actualBoundingBoxDescent, element.value];
      });
      assert.ok(value.length > 0, kind);
      assert.ok(room >= glyphs, `${kind}: ${room} px inside for ${glyphs} px of "${value}"`);
      await page.close();
    } finally {
      await stopServer(served.server);
    }
  }
});

test('the grid\'s vertical rules stay under the headings\' texts on XHTML and XML web pages', { skip }, async () => {
  for (const kind of ['xhtml', 'xmlweb']) {
    const served = await startServer([path.join(sourceRoot, 'examples', 'order-entry.rps'), '--db',
      path.join(sourceRoot, 'examples', 'shop.sql'), '--retrieve', '--serve', kind, '127.0.0.1:0']);
    try {
      const page = await browser.newPage();
      await page.goto(served.base, { waitUntil: 'load' });
      await page.getByText('Customer', { exact: true }).waitFor();
      // What the browser draws on top at the first and last strokes of each heading's text: the heading itself,
      // never a rule of the grid.
      const tops = await page.evaluate(() => {
        const rules = [...document.querySelectorAll('[id*="_vr"]')];
        return ['Order', 'Customer', 'Product', 'Qty'].map((heading) => {
          const element = [...document.querySelectorAll('div')].find((e) => e.textContent === heading &&
            e.children.length === 0);
          const range = document.createRange();
          range.selectNodeContents(element);
          const text = range.getBoundingClientRect();
          const middle = text.top + text.height / 2;
          const seen = [text.left + 1.5, text.right - 1.5].map((x) => document.elementFromPoint(x, middle));
          return [heading, rules.length, seen.map((e) => (e === element ? 'heading' : e.id || e.className))];
        });
      });
      for (const [heading, rules, seen] of tops) {
        assert.equal(rules, 3, kind);
        assert.deepEqual(seen, ['heading', 'heading'], `${kind}: ${heading}`);
      }
      await page.close();
    } finally {
      await stopServer(served.server);
    }
  }
});

test('a graph of a served page is a picture that the server answers', { skip }, async () => {
  await withExample(path.join('graphs', 'bar.rps'), 'sales.sql', async (page, seen) => {
    assert.deepEqual(seen.pictures, ['200 image/png']);
    const drawn = await page.evaluate(() => [...document.images].map((image) => [image.naturalWidth, image.width]));
    assert.equal(drawn.length, 1);
    assert.ok(drawn[0][0] > 100 && drawn[0][0] === drawn[0][1], JSON.stringify(drawn));
  });
});

test('only the files of the page are served, and the folder goes when the server ends', { skip }, async () => {
  for (const asked of ['/files/..%2forders.rps', '/files/.hidden', '/files/none.css', '/files/' + encodeURIComponent(db)]) {
    const answer = await fetch(new URL(asked, base));
    assert.equal(answer.status, 404, asked);
  }
  assert.equal(files.length, 1, files.join());
  assert.ok(fs.existsSync(files[0]));
  const ended = new Promise((resolve) => server.on('exit', resolve));
  server.kill('SIGTERM');
  assert.equal(await ended, 0);
  assert.equal(fs.existsSync(files[0]), false);
});
