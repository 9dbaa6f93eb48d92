// Expressions evaluated by the engine and, translated into client script, by the browser over the same rows: the
// same values, nulls included. The translated functions are those the page of a live control defines for its
// computed fields.
import test from 'node:test';
import assert from 'node:assert/strict';
import { Site, run, browserMissing } from './browser.mjs';

// Over the products of the shop: id, name, category, stock (a null stock on a row of its own).
const expressions = [
  'stock * 2',
  'stock / 4',
  'stock - id',
  'mod(stock, 7)',
  'abs(id - 3)',
  'if(stock > 50, 1, 0)',
  'upper(name)',
  'mid(name, 2, 3)',
  'len(name)',
  'pos(name, "e")',
  'right(name, 2)',
  'trim("  " + name + "  ")',
  'name + "~&"',
  'if(isnull(stock), -1, stock)',
  'stock + 1',
  'getrow() * 10',
];

// Over rows of dates, times and texts with trailing blanks: id, s, n (decimal), d, dt, tm; a row of nulls and one
// with an empty text.
const typedExpressions = [
  'string(dt)',
  'string(tm)',
  'string(d)',
  'string(datetime(d))',
  'string(n / 3)',
  'string(id * 1e21)',
  'string(n)',
  'upper(s) = "HELLO WORLD"',
  's < "a"',
  'if(s + "" > "b", "late", "early")',
  'string(relativedate(d, 1))',
  'string(relativedate(d, 1), "yyyy-mm-dd")',
  'string(s, "@@@;none")',
  'daysafter(d, date(dt))',
  'asc(s)',
  's like "a.b_c"',
];

const typedRows = "create table t (id integer primary key, s varchar(20), n decimal(10,2), d date, dt datetime, tm time);" +
  "insert into t values (1, 'Hello World  ', 12.5, '2024-03-05', '2024-03-05 10:20:30', '10:20:30')," +
  "(2, 'a.b&c', -7, '2000-02-29', '1999-12-31 23:59:59', '00:00:00'), (3, null, null, null, null, null)," +
  "(4, 'Zebra', 0, '1900-01-01', '2024-02-29 12:00:00', '23:59:59'), (5, '', 1, '2024-01-01', '2024-01-01 00:00:00', '12:00:00');";
const typedDefinition = 'release 11.5;\nrecordpane(units=1)\nheader(height=20)\ndetail(height=24)\n' +
  'table(column=(type=long name=id dbname="t.id" key=yes) column=(type=char(20) name=s dbname="t.s") ' +
  'column=(type=decimal(2) name=n dbname="t.n") column=(type=date name=d dbname="t.d") ' +
  'column=(type=datetime name=dt dbname="t.dt") column=(type=time name=tm dbname="t.tm") ' +
  'retrieve="select id, s, n, d, dt, tm from t order by id")\n' +
  'column(band=detail id=1 x="2" y="2" height="20" width="40" name=id tabsequence=10)\nhtmlgen(objectName="htmlrp")\n';

function computeModifies(list) {
  return list.flatMap((expression, i) => [
    '--modify',
    `create compute(band=detail x='0' y='0' width='10' height='10' name=e${i} expression='${expression.replace(/'/g, "~'")}')`,
  ]);
}

const skip = browserMissing();
const site = new Site();
test.before(async () => {
  if (!skip) await site.start();
});
test.after(async () => {
  if (!skip) await site.stop();
});

// Each expression as a computed field of `definition` over `db`: the engine's value and the page's translated
// function's value on every row agree, after the steps `before`. Without `every`, expressions the page has no
// function for are passed over.
async function compare(t, name, definition, db, list, every, before = []) {
  const base = [definition, '--db', db, '--retrieve', ...before, ...computeModifies(list)];
  run([...base, '--modify', 'recordpane.htmlrp=yes', '--save-as', 'html', site.file(name)]);
  const { page, errors } = await site.open(name);
  const translated = await page.evaluate(
    (count) => Array.from({ length: count }, (_, i) => typeof window[`htmlrp_e${i}_compute`] === 'function'),
    list.length);
  if (every) assert.deepEqual(list.filter((_, i) => !translated[i]), [], 'expressions without a client function');
  if (!translated.some(Boolean)) {
    t.skip('the page defines no translated expression functions');
    return;
  }
  const rows = Number(run([definition, '--db', db, '--retrieve', '--count']).trim().split(/\s+/)[0]);
  const describes = [];
  for (let row = 1; row <= rows; row++) {
    for (const expression of list) {
      const quoted = expression.replace(/'/g, "~'");
      describes.push('--describe', `evaluate('isnull(${quoted})', ${row})`, '--describe', `evaluate('${quoted}', ${row})`);
    }
  }
  const answers = run([...base, ...describes]).split('\n');
  let at = 0;
  for (let row = 1; row <= rows; row++) {
    for (let i = 0; i < list.length; i++) {
      const isNull = answers[at++] === 'true';
      const text = answers[at++];
      if (!translated[i]) continue;
      const value = await page.evaluate(([f, r]) => {
        const ctx = htmlrp.exprCtx;
        ctx.row = r;
        const v = window[f](ctx);
        return v === null || v === undefined ? null : typeof v === 'object' ? String(v) : v;
      }, [`htmlrp_e${i}_compute`, row - 1]);
      const where = `${list[i]} on row ${row}`;
      if (typeof value === 'boolean') {
        // A boolean is never null to the engine's isnull().
        assert.equal(String(value), text, where);
      } else if (isNull) {
        assert.equal(value, null, where);
      } else if (typeof value === 'number') {
        assert.ok(Math.abs(value - Number(text)) <= 1e-9 * Math.max(1, Math.abs(value)), `${where}: ${value} and ${text}`);
      } else {
        assert.equal(value, text, where);
      }
    }
  }
  assert.deepEqual(errors, []);
}

test('translated expressions give the engine\'s values', { skip }, async (t) => {
  await compare(t, 'expressions.html', 'examples/stock.rps', 'examples/shop.sql', expressions, false,
    ['--set', '2', 'stock', 'null!']);
});

test('translated texts of dates, times and numbers, and comparisons of texts, give the engine\'s values', { skip },
  async (t) => {
    site.write('typed.sql', typedRows);
    site.write('typed.rps', typedDefinition);
    // Written for a browser of today, which has the forms of the newer script level.
    const browser = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36';
    await compare(t, 'typed.html', site.file('typed.rps'), site.file('typed.sql'), typedExpressions, true,
      ['--modify', `recordpane.htmlgen.browser='${browser}'`]);
  });
