// Generated pages in a headless browser: the client library on the page's elements, and the example pages loading
// without a script error for each kind of browser the generator writes for.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { Site, run, browserMissing } from './browser.mjs';
import { sourceRoot } from './support.mjs';

const skip = browserMissing();
const site = new Site();
test.before(async () => {
  if (!skip) await site.start();
});
test.after(async () => {
  if (!skip) await site.stop();
});

test('the support file runs on the page and works on its elements', { skip }, async () => {
  run(['examples/stock.rps', '--gen-js', site.file('rp.js')]);
  const check = spawnSync(process.execPath, ['--check', site.file('rp.js')], { encoding: 'utf8' });
  assert.equal(check.status, 0, check.stderr);
  site.write('library.html', `<!DOCTYPE html><html><head><script src="rp.js"></script></head><body>
    <div id="t_recordpane"><table>
      <tr id="t_detail_0"><td><input id="a" tabindex="2" value="x"></td></tr>
      <tr id="t_detail_0"><td><input id="b" tabindex="1" casetype="1"></td></tr>
      <tr id="t_detail_1"><td><input id="c" tabindex="2"></td></tr>
    </table></div>
    <script>var t = new HTRP_RecordpaneClass("t");</script></body></html>`);
  const { page, errors } = await site.open('library.html');
  // One row written as two table rows is found whole.
  assert.equal(await page.evaluate(() => t.getRowHtmlElement(1).length), 2);
  assert.equal(await page.evaluate(() => t.getRowHtmlElement(2).id), 't_detail_1');
  // Upper case goes through the text's range, since a key code cannot be written.
  await page.evaluate(() => {
    const b = document.getElementById('b');
    b.addEventListener('keypress', (e) => RP_EditKeyPressed(e, b, 1));
  });
  await page.focus('#b');
  await page.keyboard.type('ab');
  assert.equal(await page.inputValue('#b'), 'AB');
  // Tab order: the next higher tab index, equal ones in document order, none after the highest.
  const order = await page.evaluate(() => {
    for (const e of document.querySelectorAll('input')) e.rpname = 't';
    const next = (id) => FindNextTabItem(document.getElementById(id), false);
    return [next('b')?.id, next('a')?.id, next('c')?.id ?? null];
  });
  assert.deepEqual(order, ['a', 'c', null]);
  assert.deepEqual(errors, []);
});

test('an edit is accepted on leaving its field, and a refused one keeps the focus', { skip }, async () => {
  run(['examples/stock.rps', '--gen-js', site.file('rp.js')]);
  const field = (row) => `<input type="text" id="f${row}" name="amount_${row}" value="${row * 10}"
      onFocus="t.itemGainFocus(${row},1,this,t.gobs.amount);" onChange="this.bChanged=true;" onBlur="t.itemLoseFocus(this);">`;
  site.write('edit.html', `<!DOCTYPE html><html><head><script src="rp.js"></script></head><body>
    <form name="t_dataForm"><div id="t_recordpane">${field(0)}${field(1)}</div></form>
    <input id="other">
    <script>
      var t = new HTRP_RecordpaneClass("t");
      t.cols[1] = new HTRP_ColumnClass(1, "amount", RP_FloatParse, RP_IsNumber,
          function (ctx) { return RP_FloatParse(ctx.currentText) < 1000; }, null, null, "amount");
      t.gobs.amount = new HTRP_ColumnGob("amount", 1, 0, 0, false, true, false, false, null, null, null, t.cols[1]);
      t.rows[0] = new HTRP_RowClass("(1)", 0, 0);
      t.rows[1] = new HTRP_RowClass("(2)", 0, 10);
      t.context = "(s)";
      t.dataForm = HTRP_findForm("t_dataForm");
      var changed = [];
      function t_ItemChanged(row, name, text) { changed.push(row + " " + name + " " + text); }
    </script></body></html>`);
  const { page, errors } = await site.open('edit.html');
  await page.fill('#f1', '12.5');
  await page.focus('#f1');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => t.rows[1][1]), 12.5);
  assert.equal(await page.evaluate(() => changed.join()), '2 amount 12.5');
  assert.equal(await page.evaluate(() => t.GetFullContext()), "(s)((ModifyRow 1 (2) ((1 0 '12.5')))(row 1))");
  // A value the rule refuses: the message once, nothing stored, the focus back in the field.
  const messages = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    dialog.dismiss();
  });
  await page.focus('#f0');
  await page.fill('#f0', '5000');
  await page.focus('#other');
  await page.waitForTimeout(200);
  assert.deepEqual(messages, ["Item '5000' does not pass validation test."]);
  assert.equal(await page.evaluate(() => t.rows[0][1]), 0);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'f0');
  assert.deepEqual(errors, []);
});

test('hooked elements report to the control from their attributes, and Tab follows the tab order', { skip }, async () => {
  run(['examples/stock.rps', '--gen-js', site.file('rp.js')]);
  const cell = (row, tab) => `<input type="text" name="qty_${row}" rowno="${row}" colno="1" gobname="qty" bandid="0"
      grouplevel="-1" tabindex="${tab}" value="${row}">`;
  site.write('hooked.html', `<!DOCTYPE html><html><head><script src="rp.js"></script></head><body>
    <form name="h_dataForm"><div id="h_recordpane">
      <div id="h_detail_0" rowno="0">${cell(0, 3)}</div><div id="h_detail_1" rowno="1">${cell(1, 2)}</div>
    </div></form>
    <script>
      var h = new HTRP_RecordpaneClass("h");
      h.cols[1] = new HTRP_ColumnClass(1, "qty", RP_IntParse, RP_IsNumber, null, null, null, "qty");
      h.gobs.qty = new HTRP_ColumnGob("qty", 1, 0, 0, false, true, false, false, null, null, null, h.cols[1]);
      h.rows[0] = new HTRP_RowClass("(1)", 0, 0);
      h.rows[1] = new HTRP_RowClass("(2)", 0, 1);
      h.dataForm = HTRP_findForm("h_dataForm");
      var focusRows = [];
      function h_RowFocusChanged(row) { focusRows.push(row); }
      h.hookElementsEvent();
    </script></body></html>`);
  const { page, errors } = await site.open('hooked.html');
  await page.focus('input[name=qty_1]');
  await page.fill('input[name=qty_1]', '42');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.name), 'qty_0');
  assert.equal(await page.evaluate(() => h.rows[1][1]), 42);
  assert.equal(await page.evaluate(() => focusRows.join()), '2,1');
  // Tab from the highest tab index leaves the field without moving on; a wrong value stays refused.
  page.on('dialog', (dialog) => dialog.dismiss());
  await page.fill('input[name=qty_0]', 'x');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => h.rows[0][1]), 0);
  assert.deepEqual(errors, []);
});

test('hooked keys reach the host\'s edit masks, and a radio button reports a right press', { skip }, async () => {
  run(['examples/stock.rps', '--gen-js', site.file('rp.js')]);
  site.write('masks.html', `<!DOCTYPE html><html><head><script src="rp.js"></script></head><body>
    <form name="m_dataForm"><div id="m_recordpane"><div id="m_detail_0" rowno="0">
      <input type="text" name="qty_0" rowno="0" colno="1" gobname="qty" bandid="0" grouplevel="-1" tabindex="1" value="12">
      <input type="radio" name="kind_0" rowno="0" colno="2" gobname="kind" bandid="0" grouplevel="-1" tabindex="2" value="a">
    </div></div></form>
    <script>
      var calls = [];
      var goEditMaskManager = {
        KeyDown: function (e) { calls.push('down ' + e.key + ' ' + this.oControl.name); return true; },
        OnClick: function (element) { calls.push('click ' + element.name); },
        KeyPress: function (e) { calls.push('press ' + e.key); this.oControl.value += e.key; return false; },
      };
      var m = new HTRP_RecordpaneClass("m");
      m.cols[1] = new HTRP_ColumnClass(1, "qty", RP_IntParse, RP_IsNumber, null, null, null, "qty");
      m.cols[2] = new HTRP_ColumnClass(2, "kind", null, null, null, null, null, "kind");
      m.gobs.qty = new HTRP_ColumnGob("qty", 1, 0, 0, false, true, false, false, null, null, "###", m.cols[1]);
      m.gobs.qty.bEditStyleIsEditMask = true;
      m.gobs.kind = new HTRP_ColumnGob("kind", 2, 0, 0, false, true, false, false, null, null, null, m.cols[2]);
      m.rows[0] = new HTRP_RowClass("(1)", 0, 12, null);
      m.dataForm = HTRP_findForm("m_dataForm");
      var pressed = [];
      function m_RButtonDown(row, name) { pressed.push(row + ':' + name); return 0; }
      m.hookElementsEvent();
    </script></body></html>`);
  const { page, errors } = await site.open('masks.html');
  await page.focus('input[name=qty_0]');
  await page.keyboard.press('ArrowLeft');
  // The manager types for the mask; a number takes no more characters than its edit format, and one for a sign.
  await page.keyboard.press('3');
  await page.keyboard.press('4');
  await page.keyboard.press('5');
  assert.deepEqual(await page.evaluate(() => calls),
    ['down ArrowLeft qty_0', 'click qty_0', 'down 3 qty_0', 'click qty_0', 'press 3', 'down 4 qty_0', 'click qty_0',
      'press 4', 'down 5 qty_0', 'click qty_0']);
  assert.equal(await page.inputValue('input[name=qty_0]'), '1234');
  assert.equal(await page.evaluate(() => document.getElementsByName('qty_0')[0].bChanged), true);
  await page.click('input[name=kind_0]', { button: 'right' });
  // The press reaches the band around the button too.
  assert.deepEqual(await page.evaluate(() => [pressed, document.getElementsByName('kind_0')[0].bChanged]),
    [['1:kind', '0:recordpane'], true]);
  // Unhooking takes the handlers and the bound events away again.
  assert.deepEqual(await page.evaluate(() => {
    m.OnDropDownDDRP = function () {};
    m.unhookElementsEvent();
    return [m.OnDropDownDDRP, document.getElementsByName('qty_0')[0].onkeydown];
  }), [null, null]);
  assert.deepEqual(errors, []);
});

test('a refreshed control takes its new style sheets before its new rows show', { skip }, async () => {
  run(['examples/stock.rps', '--gen-js', site.file('rp.js')]);
  site.write('old.css', '#x td { color: red; }');
  site.write('new.css', '#x td { color: rgb(0, 128, 0); }');
  site.write('new1.css', '#x td { font-weight: 700; }');
  site.write('refresh.html', `<!DOCTYPE html><html><head><script src="rp.js"></script>
    <link id="x_stylesheet" rel="stylesheet" href="old.css"><link id="x_stylesheet1" rel="stylesheet" href="old.css">
    </head><body><div id="x"><table><tr><td>old</td></tr></table></div>
    <script>var x = new HTRP_RecordpaneClass("x"); x.renderFormat = 1;</script></body></html>`);
  site.write('partial.html', `<!DOCTYPE html><html><head><script src="rp.js"></script>
    <style id="x_stylesheet">td {}</style><style id="gone_stylesheet">p {}</style><style id="kept_stylesheet">p {}</style>
    </head><body><div id="kept_recordpane"></div><div id="x_recordpane"></div></body></html>`);
  const response = '<div><link id="x_stylesheet" rel="stylesheet" href="new.css" />' +
    '<link id="x_stylesheet1" rel="stylesheet" href="new1.css" /><div id="x"><table><tr><td id="cell">new</td></tr>' +
    '</table></div><script id="x_rowscript">x.rowsShown = document.getElementById("cell") != null;</script></div>';
  const { page, errors } = await site.open('refresh.html');
  // Today's browsers load a link at once: both sheets take their new addresses, the rows show, their script runs.
  await page.evaluate((text) => HTRP_callbackHandler(text, x), response);
  await page.waitForFunction(() => getComputedStyle(document.getElementById('cell')).fontWeight === '700');
  assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('cell')).color), 'rgb(0, 128, 0)');
  assert.equal(await page.evaluate(() => x.rowsShown), true);
  assert.equal(await page.evaluate(() => document.querySelectorAll('link[id$="_new"]').length), 0);
  // A browser that reports a loading sheet: the rows wait until every sheet says it is complete.
  const pending = await page.evaluate((text) => {
    Object.defineProperty(HTMLLinkElement.prototype, 'readyState',
      { configurable: true, get() { return this.rpstate || 'loading'; } });
    x.rowsShown = false;
    HTRP_callbackHandler(text.replace('>new<', '>newer<'), x);
    const buffers = [...document.querySelectorAll('link[id$="_new"]')];
    const shown = [document.getElementById('x').textContent];
    buffers[0].rpstate = 'complete';
    buffers[0].onreadystatechange();
    return { buffers: buffers.map((b) => b.id), shown, rowsShown: x.rowsShown };
  }, response);
  assert.deepEqual(pending, { buffers: ['x_stylesheet_new', 'x_stylesheet1_new'], shown: ['new'], rowsShown: false });
  await new Promise((resolve) => setTimeout(resolve, 50));
  assert.equal(await page.evaluate(() => document.getElementById('x').textContent), 'new');
  await page.evaluate(() => {
    const last = document.getElementById('x_stylesheet1_new');
    last.rpstate = 'complete';
    last.onreadystatechange();
  });
  await page.waitForFunction(() => document.getElementById('x').textContent === 'newer');
  assert.equal(await page.evaluate(() => x.rowsShown), true);
  assert.deepEqual(errors, []);
  // A host's own partial refresh: the style elements of controls gone from the page go, the control's is replaced.
  const partial = await site.open('partial.html');
  const styles = await partial.page.evaluate(() => {
    dotNetAjaxCSSHandler('td { color: blue; }', 'x');
    return [...document.head.querySelectorAll('style')].map((e) => `${e.id}:${e.textContent}`);
  });
  assert.deepEqual(styles, ['kept_stylesheet:p {}', 'x_stylesheet:td { color: blue; }']);
  assert.deepEqual(partial.errors, []);
});

test('a callback refreshes the rows, a drop-down child arrives by callback, and its text steps through options',
  { skip }, async () => {
    run(['examples/stock.rps', '--gen-js', site.file('rp.js')]);
    site.write('callback.html', `<!DOCTYPE html><html><head><script src="rp.js"></script>
      <style id="c_stylesheet">td {}</style><style id="htmlrp_stylesheet">p { margin: 0; }</style></head><body>
      <div id="c_recordpane" style="height:60px;overflow:auto"><div id="c"><div style="height:400px">old</div></div></div>
      <div id="c_prod_ddrp" style="display:none;position:absolute"><div id="c_prod_ddrp_rows"></div></div>
      <iframe id="c_prod_frame" style="display:none"></iframe>
      <input type="text" id="prod" value="">
      <script>var c = new HTRP_RecordpaneClass("c"); c.prod_options = [["Tea", "1"], ["Milk", "2"]];</script></body></html>`);
    const { page, errors } = await site.open('callback.html');
    const response = (first) => '<STYLE ID="c_stylesheet">td { color: red; }</STYLE>' +
      `<SCRIPT>c.firstRow = ${first};</SCRIPT><DIV ID="c"><div style="height:400px">new ${first}</div></DIV>`;
    // A page action that moved the first row shows the new rows from the top; another action keeps the place.
    const scrolled = await page.evaluate((texts) => {
      const control = document.getElementById('c_recordpane');
      const seen = [];
      for (const [action, text] of [['PageNext', texts[0]], ['Update', texts[1]]]) {
        control.scrollTop = 100;
        c.action = action;
        HTRP_callbackHandler(text, c);
        seen.push([document.getElementById('c').textContent, control.scrollTop]);
      }
      return seen;
    }, [response(3), response(3)]);
    assert.deepEqual(scrolled, [['new 3', 0], ['new 3', 100]]);
    assert.equal(await page.evaluate(() => document.getElementById('c_stylesheet').textContent), 'td { color: red; }');
    // The drop-down child's rows come with their style, which joins the page's style sheet.
    const child = await page.evaluate(() => {
      HTRP_ddrpCallbackHandler('prod,<STYLE>b { margin: 0; }</STYLE><div id="c_prod_detail_0">Tea</div>', c);
      return [document.getElementById('htmlrp_stylesheet').textContent,
        document.getElementById('c_prod_ddrp_rows').textContent, document.getElementById('c_prod_ddrp').style.visibility];
    });
    assert.deepEqual(child, ['p { margin: 0; }b { margin: 0; }', 'b { margin: 0; }Tea', 'visible']);
    // Up at the first option and down at the last change nothing.
    const steps = await page.evaluate(() => {
      const text = document.getElementById('prod');
      text.rpname = 'c';
      text.rpgob = { name: 'prod' };
      const seen = [];
      for (const direction of [1, 2, 2, 2, 1]) {
        ProcessDDRPArrowKey(text, direction, null);
        seen.push(text.value + '/' + text.rpdatavalue);
      }
      return seen;
    });
    assert.deepEqual(steps, ['/undefined', 'Tea/1', 'Milk/2', 'Milk/2', 'Tea/1']);
    assert.deepEqual(errors, []);
  });

test('a computed field of dates shows date-times, from the server and on the page alike', { skip }, async () => {
  site.write('dates.sql', "create table t (id integer primary key, d date, dt datetime);" +
    "insert into t values (1, '2024-03-05', '2024-03-05 10:20:30'), (2, '2023-12-31', '2023-12-31 23:59:00');");
  const cell = (x, width, more) => `(band=detail x="${x}" y="2" height="20" width="${width}" ${more})\n`;
  site.write('dates.rps', 'release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=24)\n' +
    'table(column=(type=long name=id dbname="t.id" key=yes) column=(type=date name=d dbname="t.d" update=yes) ' +
    'column=(type=datetime name=dt dbname="t.dt" update=yes) retrieve="select id, d, dt from t order by id" update="t")\n' +
    'column' + cell(2, 100, 'id=2 name=d tabsequence=10') + 'column' + cell(110, 160, 'id=3 name=dt tabsequence=20') +
    'compute' + cell(280, 100, 'name=nextday expression="relativedate(d, 1)"') +
    'compute' + cell(390, 100, 'name=dayof expression="date(dt)"') +
    'compute' + cell(500, 100, 'name=stamp expression="datetime(relativedate(d, 1))"'));
  run([site.file('dates.rps'), '--db', site.file('dates.sql'), '--retrieve', '--modify', 'recordpane.htmlrp=yes',
    '--save-as', 'html', site.file('dates.html')]);
  const { page, errors } = await site.open('dates.html');
  const shown = (names) => Promise.all(names.map((name) => page.inputValue(`input[name="${name}"]`)));
  // A date is a date-time at midnight, shown in the date-time's default format.
  assert.deepEqual(await shown(['nextday_0', 'dayof_0', 'nextday_1', 'dayof_1']),
    ['3/6/2024 12:00:00 AM', '3/5/2024 12:00:00 AM', '1/1/2024 12:00:00 AM', '12/31/2023 12:00:00 AM']);
  assert.equal(await page.inputValue('input[name="stamp_0"]'), '3/6/2024 12:00:00 AM');
  await page.fill('input[name="d_0"]', '4/1/2024');
  await page.focus('input[name="d_0"]');
  await page.keyboard.press('Tab');
  await page.fill('input[name="dt_1"]', '5/2/2024 1:02:03 PM');
  await page.keyboard.press('Tab');
  assert.deepEqual(await shown(['nextday_0', 'dayof_1']), ['4/2/2024 12:00:00 AM', '5/2/2024 12:00:00 AM']);
  assert.equal(await page.inputValue('input[name="stamp_0"]'), '4/2/2024 12:00:00 AM');
  assert.deepEqual(errors, []);
});

// The example pages, as the program saves them.
const examples = [
  ['examples/web/table.rps', 'htmltable'],
  ['examples/web/grid.rps', 'htmltable'],
  ['examples/web/enhanced-grid.rps', 'htmltable'],
  ['examples/web/positioned.rps', 'html'],
  ['examples/web/labels.rps', 'html'],
  ['examples/stock.rps', 'html'],
  ['examples/order-entry.rps', 'html'],
];
const hookSettings = path.join(sourceRoot, 'tests', 'web', 'dynamic-event-hook.ini');
const browsers = [
  ['as plain HTML 4.0', null, undefined],
  ['for MSIE 7 with hooked events', 'Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)', hookSettings],
  ['for Chromium', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36', undefined],
];

function savePage(definition, type, browser, settings, live, name) {
  const args = [definition, '--db', 'examples/shop.sql', '--retrieve'];
  if (live) args.push('--modify', 'recordpane.htmlrp=yes');
  if (browser) args.push('--modify', `recordpane.htmlgen.browser='${browser}'`);
  args.push('--save-as', type, site.file(name));
  run(args, settings);
  return fs.readFileSync(site.file(name), 'utf8');
}

for (const [label, browser, settings] of browsers) {
  test(`every example page loads without a script error ${label}`, { skip }, async () => {
    for (const [definition, type] of examples) {
      const name = `${path.basename(definition, '.rps')}-${browsers.findIndex((b) => b[0] === label)}.html`;
      savePage(definition, type, browser, settings, false, name);
      const { page, errors } = await site.open(name);
      assert.deepEqual(errors, [], `${definition} ${label}`);
      await page.close();
    }
  });

  test(`every example page as a live control loads without a script error ${label}`, { skip }, async (t) => {
    for (const [definition, type] of examples) {
      const name = `live-${path.basename(definition, '.rps')}-${browsers.findIndex((b) => b[0] === label)}.html`;
      const text = savePage(definition, type, browser, settings, true, name);
      if (!text.includes('new HTRP_RecordpaneClass(')) {
        t.diagnostic(`${definition}: the page creates no client control`);
        continue;
      }
      const { page, errors } = await site.open(name);
      assert.deepEqual(errors, [], `${definition} ${label}`);
      // Focus and leave every field: the editing cycle runs without an error.
      for (const input of await page.$$('input[type=text], select')) {
        await input.focus();
        await page.keyboard.press('Tab');
      }
      assert.deepEqual(errors, [], `${definition} ${label}, editing`);
      await page.close();
    }
  });
}
