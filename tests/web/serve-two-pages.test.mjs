// Two browser pages open on the one object that the program's server keeps, as two tabs of one person: what one
// page changed is written once, whatever the other asked for in between, and a page that the other's change made
// out of date says so and writes nothing.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { browserMissing, launchBrowser, openPage, startServer } from './browser.mjs';

const skip = browserMissing() || (fs.existsSync('/usr/bin/sqlite3') ? false : 'no sqlite3');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-two-pages-'));
const definition = path.join(folder, 'orders.rps');

function button(name, x, action, text) {
  return `button(name=${name} band=header x="${x}" y="2" width="70" height="22" text="${text}" action="${action}")\n`;
}

// The key is the database's: a new order is typed without one.
fs.writeFileSync(definition,
  'release 11.5;\nrecordpane(units=1)\nheader(height=28)\ndetail(height=24)\n' +
  'table(column=(type=long name=id dbname="orders.id" key=yes) ' +
  'column=(type=char(20) name=customer dbname="orders.customer" update=yes) ' +
  'column=(type=long name=quantity dbname="orders.quantity" update=yes) ' +
  'column=(type=date name=placed dbname="orders.placed" update=yes) ' +
  'retrieve="select id, customer, quantity, placed from orders order by id" update="orders" updatewhere=0)\n' +
  button('update_b', 2, 13, 'Update') + button('append_b', 80, 11, 'Append') + button('prior_b', 158, 5, 'Prior') +
  'column(band=detail id=1 x="2" y="2" height="20" width="50" name=id)\n' +
  'column(band=detail id=2 x="60" y="2" height="20" width="120" name=customer tabsequence=10)\n' +
  'column(band=detail id=3 x="190" y="2" height="20" width="60" name=quantity tabsequence=20)\n' +
  'column(band=detail id=4 x="260" y="2" height="20" width="90" name=placed format="yyyy-mm-dd" tabsequence=30)\n' +
  'htmlgen(objectName="orders" pageSize="3")\n');

let browser;

test.before(async () => {
  if (skip) return;
  browser = await launchBrowser();
});

test.after(async () => {
  await browser?.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

async function press(page, name) {
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click(`[name$="${name}"]`)]);
}

// The page's message above the rows, empty when it shows none.
function message(page) {
  return page.evaluate(() => document.querySelector('p.recordpane-message')?.textContent ?? '');
}

for (const kind of ['html', 'xhtml', 'xmlweb']) {
  test(`${kind}: an order appended in one page is inserted once when another page was opened before its Update`,
    { skip }, async () => {
      const db = path.join(folder, `${kind}.db`);
      execFileSync('sqlite3', [db, 'create table orders (id integer primary key, customer varchar(20), ' +
        "quantity integer, placed date); insert into orders (customer, quantity, placed) values ('Ada', 1, " +
        "'2026-01-05'), ('Bruno', 2, '2026-01-06'), ('Chiara', 3, '2026-01-07'), ('Dev', 4, '2026-01-08');"]);
      const sql = (statement) => execFileSync('sqlite3', [db, statement], { encoding: 'utf8' });
      const { server, base } = await startServer([definition, '--db', db, '--retrieve', '--serve', kind, '127.0.0.1:0']);
      try {
        const a = await openPage(browser, base);
        await press(a.page, 'append_b');
        // The new row's cells, typed into as a person does.
        const customer = await a.page.evaluate(() => [...document.querySelectorAll('input')]
          .filter((input) => /customer_\d+$/.test(input.name) && input.value === '').map((input) => input.name).pop());
        assert.ok(customer, kind);
        await a.page.click(`[name="${customer}"]`);
        await a.page.keyboard.type('Eda');
        await a.page.keyboard.press('Tab');
        await a.page.keyboard.type('5');
        await a.page.keyboard.press('Tab');
        await a.page.keyboard.type('2026-03-04');
        await a.page.keyboard.press('Tab');
        await press(a.page, 'prior_b');
        const b = await openPage(browser, base);
        await press(a.page, 'update_b');
        assert.equal(await message(a.page), '', kind);
        assert.equal(sql("select count(*), quantity, placed from orders where customer = 'Eda'"), '1|5|2026-03-04\n',
          kind);
        // The page opened before that Update is out of date: it says so and writes nothing; shown again, it works.
        await press(b.page, 'update_b');
        assert.match(await message(b.page), /out of date/, kind);
        await press(b.page, 'update_b');
        assert.equal(await message(b.page), '', kind);
        assert.equal(sql('select count(*) from orders'), '5\n', kind);
        assert.deepEqual(a.errors, [], kind);
        assert.deepEqual(b.errors, [], kind);
        await a.page.close();
        await b.page.close();
      } finally {
        const ended = new Promise((resolve) => server.on('exit', resolve));
        server.kill('SIGTERM');
        await ended;
      }
    });
}
