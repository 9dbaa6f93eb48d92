// The XML web page served by the program, in a headless browser: the browser's XSLT shows the rows, which sort by a
// column and page without a post; rows inserted and deleted on the client reach the database on Update; a tree
// opens, closes and selects nodes, and keeps them across a post.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn, execFileSync } from 'node:child_process';
import { chromium } from 'playwright-core';
import { program, browserMissing, openPage, startServer } from './browser.mjs';
import { sourceRoot } from './support.mjs';

const skip = browserMissing() || (fs.existsSync('/usr/bin/sqlite3') ? false : 'no sqlite3') ||
  (fs.existsSync('/usr/bin/xsltproc') ? false : 'no xsltproc');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-xmlweb-'));
const db = path.join(folder, 'shop.db');

function sql(statement, file = db) {
  return execFileSync('sqlite3', [file, statement], { encoding: 'utf8' });
}

const servers = [];
let browser;

// Serves the definition file as an XML web page over the database file; the address it listens on. `steps` run
// before the page is served.
function serveFile(definition, own, steps = []) {
  const server = spawn(program, [definition, '--db', own, '--retrieve', ...steps, '--serve', 'xmlweb', '127.0.0.1:0'],
    { env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' }, stdio: ['ignore', 'pipe', 'pipe'] });
  servers.push(server);
  return new Promise((resolve, reject) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const found = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(out);
      if (found) resolve(found[1]);
    });
    server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
  });
}

// Serves a definition as an XML web page over a database of its own; the address it listens on and the database.
// `steps` run before the page is served.
async function serve(name, text, steps = []) {
  const definition = path.join(folder, name);
  fs.writeFileSync(definition, text);
  const own = path.join(folder, `${name}.db`);
  fs.copyFileSync(db, own);
  return { base: await serveFile(definition, own, steps), db: own };
}

function open(base) {
  return openPage(browser, base);
}

// The rows shown: the texts and edit values of each detail row, in page order.
function shownRows(page, control) {
  return page.$$eval(`[id^="${control}_detail_"]`, (rows) => rows.map((row) => {
    const parts = [];
    for (const element of row.querySelectorAll('*')) {
      if (element.tagName === 'INPUT') parts.push(element.value);
      else if (!element.children.length && element.textContent.trim()) parts.push(element.textContent.trim());
    }
    return parts.join('|');
  }));
}

// The rows that xsltproc writes from the page's data and stylesheet as the client holds them now (its sort, page and
// open tree nodes applied), read as shownRows reads the page: the browser's transform must show the same.
async function xsltprocRows(page, control) {
  const [xsl, xml] = await page.evaluate((name) => {
    const renderer = window[name].xmlRenderer;
    return [new XMLSerializer().serializeToString(renderer.rpXSL), new XMLSerializer().serializeToString(renderer.rpXML)];
  }, control);
  const xslFile = path.join(folder, 'now.xsl');
  const xmlFile = path.join(folder, 'now.xml');
  fs.writeFileSync(xslFile, xsl);
  fs.writeFileSync(xmlFile, xml.replace(/^<\?xml-stylesheet[^>]*\?>/, ''));
  const out = execFileSync('xsltproc', [xslFile, xmlFile], { encoding: 'utf8' });
  return page.evaluate(([html, name]) => {
    const doc = new DOMParser().parseFromString(html, 'application/xml');
    return [...doc.querySelectorAll(`[id^="${name}_detail_"]`)].map((row) => {
      const parts = [];
      for (const element of row.querySelectorAll('*')) {
        if (element.localName === 'input') parts.push(element.getAttribute('value') ?? '');
        else if (!element.children.length && element.textContent.trim()) parts.push(element.textContent.trim());
      }
      return parts.join('|');
    });
  }, [out, control]);
}

test.before(async () => {
  if (skip) return;
  sql('create table product (id integer primary key, name varchar(30), price decimal(10,2));' +
      "insert into product values (1, 'Tea', 3.4), (2, 'Bread', 4.2), (3, 'Apples', 2.7), (4, 'Milk', 1.29)," +
      "(5, 'Cheese', 4.75), (6, 'Coffee', 9.9), (7, 'Yoghurt', 2.49);" +
      'create table node (id integer primary key, kind varchar(10), name varchar(20));' +
      "insert into node values (1, 'fruit', 'apple'), (2, 'fruit', 'pear'), (3, 'nuts', 'almond'), (4, 'nuts', 'hazel');");
  const args = ['--disable-gpu', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
});

test.after(async () => {
  await browser?.close();
  for (const server of servers) server.kill('SIGTERM');
  fs.rmSync(folder, { recursive: true, force: true });
});

const products = 'release 11.5;\nrecordpane(units=1)\nheader(height=24)\ndetail(height=24)\n' +
  'table(column=(type=long name=id dbname="product.id" key=yes update=yes) ' +
  'column=(type=char(30) name=name dbname="product.name" update=yes) ' +
  'column=(type=decimal(2) name=price dbname="product.price" update=yes) ' +
  'retrieve="select id, name, price from product order by id" update="product" updatewhere=0)\n' +
  'text(name=name_t band=header x="70" y="2" width="120" height="20" text="Name")\n' +
  'column(name=id band=detail id=1 x="2" y="2" width="60" height="20" tabsequence=10)\n' +
  'column(name=name band=detail id=2 x="70" y="2" width="120" height="20" tabsequence=20)\n' +
  'column(name=price band=detail id=3 x="200" y="2" width="80" height="20" tabsequence=30)\n' +
  'htmlgen(objectName="shop" pageSize="3" pagingMethod=2 clientScriptable="1")\n';

test('a heading sorts the rows one way and back, and pages turn without a post', { skip }, async () => {
  const { base } = await serve('sort.rps', products);
  const { page, errors } = await open(base);
  assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea|3.4', '2|Bread|4.2', '3|Apples|2.7']);
  let posts = 0;
  page.on('request', (request) => { if (request.method() === 'POST') posts++; });
  await page.evaluate(() => shop.xmlRenderer.orderBy('shop_name', 'text'));
  assert.deepEqual(await shownRows(page, 'shop'), ['3|Apples|2.7', '2|Bread|4.2', '1|Tea|3.4']);
  await page.evaluate(() => shop.xmlRenderer.orderBy('shop_name', 'text'));
  assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea|3.4', '2|Bread|4.2', '3|Apples|2.7']);
  await page.evaluate(() => shop.xmlRenderer.orderBy('shop_id', 'number'));
  await page.evaluate(() => shop.performAction('PageNext'));
  assert.deepEqual(await shownRows(page, 'shop'), ['4|Milk|1.29', '5|Cheese|4.75', '6|Coffee|9.9']);
  assert.deepEqual(await xsltprocRows(page, 'shop'), await shownRows(page, 'shop'));
  await page.evaluate(() => shop.performAction('PageLast'));
  assert.deepEqual(await shownRows(page, 'shop'), ['7|Yoghurt|2.49']);
  assert.deepEqual(await xsltprocRows(page, 'shop'), await shownRows(page, 'shop'));
  await page.evaluate(() => shop.performAction('PagePrior'));
  assert.deepEqual(await shownRows(page, 'shop'), ['4|Milk|1.29', '5|Cheese|4.75', '6|Coffee|9.9']);
  assert.equal(posts, 0);
  assert.deepEqual(errors, []);
  await page.close();
});

// The cells of every detail row under a node, of the live page or of a parsed document: texts and the values of edit
// fields, checked boxes and selected options.
function cellsOf(root) {
  const valueOf = (node) => (typeof node.value === 'string' ? node.value : node.getAttribute('value') ?? '');
  const checked = (node) => (typeof node.checked === 'boolean' ? node.checked : node.hasAttribute('checked'));
  const name = (node) => node.localName.toLowerCase();
  return [...root.querySelectorAll('[id*="_detail_"]')].map((row) => {
    const parts = [];
    const walk = (node) => {
      for (const child of node.childNodes) {
        if (child.nodeType === 3) {
          if (child.textContent.trim()) parts.push(child.textContent.trim().replace(/\s+/g, ' '));
        } else if (child.nodeType === 1) {
          const tag = name(child);
          if (tag === 'script' || tag === 'style' || tag === 'option') continue;
          if (tag === 'input') {
            if (child.getAttribute('type') === 'text' || child.getAttribute('type') === 'password' || checked(child)) {
              parts.push(valueOf(child));
            }
          } else if (tag === 'textarea') {
            parts.push(typeof child.value === 'string' ? child.value : child.textContent);
          } else if (tag === 'select') {
            const options = [...child.querySelectorAll('option')];
            const chosen = options.find((o) => (typeof o.selected === 'boolean' ? o.selected : o.hasAttribute('selected')));
            parts.push(chosen ? valueOf(chosen) : '');
          } else {
            walk(child);
          }
        }
      }
    };
    walk(row);
    return parts.join('|');
  });
}

test('the browser shows the cells that xsltproc writes for the stylesheet of every example', { skip }, async () => {
  const examples = ['tabular.rps', 'form.rps', 'group.rps', 'grid.rps', 'stock.rps', 'labels.rps', 'customer-orders.rps',
    'composite.rps', 'pictures.rps', 'order-entry.rps', 'web/positioned.rps', 'web/table.rps', 'web/grid.rps',
    'web/enhanced-grid.rps', 'web/labels.rps', 'web/product-template.rps', 'product-notes.rps', 'dd_product.rps',
    'crosstab-static.rps', 'crosstab-dynamic.rps', 'handwriting.rps'];
  const shop = path.join(sourceRoot, 'examples', 'shop.sql');
  for (const example of examples) {
    const { server, base } = await startServer([path.join(sourceRoot, 'examples', example), '--db', shop, '--retrieve',
      '--serve', 'xmlweb', '127.0.0.1:0']);
    servers.push(server);
    const { page, errors } = await open(base);
    const files = await page.evaluate(() => {
      const renderer = Object.values(window).find((v) => v && v.rpXSLfile && v.rpXML);
      return renderer ? [renderer.rpXSLfile, new XMLSerializer().serializeToString(renderer.rpXML)] : null;
    });
    assert.ok(files, `${example}: no transformed data`);
    const stylesheet = path.join(folder, 'page.xsl');
    const data = path.join(folder, 'page.xml');
    fs.writeFileSync(stylesheet, await (await fetch(new URL(files[0], base))).text());
    fs.writeFileSync(data, files[1]);
    const written = execFileSync('xsltproc', [stylesheet, data], { encoding: 'utf8' });
    const shown = await page.evaluate(`(${cellsOf})(document)`);
    const text = written.replace(/^<\?xml[^>]*\?>/, '');
    const transformed = await page.evaluate(`(() => {
      const parsed = new DOMParser().parseFromString('<page>' + ${JSON.stringify(text)} + '</page>', 'text/xml');
      return (${cellsOf})(parsed);
    })()`);
    assert.ok(shown.length > 0, `${example}: no rows shown`);
    assert.deepEqual(shown, transformed, example);
    assert.deepEqual(errors, [], example);
    await page.close();
    server.kill('SIGTERM');
  }
});

test('a reload shows a callback-paged page; a callback without the transform mark is refused and the client posts it once',
  { skip }, async () => {
  const callbackPaged = products.replace('pagingMethod=2', 'pagingMethod=1');
  const { base } = await serve('callback.rps', callbackPaged, ['--modify', 'recordpane.htmlgen.hostedweb=yes']);
  const { page, errors } = await open(base);
  const answers = [];
  await page.route('**/callback', async (route) => {
    const response = await route.fetch();
    const body = await response.text();
    answers.push(body);
    await route.fulfill({ response, body });
  });
  const first = ['1|Tea|3.4', '2|Bread|4.2', '3|Apples|2.7'];
  assert.deepEqual(await shownRows(page, 'shop'), first);
  // A reload is a page request, not a callback: it shows the page.
  await page.reload({ waitUntil: 'load' });
  assert.deepEqual(await shownRows(page, 'shop'), first);
  // A state that lacks the mark of a client that transforms the data itself: the server answers that it must post,
  // without turning the page, and the post turns it once.
  await page.evaluate(() => { shop.context = shop.context.replace('(xsl ', '(xml '); });
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => shop.performAction('PageNext'))]);
  assert.deepEqual(answers, ['<XSL-Required />']);
  const second = ['4|Milk|1.29', '5|Cheese|4.75', '6|Coffee|9.9'];
  assert.deepEqual(await shownRows(page, 'shop'), second);
  await page.reload({ waitUntil: 'load' });
  assert.deepEqual(await shownRows(page, 'shop'), second);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a callback-paged page turns its pages by callback, from its first page, after a reload and after an edit, and ' +
  'says why an Update is refused', { skip }, async () => {
  const callbackPaged = products.replace('pagingMethod=2', 'pagingMethod=1');
  const { base, db: rows } = await serve('turns.rps', callbackPaged, ['--modify', 'recordpane.htmlgen.hostedweb=yes']);
  const { page, errors } = await open(base);
  const answers = [];
  page.on('response', async (response) => {
    if (response.url().endsWith('/callback')) answers.push(await response.text());
  });
  let posts = 0;
  page.on('request', (request) => { if (request.method() === 'POST' && !request.url().endsWith('/callback')) posts++; });
  // One page action by callback: the rows it shows once the answer is transformed.
  const turn = async (action, expected) => {
    const before = answers.length;
    await page.evaluate((a) => shop.performAction(a), action);
    for (let i = 0; i < 100 && (answers.length === before || String(await shownRows(page, 'shop')) !== String(expected));
      i++) {
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    assert.deepEqual(await shownRows(page, 'shop'), expected, action);
  };
  const second = ['4|Milk|1.29', '5|Cheese|4.75', '6|Coffee|9.9'];
  await turn('PageNext', second);
  await turn('PageNext', ['7|Yoghurt|2.49']);
  await turn('PagePrior', second);
  // The answers are the data of the page, with the row script at the end, and the client's stylesheet still sorts.
  assert.ok(answers.every((a) => a.startsWith('<') && a.includes('<![CDATA[') && !a.includes('<html')), answers[0]);
  await page.evaluate(() => shop.xmlRenderer.orderBy('shop_name', 'text'));
  assert.deepEqual(await shownRows(page, 'shop'), ['5|Cheese|4.75', '6|Coffee|9.9', '4|Milk|1.29']);
  // A reload shows the page where it stands, and its pages turn by callback too.
  await page.reload({ waitUntil: 'load' });
  assert.deepEqual(await shownRows(page, 'shop'), second);
  await turn('PageFirst', ['1|Tea|3.4', '2|Bread|4.2', '3|Apples|2.7']);
  // An edit goes with the next action, once: the page turns and the database has it.
  await page.evaluate(() => shop.SetItem(2, 2, "O'Brien {x} & Co"));
  await turn('PageNext', second);
  await turn('PagePrior', ['1|Tea|3.4', "2|O'Brien {x} & Co|4.2", '3|Apples|2.7']);
  await turn('Update', ['1|Tea|3.4', "2|O'Brien {x} & Co|4.2", '3|Apples|2.7']);
  assert.equal(sql('select name from product where id = 2', rows), "O'Brien {x} & Co\n");
  // An Update that the database refuses says why above the page, which keeps the edit; the next action's answer
  // takes the reason away.
  const message = () => page.evaluate(() => document.querySelector('p.recordpane-message')?.textContent ?? '');
  await page.evaluate(() => shop.SetItem(3, 1, 1));
  await turn('Update', ['1|Tea|3.4', "2|O'Brien {x} & Co|4.2", '1|Apples|2.7']);
  assert.match(await message(), /"Update" was refused .*UNIQUE/);
  assert.equal(sql('select count(*) from product where id = 3', rows), '1\n');
  await page.evaluate(() => shop.SetItem(3, 1, 3));
  await turn('PageNext', second);
  assert.equal(await message(), '');
  assert.equal(posts, 0);
  assert.deepEqual(errors, []);
  await page.close();
});

test('the summary shows under the last page of rows, sorted or not', { skip }, async () => {
  const withSummary = products.replace('detail(height=24)\n', 'detail(height=24)\nsummary(height=24)\n')
    .replace('htmlgen(', 'compute(name=rows band=summary x="2" y="2" width="60" height="20" expression="count(id for all)")\n' +
      'htmlgen(');
  const { base } = await serve('summary.rps', withSummary);
  const { page, errors } = await open(base);
  const lastPage = async () => {
    await page.evaluate(() => shop.performAction('PageLast'));
    return page.evaluate(() => {
      const row = document.querySelector('[id^="shop_detail_"]');
      const total = [...document.querySelectorAll('#shop *')].find((e) => !e.children.length && e.textContent.trim() === '7');
      return [row.className, [...row.querySelectorAll('input')].some((input) => input.value === 'Yoghurt'),
        total ? total.getBoundingClientRect().top : null,
        row.getBoundingClientRect().top];
    });
  };
  const unsorted = await lastPage();
  assert.deepEqual(unsorted.slice(0, 2), ['shop_detail_0', true]);
  assert.ok(unsorted[2] > unsorted[3], JSON.stringify(unsorted));
  // A heading click sorts the page's rows; the summary has no name to sort by and stays below them.
  await page.evaluate(() => { shop.performAction('PageFirst'); shop.xmlRenderer.orderBy('shop_name', 'text'); });
  assert.deepEqual(await lastPage(), unsorted);
  assert.deepEqual(errors, []);
  await page.close();
});

test('a value typed into a row is still shown after the page turns away and back', { skip }, async () => {
  const { base } = await serve('typed.rps', products);
  const { page, errors } = await open(base);
  // The editing cycle of the row's name, as its focus and blur handlers run it.
  await page.evaluate(() => {
    const name = document.querySelector('[name="shop_name_0"]');
    shop.itemGainFocus(0, 2, name, shop.gobs.name);
    name.value = 'Tea & Cake';
    name.bChanged = true;
    return shop.itemLoseFocus(name);
  });
  assert.equal(await page.evaluate(() => shop.GetItem(1, 'name')), 'Tea & Cake');
  await page.evaluate(() => { shop.performAction('PageNext'); shop.performAction('PagePrior'); });
  assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea & Cake|3.4', '2|Bread|4.2', '3|Apples|2.7']);
  // The page's script sets a value on another page: it is there when that page is shown.
  await page.evaluate(() => { shop.SetItem(5, 'price', 5.5); shop.performAction('PageNext'); });
  assert.deepEqual(await shownRows(page, 'shop'), ['4|Milk|1.29', '5|Cheese|5.5', '6|Coffee|9.9']);
  assert.deepEqual(errors, []);
  await page.close();
});

test('under client paging a value typed with keys stays as the pages turn and Update stores it; the footer ' +
  'follows the page, its buttons whole, as a form and as a grid', { skip }, async () => {
  const withFooter = products.replace('detail(height=24)\n', 'detail(height=24)\nfooter(height=28)\n')
    .replace('htmlgen(', 'button(name=update_b band=footer x="2" y="2" width="70" height="22" text="Update" ' +
      'action="13")\nbutton(name=prior_b band=footer x="130" y="2" width="70" height="22" text="Prior" action="5")\n' +
      'button(name=next_b band=footer x="210" y="2" width="70" height="22" text="Next" action="4")\n' +
      'htmlgen(');
  for (const [style, text] of [['form', withFooter],
    ['grid', withFooter.replace('recordpane(units=1)', 'recordpane(units=1 processing=1)')]]) {
    const { base, db: rows } = await serve(`typed-${style}.rps`, text);
    const { page, errors } = await open(base);
    // One-line edits, each on a line of its own.
    assert.deepEqual(await page.$$eval('#shop textarea', (areas) => areas.length), 0, style);
    await page.click('[name="shop_name_1"]');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Rye bread');
    await page.keyboard.press('Tab');
    await page.click('[name="shop_next_b"]');
    assert.deepEqual(await shownRows(page, 'shop'), ['4|Milk|1.29', '5|Cheese|4.75', '6|Coffee|9.9'], style);
    await page.click('[name="shop_prior_b"]');
    assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea|3.4', '2|Rye bread|4.2', '3|Apples|2.7'], style);
    // The footer stands under the page's last row, and what the control clips leaves its buttons whole.
    const placed = await page.evaluate(() => {
      const box = (e) => e.getBoundingClientRect();
      const last = box(document.getElementById('shop_detail_2'));
      const control = box(document.getElementById('shop_recordpane'));
      return [...document.querySelectorAll('[name$="_b"]')].map((button) => {
        const b = box(button);
        return [b.top - last.bottom, b.bottom <= control.bottom && b.right <= control.right,
          document.elementFromPoint(b.left + b.width / 2, b.bottom - 2) === button];
      });
    });
    assert.equal(placed.length, 3, style);
    for (const [gap, inside, hit] of placed) {
      assert.ok(gap >= 0 && gap < 10 && inside && hit, `${style}: ${JSON.stringify(placed)}`);
    }
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('[name="shop_update_b"]')]);
    assert.equal(sql('select name from product where id = 2', rows), 'Rye bread\n', style);
    assert.deepEqual(errors, [], style);
    await page.close();
  }
});

test('a row inserted and a row deleted on the client reach the database on Update', { skip }, async () => {
  const { base, db: rows } = await serve('edit.rps', products);
  const { page, errors } = await open(base);
  // Delete the second row, then insert one before the first and fill it in.
  await page.evaluate(() => { shop.actionRow = 1; shop.performAction('DeleteRow'); });
  assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea|3.4', '3|Apples|2.7', '4|Milk|1.29']);
  await page.evaluate(() => { shop.actionRow = 0; shop.performAction('InsertRow'); });
  assert.deepEqual(await shownRows(page, 'shop'), ['||', '1|Tea|3.4', '3|Apples|2.7']);
  assert.deepEqual(await xsltprocRows(page, 'shop'), await shownRows(page, 'shop'));
  // The client's rows follow: the deleted row is gone and the new one waits, empty, in its place.
  assert.deepEqual(await page.evaluate(() => [shop.rows.length, shop.rows[0][0].itemStatus, shop.rows[2][2]]),
    [7, 2, 'Apples']);
  // The page's script fills the new row in, as a host's script would.
  await page.evaluate(() => [shop.SetItem(1, 1, 77), shop.SetItem(1, 2, "O'Brien's & Co"), shop.SetItem(1, 3, 12.5)]);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => shop.performAction('Update'))]);
  assert.equal(sql("select count(*), sum(name = 'Bread') from product", rows), '7|0\n');
  assert.equal(sql('select name, price from product where id = 77', rows), "O'Brien's & Co|12.5\n");
  assert.deepEqual(errors, []);
  await page.close();
});

test('with two rows to a band, rows inserted and deleted on the client move across the bands and reach the database',
  { skip }, async () => {
    // Each row's objects end in the digit of its place in the band: id1, name1, price1 and id2, name2, price2.
    const across = products.replace('recordpane(units=1)', 'recordpane(units=1 rows_per_detail=2)')
      .replace(/column\(name=(\w+) band=detail id=(\d) x="(\d+)"([^\n]*)\n/g,
        (all, name, id, x, rest) => `column(name=${name}1 band=detail id=${id} row_in_detail=1 x="${x}"${rest}\n` +
          `column(name=${name}2 band=detail id=${id} row_in_detail=2 x="${Number(x) + 300}"${rest}\n`)
      .replace('pageSize="3"', 'pageSize="2"');
    const { base, db: rows } = await serve('across.rps', across);
    const { page, errors } = await open(base);
    // The data's rows, place by place: the id of each row in order, "" for a new row.
    const ids = () => page.evaluate(() => {
      const renderer = shop.xmlRenderer;
      return renderer.acrossRows().map((cells) => cells.find((c) => /_id\d$/.test(c.nodeName))?.textContent ?? '?');
    });
    const bands = () => page.evaluate(() => shop.xmlRenderer.detailRows().map((d) => d.getAttribute('row') + ':' +
      [...d.children].map((c) => c.nodeName.slice(-1)).join('')));
    assert.deepEqual(await ids(), ['1', '2', '3', '4', '5', '6', '7']);
    assert.equal(await page.evaluate(() => shop.rowsPerDetail), 2);
    await page.evaluate(() => { shop.actionRow = 1; shop.performAction('DeleteRow'); });
    assert.deepEqual(await ids(), ['1', '3', '4', '5', '6', '7']);
    assert.deepEqual(await bands(), ['0:111222', '2:111222', '4:111222']);
    await page.evaluate(() => { shop.actionRow = 3; shop.performAction('InsertRow'); });
    assert.deepEqual(await ids(), ['1', '3', '4', '', '5', '6', '7']);
    assert.deepEqual(await bands(), ['0:111222', '2:111222', '4:111222', '6:111']);
    // The page shows the bands of the rows; the last page holds the three last rows.
    assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea|3.4|3|Apples|2.7', '4|Milk|1.29|||']);
    assert.deepEqual(await xsltprocRows(page, 'shop'), await shownRows(page, 'shop'));
    await page.evaluate(() => shop.performAction('PageLast'));
    assert.deepEqual(await shownRows(page, 'shop'), ['5|Cheese|4.75|6|Coffee|9.9', '7|Yoghurt|2.49']);
    assert.deepEqual(await xsltprocRows(page, 'shop'), await shownRows(page, 'shop'));
    await page.evaluate(() => shop.performAction('PageFirst'));
    // The new row is the fourth: the page's script fills it in, as a host's script would.
    await page.evaluate(() => [shop.SetItem(4, 1, 78), shop.SetItem(4, 2, 'Zürich "Nüsse" & Co'), shop.SetItem(4, 3, 7.25)]);
    await page.evaluate(() => { shop.performAction('PageNext'); shop.performAction('PagePrior'); });
    assert.deepEqual(await shownRows(page, 'shop'), ['1|Tea|3.4|3|Apples|2.7', '4|Milk|1.29|78|Zürich "Nüsse" & Co|7.25']);
    assert.deepEqual(await xsltprocRows(page, 'shop'), await shownRows(page, 'shop'));
    // A row appended and deleted again, then the last row: the band it leaves empty goes.
    await page.evaluate(() => shop.performAction('AppendRow'));
    assert.deepEqual(await bands(), ['0:111222', '2:111222', '4:111222', '6:111222']);
    await page.evaluate(() => { shop.actionRow = 7; shop.performAction('DeleteRow'); });
    assert.deepEqual(await bands(), ['0:111222', '2:111222', '4:111222', '6:111']);
    await page.evaluate(() => { shop.actionRow = 6; shop.performAction('DeleteRow'); });
    assert.deepEqual(await bands(), ['0:111222', '2:111222', '4:111222']);
    assert.deepEqual(await ids(), ['1', '3', '4', '78', '5', '6']);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => shop.performAction('Update'))]);
    assert.equal(sql("select count(*), sum(name = 'Bread'), sum(name = 'Yoghurt') from product", rows), '6|0|0\n');
    assert.equal(sql('select name, price from product where id = 78', rows), 'Zürich "Nüsse" & Co|7.25\n');
    assert.deepEqual(errors, []);
    await page.close();
  });

test('with two rows to a band, each check box, radio group and list is named for its own row', { skip }, async () => {
  // Each control follows one of the other place, so that a row offset read from the control before it would be
  // the other place's.
  sql('create table member (id integer primary key, active char(1), tier integer, kind char(1));' +
      "insert into member values (1, 'Y', 2, 'a'), (2, 'N', 1, 'b'), (3, 'Y', 1, 'b'), (4, 'N', 2, 'a');");
  const control = (name, id, slot, x, tab, look) =>
    `column(name=${name}${slot} band=detail id=${id} row_in_detail=${slot} x="${x + (slot - 1) * 400}" y="4" ` +
    `width="70" height="18" tabsequence=${tab + (slot - 1) * 10} ${look})\n`;
  const check = 'checkbox.text="On" checkbox.on="Y" checkbox.off="N"';
  const { base } = await serve('places.rps', 'release 11.5;\nrecordpane(units=1 rows_per_detail=2)\ndetail(height=30)\n' +
    'table(column=(type=long name=id dbname="member.id" key=yes update=yes) ' +
    'column=(type=char(1) name=active dbname="member.active" update=yes) ' +
    'column=(type=long name=tier dbname="member.tier" update=yes values="Gold~t1/Silver~t2/") ' +
    'column=(type=char(1) name=kind dbname="member.kind" update=yes values="A~ta/B~tb/") ' +
    'retrieve="select id, active, tier, kind from member order by id" update="member")\n' +
    control('id', 1, 1, 0, 1, '') + control('active', 2, 2, 40, 2, check) + control('id', 1, 2, 0, 1, '') +
    control('active', 2, 1, 40, 2, check) + control('tier', 3, 1, 120, 3, 'ddlb.limit=0') +
    control('kind', 4, 2, 200, 4, 'radiobuttons.columns=2') + control('tier', 3, 2, 120, 3, 'ddlb.limit=0') +
    control('kind', 4, 1, 200, 4, 'radiobuttons.columns=2') +
    'htmlgen(objectName="club" pageSize="2" pagingMethod=2 clientScriptable="1")\n');
  const { page, errors } = await open(base);
  // Every control of place P on row R is named <control>P_R, and R mod 2 is P - 1.
  const names = (html) => [...html.matchAll(/name="club_(active|tier|kind)(\d)_(\d+)"/g)].map((m) => m.slice(1).join(' '));
  const shown = names(await page.evaluate(() => document.getElementById('club').innerHTML));
  assert.equal(new Set(shown).size, 12, shown.join(', '));   // three controls on each of the four rows
  for (const name of shown) {
    const [, place, row] = name.split(' ').map(Number);
    assert.equal(row % 2, place - 1, name);
  }
  // The selected and checked values are the rows' own.
  assert.deepEqual(await page.evaluate(() => [0, 1, 2, 3].map((r) => [
    document.querySelector(`[name="club_active${r % 2 + 1}_${r}"]`).checked,
    document.querySelector(`[name="club_tier${r % 2 + 1}_${r}"]`).value,
    document.querySelector(`[name="club_kind${r % 2 + 1}_${r}"]:checked`)?.value])),
  [[true, '2', 'a'], [false, '1', 'b'], [true, '1', 'b'], [false, '2', 'a']]);
  assert.deepEqual(await xsltprocRows(page, 'club'), await shownRows(page, 'club'));
  assert.deepEqual(errors, []);
  await page.close();
});

// The tree example, or `text` made of it, with every node closed on its first page (the example opens its first
// level), as a definition file of the folder.
function closedTree(name, text = fs.readFileSync(path.join(sourceRoot, 'examples', 'tree.rps'), 'utf8')) {
  const definition = path.join(folder, name);
  fs.writeFileSync(definition, text.replace('defaultexpandtolevel=2', 'defaultexpandtolevel=1'));
  return definition;
}

test('a tree opens to its default level on its first page, and a post keeps the nodes the user closed', { skip },
  async () => {
    const own = path.join(folder, 'tree-default.db');
    execFileSync('sqlite3', [own, `.read ${path.join(sourceRoot, 'examples', 'shop.sql')}`]);
    // The example opens two levels, as in the window: every category shows its products.
    const base = await serveFile(path.join(sourceRoot, 'examples', 'tree.rps'), own);
    const { page, errors } = await open(base);
    const shown = () => page.evaluate(() => document.body.innerText);
    assert.match(await shown(), /Butter croissant[\s\S]*Whole milk[\s\S]*Vine tomatoes/);
    assert.match(await page.evaluate(() => webRP.context), /\(tree( \d+)+\)/);
    // Closed by the user and posted, the nodes stay closed: the default is for a tree nobody has opened yet.
    assert.equal(await page.evaluate(() => webRP.xmlRenderer.TVCollapseAll()), 1);
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => webRP.performAction('none'))]);
    assert.doesNotMatch(await shown(), /Butter croissant|Whole milk|Vine tomatoes/);
    assert.match(await page.evaluate(() => webRP.context), /\(tree\)/);
    assert.deepEqual(errors, []);
    await page.close();
  });

test('a tree opens, closes and selects its nodes, and keeps them across a post', { skip }, async () => {
  // The tree example over the shop's database: products grouped by category.
  const own = path.join(folder, 'tree.db');
  execFileSync('sqlite3', [own, `.read ${path.join(sourceRoot, 'examples', 'shop.sql')}`]);
  const definition = closedTree('tree.rps');
  const base = await serveFile(definition, own);
  const { page, errors } = await open(base);
  const shown = () => page.evaluate(() => document.body.innerText);
  const click = (id) => page.evaluate((i) => document.getElementById(i).click(), id);
  assert.doesNotMatch(await shown(), /Butter croissant|Whole milk/);
  await click('webRP_plusicon1_0');   // Bakery
  await click('webRP_plusicon1_7');   // Dairy
  assert.match(await shown(), /Butter croissant[\s\S]*Whole milk/);
  await click('webRP_minusicon1_0');
  assert.doesNotMatch(await shown(), /Butter croissant/);
  assert.match(await shown(), /Whole milk/);
  assert.equal(await page.evaluate(() => webRP.xmlRenderer.selectTreeNode(8, 1, true)), 1);
  assert.equal(await page.evaluate(() => webRP.xmlRenderer.treeNodeSelected), 'webRP_groupheader1_7');
  // A post: the page comes back from the server with the same nodes open and the same node selected.
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => webRP.performAction('none'))]);
  assert.match(await shown(), /Whole milk/);
  assert.doesNotMatch(await shown(), /Butter croissant/);
  assert.equal(await page.evaluate(() => webRP.xmlRenderer.treeNodeSelected), 'webRP_groupheader1_7');
  const selected = await page.evaluate(() => document.getElementById('webRP_groupheader1_7').style.color);
  assert.equal(selected, 'white');
  // The icons are pictures the site publishes.
  const icons = await page.$$eval('img[id^="webRP_minusicon1_"]', (images) => images.map((i) => [i.complete, i.naturalWidth]));
  assert.ok(icons.length > 0);
  assert.ok(icons.every(([complete, width]) => complete && width === 9), JSON.stringify(icons));
  assert.deepEqual(errors, []);
  await page.close();
});

test('a value typed into a tree row stays shown when its node closes and opens, and Update stores it', { skip }, async () => {
  // The tree example made editable: each product's name and price, keyed by the product's id.
  const own = path.join(folder, 'edit-tree.db');
  execFileSync('sqlite3', [own, `.read ${path.join(sourceRoot, 'examples', 'shop.sql')}`]);
  const text = fs.readFileSync(path.join(sourceRoot, 'examples', 'tree.rps'), 'utf8')
    .replace('table(column=(type=char(20) name=category', 'table(column=(type=long name=id dbname="product.id" key=yes) ' +
      'column=(type=char(20) name=category')
    .replace('name=product dbname="product.name")', 'name=product dbname="product.name" update=yes)')
    .replace('name=price dbname="product.price")', 'name=price dbname="product.price" update=yes)')
    .replace('retrieve="select c.name,', 'update="product" updatewhere=0 retrieve="select p.id, c.name,')
    .replace('band=header.1 id=1', 'band=header.1 id=2')
    .replace('band=detail id=2', 'band=detail id=3 tabsequence=10')
    .replace('band=detail id=3 x', 'band=detail id=4 tabsequence=20 x')
    .replace('band=detail id=4 x', 'band=detail id=5 x');
  const base = await serveFile(closedTree('edit-tree.rps', text), own);
  const { page, errors } = await open(base);
  const click = (id) => page.evaluate((i) => document.getElementById(i).click(), id);
  const names = () => page.$$eval('#webRP_detail_0 input, #webRP_detail_1 input', (inputs) => inputs.map((i) => i.value));
  await click('webRP_plusicon1_0');   // Bakery: Butter croissant, Rye crackers, Sourdough loaf
  assert.deepEqual(await names(), ['Butter croissant', '1.35', '42', 'Rye crackers', '2.80', '57']);
  // The editing cycle of the first product's name and the second's price, as their handlers run it.
  await page.evaluate(() => {
    const edit = (row, column, value) => {
      const input = document.querySelectorAll(`#webRP_detail_${row} input`)[column - 3];
      webRP.itemGainFocus(row, column, input, webRP.gobs[column === 3 ? 'product' : 'price']);
      input.value = value;
      input.bChanged = true;
      return webRP.itemLoseFocus(input);
    };
    edit(0, 3, "Baker's & Sons croissant");
    edit(1, 4, '3.05');
  });
  await click('webRP_minusicon1_0');
  await click('webRP_plusicon1_0');
  assert.deepEqual(await names(), ["Baker's & Sons croissant", '1.35', '42', 'Rye crackers', '3.05', '57']);
  const shown = await page.$$eval('[id^="webRP_detail_"]', (rows) => rows.map((row) =>
    [...row.querySelectorAll('input')].map((i) => i.value).join('|')));
  assert.deepEqual((await xsltprocRows(page, 'webRP')), shown);
  await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.evaluate(() => webRP.performAction('Update'))]);
  assert.equal(sql("select name, price from product where name like 'Baker%' or name = 'Rye crackers' order by id", own),
    "Baker's & Sons croissant|1.35\nRye crackers|3.05\n");
  assert.deepEqual(errors, []);
  await page.close();
});

test('the column lines of a grid tree reach the last row shown, as its nodes open and close', { skip }, async () => {
  const own = path.join(folder, 'grid-tree.db');
  execFileSync('sqlite3', [own, `.read ${path.join(sourceRoot, 'examples', 'shop.sql')}`]);
  const base = await serveFile(path.join(sourceRoot, 'examples', 'gridtree.rps'), own);
  const { page, errors } = await open(base);
  // The bottom of every column line and of the lowest row, from the control's top.
  const bottoms = () => page.evaluate(() => {
    const control = document.getElementById('webRP_recordpane');
    const top = control.getBoundingClientRect().top;
    const lines = [...control.querySelectorAll('[id*="_vr"]')].map((l) => Math.round(l.getBoundingClientRect().bottom - top));
    const rows = [...control.querySelectorAll('[id^="webRP_detail_"], [id^="webRP_groupheader"]')]
      .map((r) => Math.round(r.getBoundingClientRect().bottom - top));
    return { lines, last: Math.max(...rows) };
  });
  for (const step of ['TVExpandAll', 'TVCollapseAll', 'TVExpandAll']) {
    await page.evaluate((method) => webRP.xmlRenderer[method](), step);
    const { lines, last } = await bottoms();
    assert.ok(lines.length >= 2, step);
    for (const bottom of lines) assert.ok(Math.abs(bottom - last) <= 2, `${step}: a line ends at ${bottom}, the rows at ${last}`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test("a tree's script methods open and close nodes by row and level, and answer -5 for what is not there", { skip }, async () => {
  const own = path.join(folder, 'tree-methods.db');
  execFileSync('sqlite3', [own, `.read ${path.join(sourceRoot, 'examples', 'shop.sql')}`]);
  const base = await serveFile(closedTree('tree-methods.rps'), own);
  const { page, errors } = await open(base);
  const shown = () => page.evaluate(() => document.body.innerText);
  const call = (method, ...args) => page.evaluate(([m, a]) => webRP.xmlRenderer[m](...a), [method, args]);
  // Rows count from 1: row 1 is Bakery's first product, row 8 Dairy's first; the tree has one group level.
  assert.deepEqual([await call('TVExpand', 99, 1), await call('TVExpand', 1, 2), await call('TVExpand', 1, 0)],
    [-5, -5, -5]);
  assert.equal(await call('TVExpand', 1, 1), 1);
  assert.match(await shown(), /Butter croissant/);
  assert.doesNotMatch(await shown(), /Whole milk/);
  assert.equal(await call('TVExpandLevel', 1), 1);
  assert.match(await shown(), /Butter croissant[\s\S]*Whole milk[\s\S]*Vine tomatoes/);
  assert.equal(await call('TVCollapse', 8, 1), 1);
  assert.doesNotMatch(await shown(), /Whole milk/);
  assert.match(await shown(), /Butter croissant[\s\S]*Vine tomatoes/);
  assert.equal(await call('TVCollapseLevel', 1), 1);
  assert.doesNotMatch(await shown(), /Butter croissant|Whole milk|Vine tomatoes/);
  assert.equal(await call('TVExpandAllChildren', 8, 1), 1);
  assert.match(await shown(), /Whole milk/);
  // Level 2 is the detail rows' level, the deepest; there is no level 3, and no node at or before row 0.
  assert.deepEqual([await call('selectTreeNode', 8, 3, true), await call('selectTreeNode', 0, 1, true)], [-5, -5]);
  // The page state holds the open band and no selection.
  assert.match(await page.evaluate(() => webRP.xmlRenderer.TVGetContext('(tree 1 2)(x)')), /^\(tree 3\)\(x\)$/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('an Update whose commit the database refuses is refused on the page and keeps nothing', { skip }, async () => {
  const { base, db: rows } = await serve('locked.rps', products);
  const { page } = await open(base);
  // Another connection reads inside a transaction of its own: the server's commit cannot take the database.
  const reader = spawn('sqlite3', [rows], { stdio: ['pipe', 'pipe', 'pipe'] });
  let read = '';
  reader.stdout.on('data', (chunk) => { read += chunk; });
  reader.stdin.write('begin;\nselect count(*) from product;\n');
  while (!read.includes('7')) await new Promise((resolve) => setTimeout(resolve, 50));
  await page.evaluate(() => shop.SetItem(1, 2, 'Green tea'));
  await Promise.all([page.waitForNavigation({ waitUntil: 'load', timeout: 60000 }),
    page.evaluate(() => shop.performAction('Update'))]);
  const message = await page.evaluate(() => document.querySelector('.recordpane-message')?.textContent ?? '');
  assert.match(message, /"Update" was refused/);
  assert.deepEqual((await shownRows(page, 'shop'))[0], '1|Tea|3.4');   // the page shows what the database holds
  reader.stdin.end('commit;\n.quit\n');
  await new Promise((resolve) => reader.on('exit', resolve));
  // Nothing of it was kept, and the server holds no lock: the database takes another writer.
  assert.equal(sql("select name from product where id = 1; update product set price = price where id = 1;", rows),
    'Tea\n');
  await page.close();
});
