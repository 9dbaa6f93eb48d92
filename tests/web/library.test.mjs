// The client library run as plain script: runtime functions, the state text a page posts, the editing cycle's
// bookkeeping, the query-criteria check and the display formats shared with the server.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { loadLibrary, loadLibraryWith, evaluate, formatCases, libraryFolder } from './support.mjs';

test('text functions count from one', () => {
  const rp = loadLibrary();
  const cases = [
    ['RP_Mid("banana", 2, 3)', 'ana'],
    ['RP_Mid("banana", 4)', 'ana'],
    ['RP_Replace("abcdef", 2, 3, "X")', 'aXef'],
    ['RP_Right("abcdef", 2)', 'ef'],
    ['RP_Fill("ab", 5)', 'ababa'],
    ['RP_WordCap("hELLO wORLD")', 'Hello World'],
    ['RP_Space(3)', '   '],
    // The server never gives fewer than one blank.
    ['RP_Space(0)', ' '],
    ['RP_Space(-2.5)', ' '],
    ['RP_LeftTrim("  x ")', 'x '],
    ['RP_LeftTrim("\t x")', '\t x'],
    ['RP_RightTrim("  x ")', '  x'],
    ['RP_Trim("\\t x ")', '\t x'],
  ];
  for (const [source, expected] of cases) assert.equal(evaluate(rp, source), expected, source);
  assert.equal(evaluate(rp, 'RP_LeftTrim(null)'), null);
});

test('number and date functions', () => {
  const rp = loadLibrary();
  const cases = [
    ['RP_Fact(5)', 120],
    ['RP_Fact(2.5)', null],
    ['RP_Fact(171)', null],
    ['RP_Sign(-4)', -1],
    ['RP_Truncate(-1.789, 2)', -1.78],
    ['RP_Round(2.5, 0)', 3],
    ['RP_Round(-2.5, 0)', -3],
    ['RP_LogTen(1000)', 3],
    // The server counts from the first time to the second.
    ['RP_SecondsAfter(new RP_TimeClass(10,0,0,0), new RP_TimeClass(10,1,30,0))', 90],
    ['RP_DaysAfter(new RP_DateClass(120,1,28), new RP_DateClass(120,2,1))', 2],
    ['RP_DayNumber(new RP_DateClass(120,0,31))', 6],
    ['RP_DayName(new RP_DateClass(120,0,31))', 'Friday'],
    ['RP_RelativeDate(new RP_DateClass(100,11,31), 60).toString()', '3/1/2001'],
    ['RP_RelativeTime(new RP_TimeClass(23,59,0,0), 60)', null],
    // The clock's milliseconds become the millionths every time value holds.
    ['(function () { var D = Date; Date = function () { return new D(2026, 0, 1, 10, 20, 30, 123); }; ' +
      'try { return RP_Now().toString(); } finally { Date = D; } })()', '10:20:30:123000'],
    // Today carries the time of day, as the server's does.
    ['(function () { var D = Date; Date = function () { return new D(2026, 0, 1, 10, 20, 30, 123); }; ' +
      'try { return RP_Today().toString(); } finally { Date = D; } })()', '1/1/2026 10:20:30:123000'],
    ['RP_DatetimeCompare(new RP_DatetimeClass(120,0,1,0,0,0,1), new RP_DatetimeClass(120,0,1,0,0,0,0))', 1],
    ['RP_BetweenByFunc(5, 5, 9, function (a, b) { return a - b; })', true],
    ['RP_BetweenByFunc(4, 5, 9, function (a, b) { return a - b; })', false],
    ['RP_Between(null, 1, 2)', false],
    ['RP_In(3, 1, 2, 3)', true],
    ['RP_InByFunc("B", function (a, b) { return a.toLowerCase() == b.toLowerCase() ? 0 : 1; }, "a", "b")', true],
  ];
  for (const [source, expected] of cases) assert.equal(evaluate(rp, source), expected, source);
});

test('LIKE patterns match the whole text, with syntax characters literal', () => {
  const rp = loadLibrary();
  const cases = [
    ['a%', 'abc', true],
    ['a%', 'xa', false],
    ['a.c', 'abc', false],
    ['a.c', 'a.c', true],
    ['_b_', 'abc', true],
    ['100!%', '100%', true],
    ['100!%', '1000', false],
    ['(x)+', '(x)+', true],
  ];
  for (const [pattern, text, expected] of cases) {
    assert.equal(evaluate(rp, `RP_ConvertLike(${JSON.stringify(pattern)}, "!").test(${JSON.stringify(text)})`), expected,
      `${pattern} against ${text}`);
  }
});

test('typed texts parse by kind', () => {
  const rp = loadLibrary();
  const cases = [
    ['RP_FloatParse("1,234.5")', 1234.5],
    ['RP_FloatParse("12a")', null],
    ['RP_IntParse("-7.9")', -7],
    ['RP_IsNumber("  ")', false],
    ['RP_IsNumber("", true)', true],
    ['RP_IsNonNegativeNumber("-1")', false],
    ['RP_DateParse("2/29/2021")', null],
    ['RP_DateParse("2/29/2024").toString()', '2/29/2024'],
    ['RP_DatetimeParse("1/31/2020 8:05:09 PM").hour', 20],
    ['RP_TimeParse("07:30").min', 30],
    ['RP_IsDate("", true)', true],
  ];
  for (const [source, expected] of cases) assert.equal(evaluate(rp, source), expected, source);
});

test('display formats agree with the server', () => {
  const rp = loadLibrary();
  const valueOf = ({ kind, value }) => {
    if (value === 'null') return 'null';
    if (kind === 'number') return value;
    if (kind === 'string') return JSON.stringify(value);
    const [date, time] = kind === 'time' ? [null, value] : value.split(' ');
    const d = date ? date.split('-').map(Number) : null;
    const t = time ? time.split(':').map(Number) : null;
    if (kind === 'date') return `new RP_DateClass(${d[0] - 1900},${d[1] - 1},${d[2]})`;
    if (kind === 'time') return `new RP_TimeClass(${t[0]},${t[1]},${t[2]},0)`;
    return `new RP_DatetimeClass(${d[0] - 1900},${d[1] - 1},${d[2]},${t[0]},${t[1]},${t[2]},0)`;
  };
  const formatter = { number: 'RP_FormatNumber', string: 'RP_FormatString' };
  for (const c of formatCases()) {
    const source = `${formatter[c.kind] ?? 'RP_FormatDate'}(${JSON.stringify(c.format)}, ${valueOf(c)}, null)`;
    assert.equal(evaluate(rp, source), c.text, `${c.format} with ${c.value}`);
  }
});

function pageWithRows(rp) {
  evaluate(rp, `
    var dw = new HTRP_RecordpaneClass("dw");
    dw.context = "(state 1)";
    dw.cols[1] = new HTRP_ColumnClass(1, "name", RP_StringParse, RP_IsString, null, null, null, "name");
    dw.cols[2] = new HTRP_ColumnClass(2, "amount", RP_FloatParse, RP_IsNumber, null, null, null, "amount");
    dw.rows[0] = new HTRP_RowClass("(1)", 0, "Ann", 10);
    dw.rows[1] = new HTRP_RowClass("(2)", 0, "Bob", null);
    dw.rows[2] = new HTRP_RowClass("(3)", 2, null, 5);
    dw.firstRow = 0; dw.lastRow = 2;
  `);
}

test('the state text reports the changed items, escaped', () => {
  const rp = loadLibrary();
  pageWithRows(rp);
  assert.equal(evaluate(rp, 'dw.GetFullContext()'), '(state 1)()');
  evaluate(rp, 'dw.SetItem(1, "name", "it\'s ~\\n\\"x\\""); dw.SetItem(3, 2, null)');
  assert.equal(evaluate(rp, 'dw.GetFullContext()'),
    "(state 1)((ModifyRow 0 (1) ((1 0 'it~'s ~~~n~\"x~\"')))(ModifyRow 2 (3) ((2 1))))");
  assert.equal(evaluate(rp, '[dw.rows[0][0].itemStatus, dw.rows[2][0].itemStatus, dw.modifiedCount].join()'), '1,3,2');
  assert.equal(evaluate(rp, 'dw.GetItemStatus(1, 1)'), 1);
  assert.equal(evaluate(rp, 'dw.GetItemStatus(1, 2)'), 0);
  assert.equal(evaluate(rp, 'dw.GetItem(9, 1)'), -1);
  // A deletion sends the row and its key after the changes; a sort text follows.
  evaluate(rp, 'dw.performAction = function (a) { this.action = a; }; dw.DeleteRow(2); dw.SetSort("amount D")');
  assert.match(evaluate(rp, 'dw.GetFullContext()'), /\(row 1 \(\(2\)\)\)\(sortString 'amount D'\)\)$/);
  // Under client-side paging a new row is sent whole, as an insert.
  evaluate(rp, 'dw.pagingMode = RP_PAGING_XMLCLIENTSIDE');
  assert.match(evaluate(rp, 'dw.getChanges()'), /\(InsertRow 2 \(\(1 1\)\(2 1\)\)\)$/);
});

test('an original value is the one the page was built with, after an edit too', () => {
  const rp = loadLibrary();
  pageWithRows(rp);
  evaluate(rp, 'dw.SetItem(1, "name", "Zed"); dw.SetItem(2, 2, 7)');
  // As a translated reference to a column's original value reads it.
  const original = (row, column) => evaluate(rp, `(function (exprCtx) {
    return exprCtx.rp.rows[exprCtx.row][0].original ? exprCtx.rp.rows[exprCtx.row][0].original[${column}]
                                                    : exprCtx.rp.rows[exprCtx.row][${column}];
  })({ rp: dw, row: ${row} })`);
  assert.equal(original(0, 1), 'Ann');
  assert.equal(original(1, 2), null);
  assert.equal(evaluate(rp, 'dw.rows[0][1] + "," + dw.rows[1][2]'), 'Zed,7');
});

test('a client-side deletion in the context opens no second group', () => {
  const rp = loadLibrary();
  pageWithRows(rp);
  evaluate(rp, 'dw.context = "(state 1)((DeleteRow (2))"');
  assert.equal(evaluate(rp, 'dw.GetFullContext()'), '(state 1)((DeleteRow (2)))');
});

test('query criteria', () => {
  const rp = loadLibrary();
  evaluate(rp, `
    var q = new HTRP_RecordpaneClass("q");
    q.rows[0] = new HTRP_RowClass("(0)", 0, null, null);
    q.rows[1] = new HTRP_RowClass("(1)", 0, "x", null);
  `);
  const cases = [
    ['AND > 5', 'NUMBER', 0, 1, false],
    ['AND > 5', 'NUMBER', 1, 2, true],
    ['IN (1, 2)', 'NUMBER', 0, 1, true],
    ['IN (1, two)', 'NUMBER', 0, 1, false],
    ['NOT LIKE "a%"', '', 0, 1, true],
    ['>= 12.5', 'NUMBER', 0, 1, true],
    ['>= 12.5 x', 'NUMBER', 0, 1, false],
    ['= price', 'NUMBER', 0, 1, true],
    ['word', 'NUMBER', 0, 1, false],
    ['word', '', 0, 1, true],
    ['"quoted" tail', '', 0, 1, false],
    ['!x', '', 0, 1, false],
  ];
  for (const [text, kind, row, column, expected] of cases) {
    assert.equal(evaluate(rp, `q.ValidateQueryCriterion(${JSON.stringify(text)}, "${kind}", ${row}, ${column})`), expected,
      `${text} (${kind || 'text'}) at ${row}, ${column}`);
  }
});

test('events bind by name and count an empty answer as 0', () => {
  const rp = loadLibrary();
  evaluate(rp, `
    var window = this;
    var ev = new HTRP_RecordpaneClass("ev");
    var seen = [];
    function ev_Clicked(row, name) { seen.push(row + ":" + name); return 1; }
  `);
  assert.equal(evaluate(rp, 'ev.itemClicked(0, -1, "b_1", 0, 0)'), false);
  assert.equal(evaluate(rp, 'seen.join()'), '1:b_1');
  assert.equal(evaluate(rp, '_evtDefault(undefined)'), 0);
  assert.equal(evaluate(rp, 'ev.itemDoubleClicked(2, -1, "x", 0)'), true);
});

test('a page without its optional features still has what its events and sections call', () => {
  for (const on of [[], ['INPUTFORM'], ['CLIENTEVENTS'], ['INPUTFORM', 'CLIENTEVENTS', 'CLIENTSCRIPTABLE']]) {
    const submitted = [];
    const rp = loadLibraryWith(on, { submitted });
    evaluate(rp, `
      var p = new HTRP_RecordpaneClass("p");
      p.rows[0] = new HTRP_RowClass("(1)", 0, "a");
      p.cols[1] = new HTRP_ColumnClass(1, "a", RP_StringParse, RP_IsString, null, null, null, "a");
      p.submitForm = { submit: function () { submitted.push(p.actionField.value); } };
      p.actionField = {}; p.contextField = {};
    `);
    for (const name of ['RP_EditKeyPressed', 'RP_HideCalendar', 'HTRP_setCheckboxValue', 'RP_FloatParse', 'RP_IsNumber', 'RP_Trim', 'RP_Round']) {
      assert.equal(evaluate(rp, `typeof ${name}`), 'function', `${name} with ${on.join(' ') || 'nothing'}`);
    }
    assert.equal(evaluate(rp, 'RP_EditKeyPressed({ key: "a" }, {}, 1)'), true);
    // Buttons submit with or without client events.
    evaluate(rp, 'p.buttonPress("Update", 0, "b_update", 0, 0); p.AcceptText();');
    assert.equal(evaluate(rp, 'submitted.join()'), 'Update', on.join(' ') || 'nothing');
    assert.match(evaluate(rp, 'p.contextField.value'), /^\(.*\)$/);
  }
});

test('the template assembly refuses a missing or repeated section', () => {
  const assemble = (change) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-template-'));
    for (const file of fs.readdirSync(libraryFolder)) fs.copyFileSync(path.join(libraryFolder, file), path.join(folder, file));
    change(folder);
    const result = spawnSync('python3', [path.join(folder, 'assemble.py'), folder, path.join(folder, 'out.cpp')], { encoding: 'utf8' });
    fs.rmSync(folder, { recursive: true, force: true });
    return result;
  };
  assert.equal(assemble(() => {}).status, 0);
  const repeated = assemble((folder) => fs.appendFileSync(path.join(folder, 'runtime_functions.js'), '\n//#s RP_Mid\n//#es\n'));
  assert.equal(repeated.status, 1);
  assert.match(repeated.stderr, /section RP_Mid is defined more than once/);
  const missing = assemble((folder) => {
    const file = path.join(folder, 'runtime_functions.js');
    fs.writeFileSync(file, fs.readFileSync(file, 'utf8').replace('//#s RP_Space', '//#s RP_Spaces'));
  });
  assert.equal(missing.status, 1);
  assert.match(missing.stderr, /section RP_Space is missing/);
});

test('the answer of ItemError decides what happens to a refused value', () => {
  // result of ItemError, the value stored afterwards, AcceptText's answer, whether the focus was forced back
  const cases = [
    [0, 10, -1, true],
    [1, 10, -1, true],
    [2, 99, 1, false],
    [3, 10, 1, false],
    [7, 10, -1, true],
  ];
  for (const [answer, stored, accepted, forced] of cases) {
    const rp = loadLibrary({ alert: () => {} });
    evaluate(rp, `
      var window = this;
      var e = new HTRP_RecordpaneClass("e");
      e.cols[1] = new HTRP_ColumnClass(1, "qty", RP_FloatParse, RP_IsNumber, function () { return false; }, null, null, "qty");
      e.gobs.qty = new HTRP_ColumnGob("qty", 1, 0, 0, false, false, false, false, null, null, null, e.cols[1]);
      e.rows[0] = new HTRP_RowClass("(1)", 0, 10);
      var focused = false;
      var field = { tagName: "INPUT", type: "text", value: "99", bChanged: true, tabIndex: 0, focus: function () { focused = true; } };
      e.itemGainFocus(0, 1, field, e.gobs.qty);
      field.value = "99";
      field.bChanged = true;
      focused = false;
      var refreshed = 0;
      e.refreshSharedRecordpanes = function () { refreshed++; };
      function e_ItemError() { return ${answer}; }
    `);
    assert.equal(evaluate(rp, 'e.AcceptText()'), accepted, `ItemError ${answer}`);
    assert.equal(evaluate(rp, 'e.rows[0][1]'), stored, `ItemError ${answer}`);
    assert.equal(evaluate(rp, 'focused'), forced, `ItemError ${answer}`);
    // Controls sharing the rows see an accepted value.
    assert.equal(evaluate(rp, 'refreshed'), answer == 2 ? 1 : 0, `ItemError ${answer}`);
  }
});

test('a date-time made of a date and no time is at midnight', () => {
  const rp = loadLibrary();
  assert.equal(evaluate(rp, 'new RP_DatetimeClass(new RP_DateClass(120, 0, 31), null).toString()'), '1/31/2020 00:00:00:000000');
  assert.equal(evaluate(rp, 'new RP_DatetimeClass(new RP_DateClass(120, 0, 31), new RP_TimeClass(8, 5, 9, 0)).hour'), 8);
});

test('a required value left empty follows the answer of ItemError', () => {
  // result of ItemError, the value stored afterwards, AcceptText's answer, the message shown
  const cases = [
    [0, 'Ann', -1, "Value required for item 'name'."],
    [2, null, 1, ''],
    [3, 'Ann', 1, ''],
  ];
  for (const [answer, stored, accepted, message] of cases) {
    const shown = [];
    const rp = loadLibrary({ alert: (text) => shown.push(text) });
    evaluate(rp, `
      var window = this;
      var e = new HTRP_RecordpaneClass("e");
      e.cols[1] = new HTRP_ColumnClass(1, "name", RP_StringParse, RP_IsString, null, null, null, "name");
      e.gobs.name = new HTRP_ColumnGob("name", 1, 0, 0, true, true, false, false, null, null, null, e.cols[1]);
      e.rows[0] = new HTRP_RowClass("(1)", 0, "Ann");
      var field = { tagName: "INPUT", type: "text", value: "Ann", tabIndex: 0, focus: function () {} };
      e.itemGainFocus(0, 1, field, e.gobs.name);
      field.value = "";
      field.bChanged = true;
      ${answer ? `function e_ItemError() { return ${answer}; }` : ''}
    `);
    assert.equal(evaluate(rp, 'e.AcceptText()'), accepted, `ItemError ${answer}`);
    assert.equal(evaluate(rp, 'e.rows[0][1]'), stored, `ItemError ${answer}`);
    assert.equal(evaluate(rp, 'e.rows[0][0].itemStatus'), stored === null ? 1 : 0, `ItemError ${answer}`);
    assert.equal(shown.join(), message, `ItemError ${answer}`);
  }
});

test('an edit mask\'s empty picture leaves a null value alone', () => {
  // convert function, the text the mask leaves, whether the change event fired
  const cases = [
    ['RP_FloatParse', '0', true],
    ['RP_IntParse', '0', false],
    ['RP_StringParse', '   ', false],
  ];
  for (const [convert, text, changeEvent] of cases) {
    const rp = loadLibrary({ alert: () => {} });
    evaluate(rp, `
      var window = this;
      var e = new HTRP_RecordpaneClass("e");
      e.cols[1] = new HTRP_ColumnClass(1, "v", ${convert}, null, null, null, null, "v");
      e.gobs.v = new HTRP_ColumnGob("v", 1, 0, 0, false, false, false, false, null, null, null, e.cols[1]);
      e.gobs.v.bEditStyleIsEditMask = true;
      e.rows[0] = new HTRP_RowClass("(1)", 0, null);
      var field = { tagName: "INPUT", type: "text", value: "", tabIndex: 0, focus: function () {} };
      e.itemGainFocus(0, 1, field, e.gobs.v);
      field.value = ${JSON.stringify(text)};
      field.bChanged = ${changeEvent};
    `);
    assert.equal(evaluate(rp, 'e.itemLoseFocus(field)'), 1, convert);
    assert.equal(evaluate(rp, 'e.rows[0][1]'), null, convert);
    assert.equal(evaluate(rp, 'e.getChanges()'), '', convert);
  }
});

test('a right press on a hooked element counts as the last click', () => {
  const rp = loadLibrary();
  evaluate(rp, `
    var window = this;
    var h = new HTRP_RecordpaneClass("h");
    var seen = [];
    function h_RButtonDown(row, name) { seen.push(row + ":" + name); return 1; }
    var cell = { rpname: "h", rprowno: 4, rpcolno: 2, rpgobname: "amount", rpbandid: 0 };
    var header = { rpname: "h", rprowno: 4, rpcolno: 2, rpgobname: "amount_t", rpbandid: 1 };
  `);
  // The left button is not a right press.
  assert.equal(evaluate(rp, 'HTRP_elementRButtonDown.call(cell, { button: 0 })'), true);
  assert.equal(evaluate(rp, 'HTRP_elementRButtonDown.call(cell, { button: 2 })'), false);
  assert.equal(evaluate(rp, '[h.GetClickedRow(), h.GetClickedColumn()].join()'), '5,2');
  // A header object has no row for a host that numbers rows of the detail only.
  evaluate(rp, 'h.bRpDotNet = true; HTRP_elementRButtonDown.call(header, { button: 2 })');
  assert.equal(evaluate(rp, 'seen.join()'), '5:amount,0:amount_t');
});
