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

const definition = 'examples/stock.rps';
const rowsOf = () => Number(run([definition, '--db', 'examples/shop.sql', '--retrieve', '--count']).trim().split(/\s+/)[0]);

function computeModifies() {
  return expressions.flatMap((expression, i) => [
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

test('translated expressions give the engine\'s values', { skip }, async (t) => {
  const base = [definition, '--db', 'examples/shop.sql', '--retrieve', '--set', '2', 'stock', 'null!', ...computeModifies()];
  run([...base, '--modify', 'recordpane.htmlrp=yes', '--save-as', 'html', site.file('expressions.html')]);
  const { page, errors } = await site.open('expressions.html');
  const translated = await page.evaluate(
    (count) => Array.from({ length: count }, (_, i) => typeof window[`htmlrp_e${i}_compute`] === 'function'),
    expressions.length);
  if (!translated.some(Boolean)) {
    t.skip('the page defines no translated expression functions');
    return;
  }
  const rows = rowsOf();
  const describes = [];
  for (let row = 1; row <= rows; row++) {
    for (const expression of expressions) {
      const quoted = expression.replace(/'/g, "~'");
      describes.push('--describe', `evaluate('isnull(${quoted})', ${row})`, '--describe', `evaluate('${quoted}', ${row})`);
    }
  }
  const answers = run([...base, ...describes]).split('\n');
  let at = 0;
  for (let row = 1; row <= rows; row++) {
    for (let i = 0; i < expressions.length; i++) {
      const isNull = answers[at++] === 'true';
      const text = answers[at++];
      if (!translated[i]) continue;
      const value = await page.evaluate(([f, r]) => {
        const ctx = htmlrp.exprCtx;
        ctx.row = r;
        const v = window[f](ctx);
        return v === null || v === undefined ? null : typeof v === 'object' ? String(v) : v;
      }, [`htmlrp_e${i}_compute`, row - 1]);
      const where = `${expressions[i]} on row ${row}`;
      if (isNull) {
        assert.equal(value, null, where);
      } else if (typeof value === 'number') {
        assert.ok(Math.abs(value - Number(text)) <= 1e-9 * Math.max(1, Math.abs(value)), `${where}: ${value} and ${text}`);
      } else if (typeof value === 'boolean') {
        assert.equal(String(value), text, where);
      } else {
        assert.equal(value, text, where);
      }
    }
  }
  assert.deepEqual(errors, []);
});
