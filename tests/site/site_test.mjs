// The sites quillo-site publishes, tested as a reader uses them: in Debian's Chromium (driven
// by puppeteer-core, no browser downloaded), from disk. Every link of the site resolves, every
// entry quillo-dump lists has a page that index.html leads to, every page passes html-validate,
// the keys and the looks work, and the search answers as quick find and quillo-grep do.
//
//   node site_test.mjs BUILD-DIR [SHOTS-DIR]
//
// Exits 0 when every check passed, 1 when one failed, 77 when Chromium cannot start (the
// tests are skipped, with a message saying so). The real guides of ../shared/guides are
// published and checked too when that folder is there.
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL, fileURLToPath } from 'node:url';

import { HtmlValidate } from 'html-validate';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] || path.join(here, '../../build'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillo-site-test-'));
const shots = path.resolve(process.argv[3] || path.join(work, 'shots'));
fs.mkdirSync(shots, { recursive: true });
const realGuides = path.resolve(here, '../../../shared/guides');
const program = {
  site: path.join(build, 'tools/quillo-site/quillo-site'),
  dump: path.join(build, 'tools/quillo-dump/quillo-dump'),
  grep: path.join(build, 'tools/quillo-grep/quillo-grep'),
  library: path.join(build, 'tests/site/quillo-write-site-library'),
  answers: path.join(build, 'tests/site/quillo-quick-find-answers'),
};

let failures = 0;
let checks = 0;
function check(condition, what) {
  ++checks;
  if (!condition) {
    ++failures;
    console.error(`FAIL: ${what}`);
  }
  return condition;
}
function checkEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  return check(a === e, `${what}\n  got      ${a.slice(0, 600)}\n  expected ${e.slice(0, 600)}`);
}

function run(file, args) {
  return spawnSync(file, args, { encoding: 'utf8', maxBuffer: 1 << 30, env: { ...process.env, LANG: 'C' } });
}

function publish(paths, out) {
  const r = run(program.site, ['-q', '-o', out, ...paths]);
  return r;
}

// Every file below `dir`, relative to it, with '/'.
function filesBelow(dir, prefix = '') {
  const out = [];
  for (const e of fs.readdirSync(path.join(dir, prefix), { withFileTypes: true })) {
    const relative = prefix ? `${prefix}/${e.name}` : e.name;
    if (e.isDirectory()) out.push(...filesBelow(dir, relative));
    else out.push(relative);
  }
  return out;
}

// The data a part of the search index hands to its function.
function partData(file, call) {
  const text = fs.readFileSync(file, 'utf8');
  const opening = `quilloSearch.${call}(`;
  const start = text.indexOf(opening) + opening.length;
  return JSON.parse(text.slice(start, text.lastIndexOf(')')));
}

// The guides in the order quillo-site and quillo-grep take them: grep -c names every guide.
function libraryFiles(paths) {
  const r = run(program.grep, ['-c', '', ...paths]);
  return r.stdout.split('\n').filter(Boolean).map((line) => line.slice(0, line.lastIndexOf(':')));
}

// --- The link check: every href and src resolves to a file of the site (and an anchor of
// another page to an id there), nothing comes from elsewhere, every page is reached from
// index.html, and every entry quillo-dump lists has a page.
function checkLinks(site, paths, label) {
  const files = filesBelow(site).filter((f) => !f.startsWith('.'));
  const pages = files.filter((f) => f.endsWith('.html'));
  const ids = new Map();
  const links = new Map();
  for (const page of pages) {
    const html = fs.readFileSync(path.join(site, page), 'utf8');
    ids.set(page, new Set([...html.matchAll(/\sid="([^"]*)"/g)].map((m) => m[1])));
    const targets = [];
    for (const m of html.matchAll(/\s(href|src)="([^"]*)"/g)) {
      const value = m[2].replaceAll('&amp;', '&');
      if (!check(!/^[a-z][a-z0-9+.-]*:|^\/\//i.test(value), `${label}: ${page} links outside: ${value}`))
        continue;
      const [file, anchor] = value.split('#');
      const target = file ? path.posix.normalize(path.posix.join(path.posix.dirname(page), file)) : page;
      check(fs.existsSync(path.join(site, target)) && !target.startsWith('..'),
            `${label}: ${page} links to a file the site lacks: ${value}`);
      targets.push({ target, anchor });
    }
    links.set(page, targets);
  }
  for (const [page, targets] of links)
    for (const { target, anchor } of targets)
      if (anchor && ids.has(target))
        check(ids.get(target).has(anchor), `${label}: ${page} links to a missing #${anchor} of ${target}`);
  const reached = new Set(['index.html']);
  const queue = ['index.html'];
  while (queue.length) {
    for (const { target } of links.get(queue.shift()) || [])
      if (target.endsWith('.html') && !reached.has(target)) {
        reached.add(target);
        queue.push(target);
      }
  }
  const unreached = pages.filter((p) => !reached.has(p));
  checkEqual(unreached.slice(0, 5), [], `${label}: pages not reached from index.html`);
  const meta = partData(path.join(site, 'search/meta.js'), 'meta');
  const guides = libraryFiles(paths);
  let entries = 0;
  guides.forEach((file, g) => {
    const dumped = JSON.parse(run(program.dump, [file]).stdout);
    const folder = meta.guides[g].folder;
    for (const e of dumped.entries) {
      ++entries;
      check(reached.has(`${folder}/${e.offset}.html`), `${label}: ${file} entry ${e.offset} has no page`);
    }
  });
  console.log(`${label}: ${pages.length} pages, ${entries} entries of ${guides.length} guides, links checked`);
  return { pages, meta, guides };
}

// --- html-validate over every page, with no error.
async function checkValid(site, pages, label) {
  // A guide's lines keep the blanks they end with: inside <pre> they are its text (a reversed
  // or coloured run of blanks shows), not the markup's layout.
  const validator = new HtmlValidate({ extends: ['html-validate:recommended'],
                                       rules: { 'no-trailing-whitespace': 'off' } });
  let errors = 0;
  for (const page of pages) {
    const report = await validator.validateFile(path.join(site, page));
    for (const result of report.results)
      for (const m of result.messages) {
        if (errors++ < 10) console.error(`  ${page}:${m.line}: ${m.ruleId}: ${m.message}`);
      }
  }
  checkEqual(errors, 0, `${label}: html-validate errors in ${pages.length} pages`);
}

async function launch() {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                `--user-data-dir=${fs.mkdtempSync(path.join(work, 'profile-'))}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args,
                            headless: true, timeout: 60000 });
}

function url(site, page) {
  return pathToFileURL(path.join(site, page)).href;
}

function pageOf(site, href) {
  return path.relative(site, fileURLToPath(href.split('#')[0]));
}

async function answers(page, queries) {
  return page.evaluate(async (qs) => {
    const out = [];
    for (const q of qs) out.push(await window.quilloSearch.query(q));
    return out;
  }, queries);
}

// --- The browser: follow the links a reader follows, step with the keys, search, switch looks.
async function browse(browser, site) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('requestfailed', (r) => errors.push(`request failed: ${r.url()}`));
  await page.setViewport({ width: 1000, height: 700 });
  await page.goto(url(site, 'index.html'));
  check(await page.$eval('html', (h) => h.lang) === 'en', 'the index sets lang');
  for (const landmark of ['header', 'main', 'form[role=search]'])
    check(await page.$(landmark) !== null, `the index has the landmark ${landmark}`);

  // index → guide → menu item → list → list line → text → see also
  await Promise.all([page.waitForNavigation(), page.click('a[href="interrupts/index.html"]')]);
  check(pageOf(site, page.url()) === 'interrupts/index.html', 'the index leads to the guide');
  await Promise.all([page.waitForNavigation(), page.click('#m1 li:first-child a')]);
  const list = pageOf(site, page.url());
  check(await page.$('pre.guide.list a#l1') !== null, 'the menu item leads to a list');
  await page.screenshot({ path: path.join(shots, 'list.png') });
  await Promise.all([page.waitForNavigation(), page.click('pre.guide.list a#l1')]);
  const first = pageOf(site, page.url());
  const text = await page.$eval('pre.guide.text', (p) => p.textContent);
  check(text.includes('INT 10h sets the video mode.'), 'the list line leads to its text');
  check(text.includes("<script>alert('markup')</script>") === false && !(await page.$('pre script')),
        'no markup of a guide reaches the page');
  check(await page.$eval('pre.guide.text .c1e', (s) => s.textContent) === 'yellow on blue',
        'a text keeps its colours');
  // The box: its lines stand one under the other with no gap between them.
  const box = await page.evaluate(() => {
    const pre = document.querySelector('pre.guide.text');
    const range = document.createRange();
    const node = pre.firstChild;
    const lines = node.nodeValue.split('\n');
    const at = (n) => lines.slice(0, n).join('\n').length + (n > 0 ? 1 : 0);
    const rect = (n) => {
      range.setStart(node, at(n));
      range.setEnd(node, at(n) + 1);
      return range.getBoundingClientRect();
    };
    return [1, 2, 3].map((n) => { const r = rect(n); return { top: r.top, bottom: r.bottom, left: r.left }; });
  });
  check(Math.abs(box[0].bottom - box[1].top) < 0.5 && Math.abs(box[1].bottom - box[2].top) < 0.5,
        `the box's lines touch: ${JSON.stringify(box)}`);
  check(box[0].left === box[1].left && box[1].left === box[2].left, "the box's corners line up");
  await page.screenshot({ path: path.join(shots, 'text-light.png') });
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  const darkBackground = await page.$eval('body', (b) => getComputedStyle(b).backgroundColor);
  check(darkBackground === 'rgb(22, 24, 28)', `the dark look follows the system: ${darkBackground}`);
  await page.screenshot({ path: path.join(shots, 'text-dark.png') });
  await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);

  await Promise.all([page.waitForNavigation(), page.click('nav.see a')]);
  check(pageOf(site, page.url()) !== first, 'a see-also link leads to another text');

  // n, p and u
  await page.goto(url(site, first));
  await Promise.all([page.waitForNavigation(), page.keyboard.press('n')]);
  const second = pageOf(site, page.url());
  check(second !== first && (await page.$('#prev')) !== null, 'n opens the next entry');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('p')]);
  check(pageOf(site, page.url()) === first, 'p opens the previous entry');
  await Promise.all([page.waitForNavigation(), page.keyboard.press('u')]);
  check(pageOf(site, page.url()) === list && page.url().endsWith('#l1'),
        `u opens the list the entry is reached from, at its line: ${page.url()}`);
  check(await page.$eval('#l1', (a) => a.classList.contains('hit') && document.activeElement === a),
        'the list line the text is reached from is marked');

  // Every control is reached with Tab: the home link, the field, the button of the search,
  // the look button, then the page.
  await page.goto(url(site, first));
  const tabbed = [];
  for (let i = 0; i < 5; ++i) {
    await page.keyboard.press('Tab');
    tabbed.push(await page.evaluate(() => document.activeElement.id || document.activeElement.className ||
                                           document.activeElement.tagName));
  }
  checkEqual(tabbed.slice(0, 4), ['home', 'q', 'BUTTON', 'theme'], 'Tab reaches every control');

  // The search: / goes to the field, typing answers, Enter opens the first result, marked.
  await page.goto(url(site, first));
  await page.keyboard.press('/');
  check(await page.evaluate(() => document.activeElement.id) === 'q', '/ goes to the search field');
  await page.keyboard.type('register');
  await page.waitForFunction(() => document.getElementById('results').getAttribute('data-shown') === 'register');
  await page.screenshot({ path: path.join(shots, 'search.png') });
  const firstResult = await page.$eval('#results a', (a) => a.href);
  await Promise.all([page.waitForNavigation(), page.keyboard.press('Enter')]);
  check(page.url() === firstResult, 'Enter opens the first result');
  await page.waitForSelector('pre.guide.text mark');
  check((await page.$$eval('mark', (m) => m.map((e) => e.textContent.toLowerCase())))
    .every((t) => t === 'register'), 'the hit is marked in the text');

  // A list line found by quick find: its line is marked.
  await page.goto(url(site, 'index.html'));
  await page.type('#q', 'port 60');
  await page.waitForFunction(() => document.getElementById('results').getAttribute('data-shown') === 'port 60');
  await Promise.all([page.waitForNavigation(), page.click('#results a')]);
  check(/#l1$/.test(page.url()) && await page.$eval('#l1', (e) => e.classList.contains('hit')),
        'a list line found opens its list with the line marked');

  // The classic look: chosen with the button, remembered on the next page.
  await page.goto(url(site, first));
  await page.click('#theme');
  check(await page.$eval('html', (h) => h.dataset.theme) === 'classic', 'the button chooses the classic look');
  check(await page.$eval('#theme', (b) => b.getAttribute('aria-pressed')) === 'true', 'the button says it is pressed');
  await page.goto(url(site, second));
  const classic = await page.$eval('pre.guide', (p) => [getComputedStyle(p).backgroundColor, getComputedStyle(p).color]);
  checkEqual(classic, ['rgb(0, 0, 0)', 'rgb(170, 170, 170)'], 'the classic look is remembered: light grey on black');
  await page.goto(url(site, first));
  check(await page.$eval('pre.guide.text .c1e', (s) => getComputedStyle(s).backgroundColor) === 'rgb(0, 0, 170)',
        'the classic look shows the DOS palette');
  await page.screenshot({ path: path.join(shots, 'text-classic.png') });
  await page.click('#theme');
  check(await page.$eval('html', (h) => h.dataset.theme === undefined), 'the button gives the system look back');

  // A phone: the page itself never scrolls sideways, a long line scrolls in its block.
  await page.setViewport({ width: 360, height: 640, isMobile: true });
  await page.goto(url(site, first));
  const widths = await page.evaluate(() => [document.documentElement.scrollWidth, window.innerWidth]);
  check(widths[0] <= widths[1], `a phone's page does not scroll sideways: ${widths}`);
  await page.setViewport({ width: 1000, height: 700 });

  checkEqual(errors, [], 'no script error and no failed request');
  await page.close();
}

// --- WCAG AA: the text colours of the light and dark looks against their backgrounds.
async function checkContrast(browser, site, page0) {
  const page = await browser.newPage();
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.goto(url(site, page0));
    await page.type('#q', 'disk');
    await page.waitForFunction(() => document.getElementById('results').getAttribute('data-shown') === 'disk');
    const lowest = await page.evaluate(() => {
      const rgb = (s) => s.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number);
      const lum = (c) => {
        const [r, g, b] = c.map((v) => { v /= 255; return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4; });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const background = (e) => {
        for (; e; e = e.parentElement) {
          const c = getComputedStyle(e).backgroundColor;
          if (c !== 'rgba(0, 0, 0, 0)' && c !== 'transparent') return rgb(c);
        }
        return [255, 255, 255];
      };
      let worst = { ratio: 21 };
      for (const e of document.querySelectorAll('body *')) {
        if (!e.offsetParent || ![...e.childNodes].some((n) => n.nodeType === 3 && n.nodeValue.trim())) continue;
        if (e.closest('pre.guide') && e.tagName === 'SPAN') continue; // the guide's own colours
        const a = lum(rgb(getComputedStyle(e).color));
        const b = lum(background(e));
        const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
        if (ratio < worst.ratio) worst = { ratio, tag: e.tagName, text: e.textContent.slice(0, 30) };
      }
      return worst;
    });
    check(lowest.ratio >= 4.5, `${scheme}: every text has a contrast of 4.5 at least: ${JSON.stringify(lowest)}`);
  }
  await page.close();
}

// --- The search against quick find (the same results in the same order, the same marks) and
// against quillo-grep -w -i (the same texts).
async function checkSearch(browser, site, paths, quickQueries, wordQueries, label) {
  const page = await browser.newPage();
  await page.goto(url(site, 'index.html'));
  const queriesFile = path.join(work, `queries-${label}.txt`);
  fs.writeFileSync(queriesFile, quickQueries.join('\n') + '\n');
  const expected = run(program.answers, [queriesFile, ...paths]).stdout.split('\n').filter(Boolean).map(JSON.parse);
  const got = await answers(page, quickQueries);
  const meta = partData(path.join(site, 'search/meta.js'), 'meta');
  quickQueries.forEach((q, i) => {
    const mine = got[i].quick.map((r) => ({ text: r.text, where: r.where, guide: r.guide, rank: r.rank,
                                            positions: r.positions, kind: r.kind, line: r.line }));
    const theirs = expected[i].map((r) => ({ text: r.text, where: r.where, guide: r.guide, rank: r.rank,
                                             positions: r.positions, kind: r.kind, line: r.line }));
    checkEqual(mine, theirs, `${label}: quick find of "${q}" (${theirs.length} results)`);
  });
  const files = libraryFiles(paths);
  const words = await answers(page, wordQueries);
  wordQueries.forEach((w, i) => {
    const grep = run(program.grep, ['-w', '-i', '--json', '--', w, ...paths]).stdout.split('\n').filter(Boolean)
      .map(JSON.parse).filter((h) => h.kind === 'text');
    const theirs = [...new Set(grep.map((h) => `${meta.guides[files.indexOf(h.file)].folder}/${h.offset}`))].sort();
    const mine = words[i].texts.map((h) => `${h.folder}/${h.offset}`).sort();
    checkEqual(mine, theirs, `${label}: texts holding the word "${w}" (${theirs.length})`);
  });
  await page.close();
}

async function main() {
  let browser;
  try {
    browser = await launch();
  } catch (e) {
    console.log(`SKIP: Chromium cannot start here, the site's browser tests are skipped: ${e.message.split('\n')[0]}`);
    return 77;
  }
  try {
    const library = path.join(work, 'library');
    execFileSync(program.library, [library]);
    const site = path.join(work, 'site');
    const published = publish([library], site);
    checkEqual([published.status, published.stderr], [0, ''], 'the test library is published');
    const { pages } = checkLinks(site, [library], 'test library');
    await checkValid(site, pages, 'test library');
    await browse(browser, site);
    await checkContrast(browser, site, 'interrupts/534.html');
    await checkSearch(browser, site, [library],
                      ['int', 'INT 1', 'disk', 'port', 'ios', 'ds', 'pt', 'zzz', 'a', 'video mode', 'options'],
                      ['disk', 'INT', 'register', 'the', 'video', 'nothing', 'AX'], 'test library');
    if (fs.existsSync(realGuides)) {
      const real = path.join(work, 'real');
      const r = publish([realGuides], real);
      checkEqual(r.status, 0, 'the real guides are published');
      const linked = checkLinks(real, [realGuides], 'real guides');
      await checkValid(real, linked.pages, 'real guides');
      await checkSearch(browser, real, [realGuides],
                        ['int', 'mode', 'file', 'xms', 'print', 'dbedit', 'ret', 'clr', 'zq', 'open file'],
                        ['interrupt', 'mode', 'file', 'handle', 'DOS', 'ax', 'memory'], 'real guides');
    } else {
      console.log(`SKIP: ${realGuides} is not there: the real guides are not published`);
    }
  } finally {
    await browser.close();
  }
  console.log(`${checks} checks, ${failures} failed; screenshots in ${shots}`);
  return failures ? 1 : 0;
}

process.exitCode = await main();
