// The live page served by the program, used in a headless browser as a person would: type, Tab, press a button;
// what the page posts back reaches the database, and the page comes back as the server formats it.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { browserMissing, openPage, startServer } from './browser.mjs';

const skip = browserMissing() || (fs.existsSync('/usr/bin/sqlite3') ? false : 'no sqlite3');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-serve-'));
const db = path.join(folder, 'orders.db');
const definition = path.join(folder, 'orders.rps');

function sql(statement) {
  return execFileSync('sqlite3', [db, statement], { encoding: 'utf8' });
}

function button(name, x, action, text) {
  return `button(name=${name} band=header x="${x}" y="2" width="70" height="22" text="${text}" action="${action}")\n`;
}

fs.writeFileSync(definition,
  'release 11.5;\nrecordpane(units=1)\nheader(height=28)\ndetail(height=24)\n' +
  'table(column=(type=decimal(0) name=id dbname="t.id" key=yes update=yes) ' +
  'column=(type=char(20) name=name dbname="t.name" update=yes) ' +
  'column=(type=decimal(2) name=amount dbname="t.amount" update=yes validation="number(gettext()) >= 0" ' +
  'validationmsg="\'Amounts are never negative\'") ' +
  'retrieve="select id, name, amount from t order by id" update="t" updatewhere=0)\n' +
  button('update_b', 2, 13, 'Update') + button('append_b', 80, 11, 'Append') + button('delete_b', 158, 10, 'Delete') +
  button('next_b', 236, 4, 'Next') + button('prior_b', 314, 5, 'Prior') +
  'column(band=detail id=1 x="2" y="2" height="20" width="150" name=id tabsequence=10)\n' +
  'column(band=detail id=2 x="160" y="2" height="20" width="120" name=name tabsequence=20)\n' +
  'column(band=detail id=3 x="290" y="2" height="20" width="80" name=amount format="#,##0.00" tabsequence=30)\n' +
  'compute(band=detail x="380" y="2" height="20" width="80" name=twice expression="amount * 2" format="#,##0.00")\n' +
  'htmlgen(objectName="orders" pageSize="3")\n');

let server;
let base;
let browser;

test.before(async () => {
  if (skip) return;
  fs.rmSync(db, { force: true });
  sql("create table t (id integer primary key, name varchar(20), amount decimal(10,2));" +
      "insert into t values (1, 'one', 10.5), (2, 'two', null), (9007199254740993, 'Ärger & Co', 20)," +
      "(9007199254740994, 'four', 4), (9007199254740995, 'five', 5);");
  ({ server, base } = await startServer([definition, '--db', db, '--retrieve', '--serve', 'html', '127.0.0.1:0']));
  const args = ['--disable-gpu', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
});

test.after(async () => {
  await browser?.close();
  server?.kill('SIGTERM');
  fs.rmSync(folder, { recursive: true, force: true });
});

async function open() {
  const { page, errors } = await openPage(browser, base);
  // Every test starts on the first page: the one object the server keeps remembers the page it showed last.
  await page.evaluate(async () => {
    const body = new URLSearchParams({ orders_action: 'PageFirst', orders_context: orders.context });
    await fetch('/', { method: 'POST', body });
  });
  await page.goto(base, { waitUntil: 'load' });
  return { page, errors };
}

async function press(page, name) {
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`input[name="${name}"]`)]);
}

test('an edit typed into a cell reaches the database and comes back formatted', { skip }, async () => {
  const { page, errors } = await open();
  await page.click('input[name="amount_2"]');
  await page.fill('input[name="amount_2"]', '1234.5');
  await page.keyboard.press('Tab');
  // The computed field follows on the page before anything is posted.
  assert.equal(await page.evaluate(() => orders.gobs.twice.compute({ row: 2, rp: orders, currentText: '' })), 2469);
  await press(page, 'update_b');
  assert.equal(sql('select amount from t where id = 9007199254740993'), '1234.5\n');
  assert.equal(await page.inputValue('input[name="amount_2"]'), '1,234.50');
  assert.deepEqual(errors, []);
  await page.close();
});

test('rows appended and deleted on the page are inserted and deleted in the database', { skip }, async () => {
  const { page, errors } = await open();
  await press(page, 'append_b');
  // The new row stands last; the page that shows it is the last one.
  const last = await page.evaluate(() => orders.rows.length - 1);
  await page.click(`input[name="id_${last}"]`);
  // A key beyond the digits of the page's numbers reaches the database whole.
  await page.fill(`input[name="id_${last}"]`, '9223372036854775807');
  await page.keyboard.press('Tab');
  await page.fill(`input[name="name_${last}"]`, 'seventy & seven');
  await page.keyboard.press('Tab');
  await press(page, 'update_b');
  assert.equal(sql('select name, amount from t where id = 9223372036854775807'), 'seventy & seven|\n');
  // Delete the row holding "one" on the first page.
  const first = await open();
  await first.page.click('input[name="name_0"]');
  await press(first.page, 'delete_b');
  await press(first.page, 'update_b');
  assert.equal(sql("select count(*) from t where name = 'one'"), '0\n');
  assert.deepEqual(errors, []);
  assert.deepEqual(first.errors, []);
  await page.close();
  await first.page.close();
});

test('paging shows the next rows and back', { skip }, async () => {
  const { page, errors } = await open();
  const firstName = await page.inputValue('input[name="name_0"]');
  await press(page, 'next_b');
  const names = await page.$$eval('input[name^="name_"]', (inputs) => inputs.map((i) => i.value));
  assert.ok(!names.includes(firstName), names.join());
  await press(page, 'prior_b');
  assert.equal(await page.inputValue('input[name="name_0"]'), firstName);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a value the rule refuses is refused with its message on the page and by the server', { skip }, async () => {
  const { page, errors } = await open();
  const messages = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    dialog.dismiss();
  });
  await page.click('input[name="amount_0"]');
  await page.fill('input[name="amount_0"]', '-3');
  await page.keyboard.press('Tab');
  await page.waitForTimeout(200);
  assert.deepEqual(messages, ['Amounts are never negative']);
  // A post that skips the page's script is refused by the server, which says so above the page.
  const state = await page.evaluate(() => orders.context);
  const key = /\(1 0 '([^']*)'\)/.exec(await page.evaluate(() => orders.rows[0][0].key ?? ''))?.[1];
  const id = key ?? (await page.inputValue('input[name="id_0"]'));
  const posted = await page.evaluate(async ({ state, id }) => {
    const body = new URLSearchParams({ orders_action: 'Update',
      orders_context: state + `((ModifyRow 0 ((1 0 '${id}')) ((3 0 '-3'))))` });
    const answer = await fetch('/', { method: 'POST', body });
    return answer.text();
  }, { state, id });
  assert.match(posted, /refused \(-1\): Amounts are never negative/);
  assert.equal(sql(`select count(*) from t where amount < 0`), '0\n');
  assert.deepEqual(errors, []);
  await page.close();
});

test('a refused value then a click on Update: one message, the focus back in the cell, nothing posted',
  { skip }, async () => {
    const { page, errors } = await open();
    const messages = [];
    page.on('dialog', (dialog) => {
      messages.push(dialog.message());
      // A person reads the message before pressing OK; no more than a few of them would be pressed.
      if (messages.length < 20) dialog.accept();
    });
    let posts = 0;
    page.on('request', (request) => {
      if (request.method() === 'POST') posts++;
    });
    const before = sql('select amount from t order by id');
    await page.click('input[name="amount_0"]');
    await page.fill('input[name="amount_0"]', '-3');
    await page.click('input[name="update_b"]');
    await page.waitForTimeout(500);
    assert.deepEqual(messages, ['Amounts are never negative']);
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'amount_0');
    assert.equal(posts, 0);
    // A second click says it once more, and a value the rule takes then goes through.
    await page.click('input[name="update_b"]');
    await page.waitForTimeout(500);
    assert.deepEqual(messages, ['Amounts are never negative', 'Amounts are never negative']);
    assert.equal(await page.evaluate(() => document.activeElement?.name), 'amount_0');
    assert.equal(sql('select amount from t order by id'), before);
    await page.fill('input[name="amount_0"]', '7.25');
    await press(page, 'update_b');
    assert.equal(sql('select amount from t order by id limit 1'), '7.25\n');
    assert.equal(messages.length, 2);
    assert.deepEqual(errors, []);
    await page.close();
  });

// Posts an action with the page's own state, as the page's control does, and loads the page that follows.
async function postAction(page, action, extra = '') {
  await page.evaluate(async ({ action, extra }) => {
    // The page's state, and the user's part: the posted extra, or what the page recorded.
    const state = extra ? orders.context + extra : orders.GetFullContext();
    const body = new URLSearchParams({ orders_action: action, orders_context: state });
    await fetch('/', { method: 'POST', body });
  }, { action, extra });
  await page.goto(base, { waitUntil: 'load' });
}

test('a posted sort orders the rows, and one that is an expression is refused', { skip }, async () => {
  const { page, errors } = await open();
  await postAction(page, 'Sort', "((SortString 'name d'))");
  const names = await page.$$eval('input[name^="name_"]', (inputs) => inputs.map((i) => i.value));
  // In the engine's collation, where "Ä" sorts beside "A".
  const collator = new Intl.Collator('und');
  assert.deepEqual(names, [...names].sort((a, b) => collator.compare(b, a)));
  await postAction(page, 'Sort', "((SortString 'profilestring(~'x.ini~', ~'a~', ~'b~', name) a'))");
  assert.match(await page.content(), /refused \(-5\)/);
  await postAction(page, 'Sort', "((SortString 'id a'))");
  assert.deepEqual(errors, []);
  await page.close();
});

test('query mode is switched on and off by its action', { skip }, async () => {
  const { page, errors } = await open();
  await postAction(page, 'QueryModeOn');
  // The criteria rows are empty.
  const values = await page.$$eval('input[name^="name_"]', (inputs) => inputs.map((i) => i.value));
  assert.ok(values.every((v) => v === ''), values.join());
  await postAction(page, 'QueryModeOn');
  assert.notEqual(await page.inputValue('input[name="name_0"]'), '');
  assert.deepEqual(errors, []);
  await page.close();
});

test('criteria typed in query mode pick the rows and their order of the next retrieve, on every kind of page',
  { skip }, async () => {
    const queried = path.join(folder, 'query.db');
    execFileSync('sqlite3', [queried, 'create table t (id integer primary key, name varchar(20), amount decimal(10,2));' +
      "insert into t values (1, 'one', 10.5), (2, 'two', null), (3, 'three', 20), (4, 'four', 4), (5, 'five', 5);"]);
    const queries = path.join(folder, 'query.rps');
    fs.writeFileSync(queries,
      'release 11.5;\nrecordpane(units=1)\nheader(height=28)\ndetail(height=24)\n' +
      'table(column=(type=long name=id dbname="t.id" key=yes update=yes) ' +
      'column=(type=char(20) name=name dbname="t.name" update=yes) ' +
      'column=(type=decimal(2) name=amount dbname="t.amount" update=yes) ' +
      'retrieve="select id, name, amount from t order by id" update="t" updatewhere=0)\n' +
      button('query_b', 2, 18, 'Query') + button('sort_b', 80, 19, 'Sort') + button('retrieve_b', 158, 2, 'Retrieve') +
      'column(band=detail id=1 x="2" y="2" height="20" width="60" name=id tabsequence=10)\n' +
      'column(band=detail id=2 x="70" y="2" height="20" width="120" name=name tabsequence=20)\n' +
      'column(band=detail id=3 x="200" y="2" height="20" width="80" name=amount tabsequence=30)\n' +
      'htmlgen(objectName="orders")\n');
    for (const kind of ['html', 'xhtml', 'xmlweb']) {
      const served = await startServer([queries, '--db', queried, '--retrieve', '--modify',
        'recordpane.htmlgen.queryModeRendering=yes', '--serve', kind, '127.0.0.1:0']);
      try {
        const { page, errors } = await openPage(browser, served.base);
        const messages = [];
        page.on('dialog', (dialog) => {
          messages.push(dialog.message());
          dialog.dismiss();
        });
        const click = (name) => Promise.all([page.waitForNavigation({ waitUntil: 'load' }),
          page.click(`input[name$="${name}"]`)]);
        // A cell of the sort row is a list on some pages; the criteria are typed.
        const enter = async (name, text) => {
          const cell = page.locator(`[name$="${name}"]`);
          if (await cell.evaluate((element) => element.tagName === 'SELECT')) {
            await cell.selectOption(text);
            await cell.focus();
          } else {
            await cell.click();
            await cell.fill(text);
          }
          await page.keyboard.press('Tab');
        };
        // Query mode with its sort row: names descending, then the rows of an amount below 6 or the name "one".
        await click('sort_b');
        await enter('name_0', 'Descending');
        await enter('amount_1', '< 6');
        await enter('name_2', 'one');
        await click('query_b');
        await click('retrieve_b');
        const names = await page.$$eval('input[name*="name_"]', (inputs) => inputs.map((i) => i.value));
        assert.deepEqual(names, ['one', 'four', 'five'], kind);
        assert.deepEqual(messages, [], kind);
        assert.deepEqual(errors, [], kind);
        await page.close();
      } finally {
        const ended = new Promise((resolve) => served.server.on('exit', resolve));
        served.server.kill('SIGTERM');
        await ended;
      }
    }
  });
