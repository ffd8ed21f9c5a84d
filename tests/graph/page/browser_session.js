// The page of `zal script graph` in Debian's Chromium, headless, driven
// through the DevTools protocol by puppeteer-core: it loads from its file
// alone, runs without an error, shows the page under the pointer and the
// selected one, finds pages by name, marks the way from the entry page, and
// keeps hostile names as text. It takes a screenshot of the sample's graph.
// Usage: node browser_session.js ZAL SOURCE_DIR OUT_DIR
// With GRAPH_PAGES=DIR it opens DIR/innkeeper.html and DIR/hostile.html as
// they are instead of making them with ZAL.
'use strict';
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');

const [zal, source, out] = process.argv.slice(2);
const timer = setTimeout(() => { console.error('timed out'); process.exit(1); }, 90000);

// The page of a script (named from the source folder, as it is titled), made
// by the command as a writer would; both scripts have errors, so the command
// ends with status 1.
function graphPage(script, name) {
  if (process.env.GRAPH_PAGES) return path.join(process.env.GRAPH_PAGES, name + '.html');
  const html = path.resolve(out, name + '.html');
  const run = spawnSync(zal, ['script', 'graph', script, '-o', html], { cwd: source, encoding: 'utf8' });
  assert.equal(run.status, 1, `zal script graph ${script}: ${run.stderr}`);
  return html;
}

// Opens a page from its file; every request but the file itself is refused
// and recorded, as are console errors, page errors and dialogs.
async function open(browser, file) {
  const page = await browser.newPage();
  const url = pathToFileURL(file).href;
  const trouble = [];
  const requests = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    requests.push(request.url());
    if (request.url() === url) request.continue();
    else request.abort();
  });
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warn') trouble.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => trouble.push(`page error: ${error.message}`));
  page.on('dialog', async (dialog) => {
    trouble.push(`dialog: ${dialog.message()}`);
    await dialog.dismiss();
  });
  await page.setViewport({ width: 1280, height: 760 });
  await page.goto(url, { waitUntil: 'load' });
  const data = await page.$eval('#graph-data', (e) => JSON.parse(e.textContent));
  const ids = new Map(data.pages.map((p) => [p.name, p.id]));
  const finish = () => {
    assert.deepEqual(requests, [url], 'only the file itself is loaded');
    assert.deepEqual(trouble, []);
  };
  return { page, data, ids, finish };
}

// The panel's heading, text rows and findings, and what carries the marks.
const panel = (page) => page.evaluate(() => ({
  heading: document.querySelector('#panel h2')?.textContent ?? null,
  rows: [...document.querySelectorAll('#panel pre span')].map((e) => [e.dataset.line, e.textContent, e.className]),
  findings: [...document.querySelectorAll('#panel li')].map((e) => e.textContent),
  way: document.querySelector('#panel .way')?.textContent ?? null,
  selected: [...document.querySelectorAll('svg .selected')].map((e) => e.id),
  onPath: [...document.querySelectorAll('svg .on-path')].map((e) => e.id).sort(),
}));

const click = async (page, id) => (await page.$(`svg g[id="${id}"]`)).click();
const hover = async (page, id) => (await page.$(`svg g[id="${id}"]`)).hover();

// The ids of the edges from one named page to another.
const edgesBetween = (session, from, to) =>
  session.data.edges.filter((e) => e.from === session.ids.get(from) && e.to === session.ids.get(to)).map((e) => e.id);

async function sample(browser) {
  const session = await open(browser, graphPage('samples/scripts/innkeeper.txt', 'innkeeper'));
  const { page, ids } = session;

  // Select 'pay': its text, its finding on its line, the way start → room → pay.
  await click(page, ids.get('pay'));
  let seen = await panel(page);
  assert.equal(seen.heading, 'pay');
  assert.deepEqual(seen.rows.map((r) => r[1]), ['[page="pay"]', 'The innkeeper hands you a brass key.', '[endpage]']);
  assert.deepEqual(seen.rows[2], ['17', '[endpage]', 'error']);
  assert.ok(seen.findings.some((f) => f.startsWith('17:1 error: ') && f.includes("'pay'")), seen.findings.join('\n'));
  assert.deepEqual(seen.selected, [ids.get('pay')]);
  const way = [ids.get('start'), ids.get('room'), ids.get('pay'),
    ...edgesBetween(session, 'start', 'room'), ...edgesBetween(session, 'room', 'pay')];
  assert.equal(way.length, 5);
  assert.deepEqual(seen.onPath, way.sort());
  assert.equal(seen.way, 'From the entry page: start → room → pay');

  // The page under the pointer, then the selected one again.
  await hover(page, ids.get('room'));
  seen = await panel(page);
  assert.equal(seen.heading, 'room');
  assert.ok(seen.rows.some((r) => r[1].includes('Five silver a night')));
  await page.mouse.move(2, 300);
  assert.equal((await panel(page)).heading, 'pay');
  await page.screenshot({ path: path.join(out, 'script-graph.png') });

  // The search, as one types: pages holding the text, those it begins first.
  await page.type('#search', 'RUMOUR');
  const listed = await page.$$eval('#matches li', (items) => items.map((li) => li.textContent));
  assert.deepEqual(listed.slice(0, 1), ['rumours']);
  assert.ok(listed.includes('rumour_wolves'), listed.join(', '));
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  seen = await panel(page);
  assert.equal(seen.heading, listed[1]);
  assert.deepEqual(seen.selected, [ids.get(listed[1])]);
  assert.equal(await page.$eval('#matches', (e) => e.hidden), true);

  // The wheel zooms, a drag moves and selects nothing, Fit shows the whole.
  const viewBox = () => page.$eval('#graph svg', (svg) => svg.getAttribute('viewBox'));
  const whole = await viewBox();
  await page.mouse.move(400, 400);
  await page.mouse.wheel({ deltaY: -300 });
  assert.notEqual(await viewBox(), whole);
  const box = await (await page.$(`svg g[id="${ids.get('start')}"]`)).boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + 60, box.y + 60, { steps: 4 });
  await page.mouse.up();
  assert.deepEqual((await panel(page)).selected, [ids.get(listed[1])]);
  await page.click('#fit');
  assert.equal(await viewBox(), whole);
  session.finish();
}

async function hostile(browser) {
  const session = await open(browser, graphPage('tests/graph/page/hostile.txt', 'hostile'));
  const { page, data, ids } = session;
  const first = '</script><script>window.pwned = 1</script>';
  const second = 'a & b <!-- \u2603 ';
  assert.deepEqual(data.pages.map((p) => p.name), [first, second, 'alone']);
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  assert.equal(await page.$$eval('script', (s) => s.length), 2);
  assert.equal(await page.$$eval('img, b', (e) => e.length), 0);

  await click(page, ids.get(first));
  let seen = await panel(page);
  assert.equal(seen.heading, first);
  assert.equal(seen.rows[1][1], '"<img src=x onerror="window.pwned = 2">" &amp; <!-- ]]> -->');
  await click(page, ids.get(second));
  seen = await panel(page);
  assert.equal(seen.heading, second);
  assert.equal(seen.rows[1][1], 'A line separator:\u2028and a paragraph separator:\u2029in one line.');

  // A broken link's node shows its target as written.
  const missing = data.missing.find((m) => m.target === '<b onmouseover=alert(3)>');
  assert.ok(missing, JSON.stringify(data.missing));
  await click(page, missing.id);
  assert.equal((await panel(page)).heading, missing.target);

  // A page no way leads to: selected, nothing marked on a way.
  await click(page, ids.get('alone'));
  seen = await panel(page);
  assert.deepEqual(seen.selected, [ids.get('alone')]);
  assert.deepEqual(seen.onPath, []);
  assert.equal(seen.way, 'Not reached from the entry page.');

  await page.type('#search', '<!--');
  assert.deepEqual(await page.$$eval('#matches li', (items) => items.map((li) => li.textContent)), [second]);
  assert.equal(await page.evaluate(() => window.pwned), undefined);
  session.finish();
}

async function main() {
  // Chromium will not run as root (as the suite does in CI containers)
  // with its sandbox on; the pages opened here are the suite's own.
  const args = process.getuid() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args });
  try {
    await sample(browser);
    await hostile(browser);
  } finally {
    await browser.close();
  }
}

main().then(() => { clearTimeout(timer); }, (error) => {
  console.error(error);
  process.exit(1);
});
