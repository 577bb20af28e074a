'use strict';
// What the page's tests in headless Chromium share: the browser, the site over HTTP, a page
// opened with downloads saved, drops from the disk, a batch waited for, its rows and its zip.
const assert = require('assert/strict');
const fs = require('fs');
const http = require('http');
const path = require('path');
const { sourceFolder } = require('./records.js');

const webPackages = path.join(sourceFolder, 'src', 'web', 'node_modules');
const puppeteer = require(path.join(webPackages, 'puppeteer-core'));
const fflate = require(path.join(webPackages, 'fflate'));

const launchChromium = (profile, language = 'en-US') => puppeteer.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-gpu', `--lang=${language}`],
});

// The site over HTTP, where Chromium reads dropped folders.
function serve(site) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json' };
  const server = http.createServer((request, response) => {
    const file = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The end of a batch that started after the last one waited for: its summary is a text node of
// its own, as the page sets the status's text anew, while the browser may still be listing a
// picked folder when the wait starts.
const batchDone = (page) => page.waitForFunction(() => {
  const summary = document.getElementById('status').firstChild;
  if (document.body.getAttribute('aria-busy') !== 'false' || summary === null || summary.textContent === ''
    || summary === window.summaryWaitedFor) {
    return false;
  }
  window.summaryWaitedFor = summary;
  return true;
}, { timeout: 60000 });

// Opens the converted records' list, if there are any, and waits for the rows of all of them
// (those that held no game are listed with the failures), which the page makes only once the list
// is open.
async function unfold(page) {
  await page.$eval('#converted', (details) => {
    details.open = !details.hidden;
  });
  await page.waitForFunction(() => document.getElementById('converted').hidden
    || document.querySelectorAll('li[data-outcome=converted]').length === Number(/\d+/.exec(document.getElementById('converted-count').textContent)[0]),
  { timeout: 60000 });
}

// Every row of the batch shown, the converted ones' list opened first.
async function rowsOf(page) {
  await unfold(page);
  return page.$$eval('li[data-outcome]', (items) => items.map((item) => ({
    outcome: item.dataset.outcome,
    path: item.querySelector('.path').textContent,
    message: item.querySelector('.outcome').textContent,
    notes: [...item.querySelectorAll('.note')].map((note) => note.textContent),
    inZip: ![...item.querySelectorAll('.note')].some((note) => note.textContent.startsWith('not in the zip')),
  })));
}

async function waitForFile(file) {
  for (let waited = 0; waited < 200 && !fs.existsSync(file); ++waited) {
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.ok(fs.existsSync(file), `no download at ${file}`);
  // A download is written under another name and renamed when whole.
  return fs.readFileSync(file);
}

async function downloadZip({ page, downloads }, name = 'ugf2sgf-sgf.zip') {
  const file = path.join(downloads, name);
  fs.rmSync(file, { force: true });
  await page.click('#download');
  await waitForFile(file);
  return unzipWhenWhole(file);
}

// The zip's entries once the file is whole: its name can appear before the last bytes are in,
// under load, so it is read again until it unpacks.
async function unzipWhenWhole(file) {
  for (let tries = 1; ; ++tries) {
    try {
      return fflate.unzipSync(fs.readFileSync(file));
    } catch (error) {
      if (tries === 50) {
        throw error;
      }
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
}

async function downloadLink({ page, downloads }, recordPath, outputName) {
  const file = path.join(downloads, outputName);
  fs.rmSync(file, { force: true });
  await unfold(page);
  await page.evaluate((wanted) => [...document.querySelectorAll('li[data-outcome]')]
    .find((item) => item.querySelector('.path').textContent === wanted).querySelector('a').click(), recordPath);
  return waitForFile(file);
}

async function openPage(browser, url, downloads, beforeStart) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  if (beforeStart) {
    await page.evaluateOnNewDocument(beforeStart);
  }
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.goto(url);
  return { page, session, errors, downloads };
}

// Drops files and folders of the disk on the page, as a user's drag from a file manager.
async function drop({ session }, paths) {
  for (const type of ['dragEnter', 'dragOver', 'drop']) {
    await session.send('Input.dispatchDragEvent',
      { type, x: 200, y: 200, data: { items: [], files: paths, dragOperationsMask: 1 } });
  }
}


module.exports = { launchChromium, serve, openPage, drop, batchDone, unfold, rowsOf, downloadZip, downloadLink, unzipWhenWhole, fflate };
