// Publishing a library with quillo-site against quillo-dump --format html of the same guides,
// measured in the same run, with the site's sizes and its search in headless Chromium:
//   node bench/site_bench.mjs [BUILD-DIR] [GUIDES-DIR] [SYNTHETIC-COUNT]
// (scripts/test-site.sh installs puppeteer-core in tests/site.) Prints, for the real guides and
// for a synthetic library of SYNTHETIC-COUNT guides (500 by default):
//   - the median wall time of quillo-site over the library and of quillo-dump --format html over
//     each of its guides, and their ratio (the goal: at most 2);
//   - the site's size, its median and largest page;
//   - the search index's size against the text the site shows (the goal: at most a third);
//   - the bytes a browser loads for a first query, and the time from a key to the results
//     shown, the first key (which loads the index) and the others (the goal: under 50 ms).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] || path.join(here, '../build'));
const realGuides = path.resolve(process.argv[3] || path.join(here, '../../shared/guides'));
const syntheticCount = Number(process.argv[4] || 500);
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'quillo-site-bench-'));
const program = {
  site: path.join(build, 'tools/quillo-site/quillo-site'),
  dump: path.join(build, 'tools/quillo-dump/quillo-dump'),
  grep: path.join(build, 'tools/quillo-grep/quillo-grep'),
  library: path.join(build, 'tests/site/quillo-write-site-library'),
};
const require = createRequire(path.join(here, '../tests/site/package.json'));
const puppeteer = (await import(pathToFileURL(require.resolve('puppeteer-core')).href)).default;

function wall(fn) {
  const start = process.hrtime.bigint();
  fn();
  return Number(process.hrtime.bigint() - start) / 1e6;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function guidesOf(folder) {
  const r = spawnSync(program.grep, ['-c', '', folder], { encoding: 'utf8', maxBuffer: 1 << 28 });
  return r.stdout.split('\n').filter(Boolean).map((l) => l.slice(0, l.lastIndexOf(':')));
}

function filesBelow(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...filesBelow(p));
    else out.push(p);
  }
  return out;
}

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

async function measure(label, folder, browser, queries) {
  const guides = guidesOf(folder);
  const site = path.join(work, `site-${label}`);
  const dumpTimes = [];
  const siteTimes = [];
  // Alternating, so that both meet the same state of the machine and of its caches.
  for (let round = 0; round < 5; ++round) {
    fs.rmSync(site, { recursive: true, force: true });
    siteTimes.push(wall(() => spawnSync(program.site, ['-q', '-o', site, folder])));
    dumpTimes.push(wall(() => {
      for (const g of guides)
        spawnSync(program.dump, ['--format', 'html', g], { stdio: ['ignore', 'ignore', 'ignore'] });
    }));
  }
  const files = filesBelow(site).filter((f) => !path.basename(f).startsWith('.'));
  const sizes = (list) => list.map((f) => fs.statSync(f).size);
  const pages = sizes(files.filter((f) => f.endsWith('.html')));
  const total = sizes(files).reduce((a, b) => a + b, 0);
  const index = sizes(files.filter((f) => f.includes(`${path.sep}search${path.sep}`))).reduce((a, b) => a + b, 0);
  let text = 0;
  for (const g of guides) {
    const r = spawnSync(program.dump, ['--format', 'text', g], { encoding: 'utf8', maxBuffer: 1 << 30 });
    text += Buffer.byteLength(r.stdout.split('\n').filter((l) => !l.startsWith('==== ')).join('\n'));
  }
  console.log(`${label}: ${guides.length} guides, ${pages.length} pages`);
  console.log(`  publish: quillo-site ${median(siteTimes).toFixed(0)} ms, quillo-dump --format html ` +
              `${median(dumpTimes).toFixed(0)} ms, ratio ${(median(siteTimes) / median(dumpTimes)).toFixed(2)} (goal <= 2)`);
  console.log(`  site ${kb(total)}, median page ${kb(median(pages))}, largest page ${kb(Math.max(...pages))}`);
  console.log(`  index ${kb(index)} against the text shown ${kb(text)}: ${(index / text).toFixed(3)} (goal <= 0.333)`);

  const page = await browser.newPage();
  for (const query of queries) {
    // Cold: the first key right after the field got the focus, the index still loading; warm:
    // the same once it is loaded.
    for (const warm of [false, true]) {
      await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
      await page.focus('#q');
      if (warm) await page.evaluate(() => window.quilloSearch.ready());
      for (let n = 1; n <= query.length; ++n) {
        await page.keyboard.type(query[n - 1]);
        await page.waitForFunction((t) => document.getElementById('results').getAttribute('data-shown') === t,
                                   { timeout: 120000 }, query.slice(0, n));
      }
      const { timings, loaded } = await page.evaluate(() => ({ timings: window.quilloSearch.timings,
                                                                loaded: window.quilloSearch.loaded }));
      const bytes = ['index.html', 'assets/site.css', 'assets/site.js', 'assets/search.js']
        .concat(loaded.map((p) => `search/${p}.js`))
        .reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
      const rest = timings.slice(1);
      console.log(`  "${query}" ${warm ? 'warm' : 'cold'}: first key ${timings[0].toFixed(1)} ms` +
                  (warm ? '' : ` (${kb(bytes)} loaded with the page)`) +
                  `, the other keys median ${median(rest).toFixed(1)} ms, slowest ` +
                  `${Math.max(...rest).toFixed(1)} ms (goal < 50)`);
    }
  }
  await page.close();
}

const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
              '--disable-background-networking', '--disable-component-update', '--disable-sync',
              `--user-data-dir=${fs.mkdtempSync(path.join(work, 'profile-'))}`];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, headless: true });
try {
  if (fs.existsSync(realGuides)) await measure('real guides', realGuides, browser, ['interrupt', 'file']);
  const synthetic = path.join(work, 'synthetic');
  spawnSync(program.library, ['--synthetic', String(syntheticCount), synthetic]);
  await measure(`${syntheticCount} synthetic guides`, synthetic, browser, ['interrupt', 'file', 'zq']);
} finally {
  await browser.close();
  fs.rmSync(work, { recursive: true, force: true });
}
