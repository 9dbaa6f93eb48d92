// An XHTML page that follows the page template of its definition, served by the program and used in a headless
// browser: the placed element shows the template's attributes and style, a check box shown as radio buttons and a
// list shown as a text box post what the person chose, and Update writes it into the database.
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { browserMissing, launchBrowser, openPage, startServer } from './browser.mjs';

const skip = browserMissing() || (fs.existsSync('/usr/bin/sqlite3') ? false : 'no sqlite3');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'rp-xhtml-template-'));
const db = path.join(folder, 'members.db');
const definition = path.join(folder, 'members.rps');

function sql(statement) {
  return execFileSync('sqlite3', [db, statement], { encoding: 'utf8' });
}

// The designer's template: the name box wider, red and titled; the active flag as two radio buttons; the tier as a
// text box. Its quotes are written as the definition's syntax escapes them.
const template =
  '<form name="members_dataForm">' +
  '<input name="name" class="wide" title="Member name" maxlength="40" style="color:#c00000;width:260px"/>' +
  '<span class="active"><input type="radio" name="active" value="Y"/>Yes' +
  '<input type="radio" name="active" value="N"/>No</span>' +
  '<input type="text" name="tier" size="4" style="border:1px solid #808080"/></form>';

fs.writeFileSync(definition,
  'release 11.5;\nrecordpane(units=1)\nheader(height=28)\ndetail(height=26)\n' +
  'table(column=(type=decimal(0) name=id dbname="member.id" key=yes update=yes) ' +
  'column=(type=char(40) name=name dbname="member.name" update=yes) ' +
  'column=(type=char(1) name=active dbname="member.active" update=yes) ' +
  'column=(type=long name=tier dbname="member.tier" update=yes values="Gold~t1/Silver~t2/Bronze~t3/") ' +
  'retrieve="select id, name, active, tier from member order by id" update="member" updatewhere=0)\n' +
  'button(name=update_b band=header x="2" y="2" width="70" height="22" text="Update" action="13" ' +
  'font.face="Liberation Sans" font.height="-9")\n' +
  'column(band=detail id=2 x="2" y="2" height="20" width="180" name=name tabsequence=10 ' +
  'font.face="Liberation Sans" font.height="-9")\n' +
  'column(band=detail id=3 x="280" y="2" height="20" width="120" name=active tabsequence=20 ' +
  'checkbox.text="Active" checkbox.on="Y" checkbox.off="N" font.face="Liberation Sans" font.height="-9")\n' +
  'column(band=detail id=4 x="410" y="2" height="20" width="90" name=tier tabsequence=30 ddlb.limit=0 ' +
  'font.face="Liberation Sans" font.height="-9")\n' +
  'export.xhtml(useTemplate="page" template=(name="page" xhtml="' + template.replaceAll('"', '~"') + '"))\n');

let server;
let base;
let browser;

test.before(async () => {
  if (skip) return;
  sql("create table member (id integer primary key, name varchar(40), active char(1), tier integer);" +
      "insert into member values (1, 'O''Brien & Sons', 'Y', 2), (9007199254740993, 'Zürich', 'N', 1);");
  ({ server, base } = await startServer([definition, '--db', db, '--retrieve', '--serve', 'xhtml', '127.0.0.1:0']));
  browser = await launchBrowser();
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

test('the template places, styles and converts the controls, and what is chosen in them is posted', { skip },
  async () => {
    const { page, errors } = await openPage(browser, base);
    if (process.env.RECORDPANE_SCREENSHOTS) {
      await page.screenshot({ path: path.join(process.env.RECORDPANE_SCREENSHOTS, 'xhtml-template.png') });
    }

    // The form is the template's; the name box has its attributes and, on every row, its style.
    assert.equal(await page.locator('form[name="members_dataForm"]').count(), 1);
    for (const row of [0, 1]) {
      const name = page.locator(`input[name$="_name_${row}"]`);
      assert.equal(await name.getAttribute('title'), 'Member name');
      assert.equal(await name.getAttribute('maxlength'), '40');
      const style = await name.evaluate((e) => [getComputedStyle(e).color, e.getBoundingClientRect().width]);
      assert.equal(style[0], 'rgb(192, 0, 0)');
      assert.ok(Math.abs(style[1] - 260) <= 8, String(style[1]));
    }
    // Two radio buttons of the flag per row, the row's value checked; a text box of the tier holding its value.
    assert.equal(await page.locator('input[type="checkbox"]').count(), 0);
    assert.equal(await page.locator('select').count(), 0);
    assert.equal(await page.locator('input[type="radio"][name$="_active_0"]').count(), 2);
    assert.equal(await page.locator('input[type="radio"][name$="_active_0"]:checked').getAttribute('value'), 'Y');
    assert.equal(await page.locator('input[type="radio"][name$="_active_1"]:checked').getAttribute('value'), 'N');
    assert.equal(await page.inputValue('input[name$="_tier_1"]'), '1');

    // The first row becomes N (the template's own button), the second Y; the second tier is typed.
    await page.click('input[type="radio"][name$="_active_0"][value="N"]');
    await page.click('input[type="radio"][name$="_active_1"][value="Y"]');
    await page.fill('input[name$="_tier_1"]', '3');
    await page.keyboard.press('Tab');
    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.click('input[name$="_update_b"]')]);
    assert.equal(sql('select id, active, tier from member order by id'), '1|N|2\n9007199254740993|Y|3\n');
    // The page comes back with the stored choices.
    assert.equal(await page.locator('input[type="radio"][name$="_active_0"]:checked').getAttribute('value'), 'N');
    assert.equal(await page.inputValue('input[name$="_tier_1"]'), '3');
    assert.deepEqual(errors, []);
    await page.close();
  });
