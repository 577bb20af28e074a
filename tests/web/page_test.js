'use strict';
// The built site in headless Chromium, opened from file://: the test records picked one by one
// and as a folder, in both encodings, come back in the page's zip byte for byte as the native
// runner writes them, each record's row shows the runner's outcome, and no request leaves the page.
//   node page_test.js SITE NATIVE_RUNNER [SCREENSHOT.png]
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { makeRecordTree, nativeRun, sourceFolder } = require('./records.js');
const { unfold, unzipWhenWhole } = require('./page_support.js');

const webPackages = path.join(sourceFolder, 'src', 'web', 'node_modules');
const puppeteer = require(path.join(webPackages, 'puppeteer-core'));

const chromiumOptions = (profile) => ({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-gpu', '--lang=en-US'],
});

async function waitForFile(file, seconds) {
  for (let waited = 0; waited < seconds * 10; ++waited) {
    if (fs.existsSync(file)) {
      return;
    }
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`no download at ${file}`);
}

// One round: the page fresh, the encoding chosen, the records picked, the zip downloaded.
async function pickAndDownload(browser, siteUrl, picks, utf8, downloads) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') {
      errors.push(message.text());
    }
  });
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(siteUrl);
  if (!utf8) {
    await page.click('#utf8');
  }
  assert.equal(await page.$eval('#utf8', (box) => box.checked), utf8);
  const input = await page.$(picks.input);
  await input.uploadFile(...picks.paths);
  await page.waitForFunction(() => !document.getElementById('download').disabled && document.body.getAttribute('aria-busy') === 'false',
    { timeout: 60000 });
  await unfold(page);
  const rows = await page.$$eval('li[data-outcome]', (items) => items.map((item) => ({
    outcome: item.dataset.outcome,
    path: item.querySelector('.path').textContent,
    message: item.querySelector('.outcome').textContent,
  })));
  // The zip is named after the folder picked, or ugf2sgf-sgf.zip for records picked.
  const zipName = picks.input === '#folder' ? `${path.basename(picks.paths[0])}-sgf.zip` : 'ugf2sgf-sgf.zip';
  const zipFile = path.join(downloads, zipName);
  fs.rmSync(zipFile, { force: true });
  await page.click('#download');
  await waitForFile(zipFile, 20);
  const zip = await unzipWhenWhole(zipFile);
  await page.close();
  return { rows, zip, requests, errors };
}

// The round against the runner's work on the records whose paths inScope takes; the zip's and
// the rows' paths are the runner's less the prefix.
function compareRound(round, native, prefix, inScope, label) {
  const expected = new Map([...native.outputs].filter(([file]) => inScope(file.replace(/SGF\/[^/]*$/, 'record'))));
  assert.deepEqual(Object.keys(round.zip).map((entry) => prefix + entry).sort(), [...expected.keys()].sort(),
    `${label}: the zip's files are not the runner's`);
  for (const [entry, bytes] of Object.entries(round.zip)) {
    assert.ok(Buffer.from(bytes).equals(expected.get(prefix + entry)), `${label}: ${entry} differs from the runner's`);
  }
  const converted = round.rows.filter((row) => row.outcome === 'converted').length;
  assert.equal(converted, expected.size, `${label}: rows of converted records`);
  for (const row of round.rows.filter((row) => row.outcome === 'failed')) {
    assert.equal(row.message, native.failures.get(prefix + row.path), `${label}: ${row.path}`);
  }
  const failed = round.rows.filter((row) => row.outcome === 'failed').map((row) => prefix + row.path);
  assert.deepEqual(failed.sort(), [...native.failures.keys()].filter(inScope).sort(), `${label}: failed rows`);
  const passedOver = round.rows.filter((row) => row.outcome === 'passed-over').map((row) => prefix + row.path);
  assert.deepEqual(passedOver.sort(), native.passedOver.filter(inScope).sort(),
    `${label}: passed-over rows`);
  const strangers = round.requests.filter((url) => !/^(file|blob|data):/.test(url));
  assert.deepEqual(strangers, [], `${label}: requests that leave the page`);
  assert.ok(round.requests.some((url) => url.endsWith('/worker-source.js')), `${label}: the page's requests were not seen`);
  assert.deepEqual(round.errors, [], `${label}: errors in the page`);
}

async function main() {
  const [site, runner, screenshot] = process.argv.slice(2);
  const siteUrl = pathToFileURL(path.resolve(site, 'index.html')).href;
  const tree = makeRecordTree();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-page-'));
  const browser = await puppeteer.launch(chromiumOptions(path.join(work, 'profile')));
  try {
    const topFiles = fs.readdirSync(tree.records, { withFileTypes: true })
      .filter((entry) => entry.isFile()).map((entry) => path.join(tree.records, entry.name));
    for (const utf8 of [true, false]) {
      const native = nativeRun(runner, tree, utf8);
      const encoding = utf8 ? 'UTF-8' : 'code page 932';
      const picked = await pickAndDownload(browser, siteUrl, { input: '#records', paths: topFiles }, utf8, work);
      compareRound(picked, native, 'records/', (file) => /^records\/[^/]+$/.test(file), `records picked, ${encoding}`);
      const folder = await pickAndDownload(browser, siteUrl, { input: '#folder', paths: [tree.records] }, utf8, work);
      compareRound(folder, native, '', () => true, `folder picked, ${encoding}`);
      console.log(`${encoding}: ${Object.keys(picked.zip).length} outputs of picked records and ` +
        `${Object.keys(folder.zip).length} of the folder as the runner's, ${picked.requests.length + folder.requests.length} requests, none outside`);
    }
    // A browser set to Japanese gets the page in Japanese; every hook keeps its label.
    const japanese = await browser.newPage();
    await japanese.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'en'] }));
    await japanese.goto(siteUrl);
    const labels = await japanese.evaluate(() => ({
      lang: document.documentElement.lang,
      texts: ['label[for=records]', 'label[for=folder]', 'label[for=utf8]', '#download']
        .map((selector) => document.querySelector(selector).textContent),
    }));
    assert.equal(labels.lang, 'ja');
    for (const label of labels.texts) {
      assert.match(label, /[\u3040-\u30ff\u4e00-\u9fff]/, `a Japanese label: ${label}`);
    }
    await japanese.close();
    if (screenshot) {
      const page = await browser.newPage();
      await page.setViewport({ width: 900, height: 1000 });
      await page.goto(siteUrl);
      const shown = topFiles.filter((file) => /(examples|棋譜|same-output)/.test(file) || fs.existsSync(
        path.join(sourceFolder, 'examples', path.basename(file))));
      await (await page.$('#records')).uploadFile(...shown);
      await page.waitForFunction(() => !document.getElementById('download').disabled);
      await page.screenshot({ path: screenshot, fullPage: true });
      await page.close();
    }
  } finally {
    await browser.close();
    fs.rmSync(tree.root, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
