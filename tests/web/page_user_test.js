'use strict';
// The page as a user meets it, in headless Chromium: the encoding switched after a batch converts
// the same records again, byte for byte as the runner writes that encoding; the failures come first
// and the converted records fold into a count; each link names its output; the reasons for a name
// too long and a record too large are said in words; one focus ring at a time, each picker read
// once, the tab's title in the page's language, and no request for an icon when hosted.
//   node page_user_test.js SITE NATIVE_RUNNER
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { makeRecordTree, nativeRun } = require('./records.js');
const { launchChromium, serve, openPage, batchDone, unfold, rowsOf, downloadZip, downloadLink } = require('./page_support.js');

// The stones left by the moves of one of the runner's SGF files, replayed here: a stone placed
// (over any stone there), the other colour's strings with no liberty taken, then its own.
function stonesAfter(sgf) {
  const board = new Map();
  const stringAt = (point) => {
    const colour = board.get(point);
    const string = new Set();
    let free = false;
    const visit = (at) => {
      if (string.has(at)) {
        return;
      }
      string.add(at);
      const [x, y] = at.split(',').map(Number);
      for (const next of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
        if (next.some((c) => c < 0 || c > 18)) {
          continue;
        }
        const key = next.join();
        if (!board.has(key)) {
          free = true;
        } else if (board.get(key) === colour) {
          visit(key);
        }
      }
    };
    visit(point);
    return { string, free };
  };
  const moves = [...sgf.matchAll(/;([BW])\[([a-s][a-s])?\]/g)];
  for (const [, colour, where] of moves) {
    if (where === undefined) {
      continue;
    }
    const point = `${where.charCodeAt(0) - 97},${where.charCodeAt(1) - 97}`;
    board.set(point, colour);
    const [x, y] = point.split(',').map(Number);
    for (const key of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]].map((p) => p.join())) {
      if (board.has(key) && board.get(key) !== colour) {
        const { string, free } = stringAt(key);
        if (!free) {
          string.forEach((stone) => board.delete(stone));
        }
      }
    }
    const own = stringAt(point);
    if (!own.free) {
      own.string.forEach((stone) => board.delete(stone));
    }
  }
  const stones = [...board.values()];
  return { black: stones.filter((c) => c === 'B').length, white: stones.filter((c) => c === 'W').length, moves: moves.length,
    last: moves.at(-1)?.[2] };
}

async function main() {
  const [site, runner] = process.argv.slice(2);
  const tree = makeRecordTree();
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-user-'));
  const server = await serve(path.resolve(site));
  const browser = await launchChromium(path.join(work, 'profile'));
  const fileUrl = pathToFileURL(path.resolve(site, 'index.html')).href;
  try {
    const context = await openPage(browser, fileUrl, work);
    const { page } = context;
    await (await page.$('#folder')).uploadFile(tree.records);
    await batchDone(page);

    // The failures first, in the runner's order; the converted records folded into their count.
    const utf8 = nativeRun(runner, tree, true);
    const shown = await page.evaluate(() => ({
      problems: [...document.querySelectorAll('#results > li')].map((item) => ({
        outcome: item.dataset.outcome,
        noGame: [...item.querySelectorAll('.note')].some((note) => note.textContent.startsWith('no game')),
      })),
      folded: !document.getElementById('converted').open,
      count: document.getElementById('converted-count').textContent,
    }));
    await unfold(page);
    const links = await page.$$eval('#converted-list > li a', (found) => found.map((link) => ({ text: link.textContent, title: link.title })));
    assert.ok(shown.problems.length > 0, 'no failures listed');
    assert.ok(shown.problems.every(({ outcome, noGame }) => outcome !== 'converted' || noGame), JSON.stringify(shown.problems));
    assert.ok(shown.folded, 'the converted records are not folded');
    const linksShown = links.length + await page.$$eval('#results > li a', (links) => links.length);
    assert.equal(shown.count, `${utf8.outputs.size} converted`);
    assert.equal(linksShown, utf8.outputs.size);
    for (const { text, title } of links) {
      assert.equal(text, path.posix.basename(title), 'a link does not name its output');
      assert.match(text, /\.sgf$/);
    }

    // The words beside the passed-over name and the refused record.
    const rows = await rowsOf(page);
    const longName = rows.find((row) => row.outcome === 'passed-over');
    assert.match(longName.message, /too long \(200 bytes or more in UTF-8, about 66 Japanese characters\)/);
    const tooLarge = await page.$eval('li[data-outcome=failed]:has(.note)', (item) => ({
      path: item.querySelector('.path').textContent,
      message: item.querySelector('.outcome').textContent,
      note: item.querySelector('.note').textContent,
    }));
    assert.equal(tooLarge.path, 'records/too-large.ugf');
    assert.equal(tooLarge.message, utf8.failures.get('records/too-large.ugf'), 'the fixed message is not the runner\'s');
    assert.equal(tooLarge.note, 'the record is too large: the largest taken is 256 MiB');

    // The encoding switched: the same records again, as the runner writes code page 932.
    const codePage932 = nativeRun(runner, tree, false);
    await page.click('#utf8');
    await batchDone(page);
    assert.match(await page.$eval('#notice', (notice) => notice.textContent), /again in the other encoding/);
    const zip = await downloadZip(context, 'records-sgf.zip');
    assert.deepEqual(Object.keys(zip).sort(), [...codePage932.outputs.keys()].sort());
    for (const [entry, bytes] of Object.entries(zip)) {
      assert.ok(Buffer.from(bytes).equals(codePage932.outputs.get(entry)), `${entry} is not the runner's code page 932 output`);
      assert.ok(!Buffer.from(bytes).equals(utf8.outputs.get(entry)), `${entry} is still UTF-8`);
    }

    // One focus ring at a time, on the picker that has the focus; each picker read once.
    const rings = [];
    // From the heading above the pickers, as a keyboard user tabs into them.
    await page.evaluate(() => {
      const heading = document.getElementById('pick-heading');
      heading.tabIndex = -1;
      heading.focus();
    });
    for (const id of ['records', 'folder']) {
      await page.keyboard.press('Tab');
      assert.equal(await page.evaluate(() => document.activeElement.id), id);
      rings.push(await page.$$eval('.picker', (labels) => labels.filter((label) => getComputedStyle(label).outlineStyle !== 'none')
        .map((label) => label.htmlFor)));
    }
    assert.deepEqual(rings, [['records'], ['folder']]);
    const snapshot = await page.accessibility.snapshot({ interestingOnly: false });
    const names = [];
    const walk = (node) => {
      names.push(node.name);
      (node.children ?? []).forEach(walk);
    };
    walk(snapshot);
    for (const picker of ['Choose records…', 'Choose a folder…']) {
      assert.equal(names.filter((name) => name === picker).length, 1, `${picker} is read ${names.filter((name) => name === picker).length} times`);
    }
    assert.equal(await page.title(), 'UGF to SGF converter');
    await page.close();

    // Records that hold no game are converted as the runner converts them, and their rows say so.
    const noGame = { root: fs.mkdtempSync(path.join(work, 'no-game-')) };
    noGame.records = path.join(noGame.root, 'records');
    fs.mkdirSync(noGame.records);
    let seed = 7;
    const randomBytes = Buffer.from(Array.from({ length: 4096 }, () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed >> 16 & 0xff;
    }));
    const fixtures = {
      'empty.ugf': Buffer.alloc(0),
      'random.ugf': randomBytes,
      'renamed-sgf.ugf': Buffer.from('(;GM[1]FF[4]SZ[19];B[pd];W[dp])\n'),
      'header-only.ugf': Buffer.from('[Header]\r\nPlace=Tokyo\r\n'),
      'game.ugf': fs.readFileSync(path.join(__dirname, '..', '..', 'examples', 'spring-league-final.ugf')),
    };
    for (const [name, bytes] of Object.entries(fixtures)) {
      fs.writeFileSync(path.join(noGame.records, name), bytes);
    }
    const noGameRun = nativeRun(runner, noGame, true);
    const noGamePage = await openPage(browser, fileUrl, work);
    await (await noGamePage.page.$('#folder')).uploadFile(noGame.records);
    await batchDone(noGamePage.page);
    const said = Object.fromEntries((await rowsOf(noGamePage.page)).map((row) => [row.path, row.notes.some((note) => note.startsWith('no game'))]));
    assert.deepEqual(said, { 'records/empty.ugf': true, 'records/game.ugf': false, 'records/header-only.ugf': false,
      'records/random.ugf': true, 'records/renamed-sgf.ugf': true });
    // The runner names the same records in its warnings.
    assert.deepEqual([...noGameRun.noGame].sort(), Object.keys(said).filter((record) => said[record]).sort());
    const noGameZip = await downloadZip(noGamePage, 'records-sgf.zip');
    assert.equal(Object.keys(noGameZip).length, noGameRun.outputs.size);
    for (const [entry, bytes] of Object.entries(noGameZip)) {
      assert.ok(Buffer.from(bytes).equals(noGameRun.outputs.get(entry)), `${entry} is not the runner's`);
    }
    await noGamePage.page.close();

    // Each example's game, shown under its row: as many stones of each colour as a replay of its
    // moves leaves, the last move marked, the players named; reached by keyboard.
    const examples = { root: fs.mkdtempSync(path.join(work, 'examples-')) };
    examples.records = path.join(examples.root, 'records');
    fs.cpSync(path.join(__dirname, '..', '..', 'examples'), examples.records, { recursive: true, filter: (file) => !file.endsWith('/SGF') });
    const exampleRun = nativeRun(runner, examples, true);
    const boardPage = await openPage(browser, fileUrl, work);
    await (await boardPage.page.$('#folder')).uploadFile(examples.records);
    await batchDone(boardPage.page);
    await unfold(boardPage.page);
    const games = await boardPage.page.$$('#converted-list > li');
    assert.equal(games.length, exampleRun.outputs.size);
    for (const game of games) {
      const recordPath = await game.$eval('.path', (element) => element.textContent);
      const sgf = exampleRun.outputs.get(recordPath.replace(/([^/]*)\.ugf$/i, 'SGF/$1.sgf')).toString('utf8');
      const expected = stonesAfter(sgf);
      await (await game.$('button.show-game')).focus();
      await boardPage.page.keyboard.press('Enter');
      await game.waitForSelector('figure.game svg');
      const shown = await game.evaluate((item) => ({
        black: item.querySelectorAll('svg circle.black').length,
        white: item.querySelectorAll('svg circle.white').length,
        last: [...item.querySelectorAll('svg circle.last-move')].map((mark) => [mark.getAttribute('cx'), mark.getAttribute('cy')]),
        label: item.querySelector('svg').getAttribute('aria-label'),
        role: item.querySelector('svg').getAttribute('role'),
        caption: item.querySelector('figcaption').textContent,
        expanded: item.querySelector('button.show-game').getAttribute('aria-expanded'),
      }));
      assert.deepEqual([shown.black, shown.white], [expected.black, expected.white], `${recordPath}: the stones`);
      assert.ok(expected.black + expected.white > 0 && expected.moves > 0, recordPath);
      const lastStone = expected.last && [String(expected.last.charCodeAt(0) - 97), String(expected.last.charCodeAt(1) - 97)];
      assert.deepEqual(shown.last, lastStone ? [lastStone] : [], `${recordPath}: the last move's mark`);
      assert.equal(shown.role, 'img');
      assert.match(shown.label, new RegExp(`${expected.moves} moves`));
      for (const player of ['PB', 'PW']) {
        const name = new RegExp(`${player}\\[([^\\]]*)\\]`).exec(sgf)?.[1];
        assert.ok(name === undefined || shown.caption.includes(name), `${recordPath}: ${player} ${name} not in ${shown.caption}`);
      }
      assert.equal(shown.expanded, 'true');
    }
    await boardPage.page.close();

    // A record whose output is over 1 MiB, which the page keeps as a Blob and stores in the zip as
    // that Blob: the zip's entry and the link's file are the runner's. The record itself, over 1 MiB,
    // is read apart from the small records before and after it, which are read together.
    const large = { root: fs.mkdtempSync(path.join(work, 'large-')) };
    large.records = path.join(large.root, 'records');
    fs.mkdirSync(large.records);
    const lines = ['[Header]\r\nPlace=\x93\xfa\x96\x7b\r\n[Data]\r\n'];
    for (let move = 1; move <= 200000; ++move) {
      lines.push(`${String.fromCharCode(65 + move % 19, 65 + move * 7 % 19)},${move % 2 ? 'B' : 'W'}${move},${move % 60}\r\n`);
    }
    fs.writeFileSync(path.join(large.records, 'long.ugf'), Buffer.from(lines.join(''), 'latin1'));
    const beside = ['a.ugf', 'b.ugf', 'm.ugf', 'z.ugf'];
    beside.forEach((name, n) => fs.writeFileSync(path.join(large.records, name), `[GAME]\r\nPlace=${name}\r\n[DATA]\r\nQQ,B${n + 1},\r\n`));
    const largeRun = nativeRun(runner, large, true);
    assert.ok(largeRun.outputs.get('records/SGF/long.sgf').length > 1024 * 1024, 'the output is not over 1 MiB');
    const largePage = await openPage(browser, fileUrl, work);
    await (await largePage.page.$('#folder')).uploadFile(large.records);
    await batchDone(largePage.page);
    const largeZip = await downloadZip(largePage, 'records-sgf.zip');
    assert.deepEqual(Object.keys(largeZip).sort(), [...beside, 'long.ugf'].map((name) => `records/SGF/${name.replace(/ugf$/, 'sgf')}`).sort());
    for (const [entry, bytes] of Object.entries(largeZip)) {
      assert.ok(Buffer.from(bytes).equals(largeRun.outputs.get(entry)), `${entry} in the zip is not the runner's`);
    }
    assert.ok(Buffer.from(largeZip['records/SGF/long.sgf']).equals(largeRun.outputs.get('records/SGF/long.sgf')),
      'the large output in the zip is not the runner\'s');
    assert.ok((await downloadLink(largePage, 'records/long.ugf', 'long.sgf')).equals(largeRun.outputs.get('records/SGF/long.sgf')),
      'the large output\'s link is not the runner\'s');
    await largePage.page.close();

    // Hosted: no request for /favicon.ico; in Japanese, the title too.
    const hosted = await browser.newPage();
    const requests = [];
    hosted.on('request', (request) => requests.push(new URL(request.url()).pathname));
    await hosted.evaluateOnNewDocument(() => Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP'] }));
    await hosted.goto(`http://127.0.0.1:${server.address().port}/index.html`, { waitUntil: 'networkidle0' });
    assert.ok(requests.includes('/page.js'), 'the page\'s requests were not seen');
    assert.ok(!requests.includes('/favicon.ico'), 'a request for /favicon.ico');
    assert.match(await hosted.title(), /変換/);

    // Installable: the manifest is read without errors. Offline, once opened: the service worker
    // keeps the site, and the page reloaded without a network converts as the runner does.
    const session = await hosted.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, []);
    assert.equal(JSON.parse(manifest.data).name, 'UGF to SGF converter');
    await hosted.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: work });
    await hosted.setOfflineMode(true);
    await hosted.reload({ waitUntil: 'load' });
    await (await hosted.$('#records')).uploadFile(path.join(tree.records, 'same-output.UGF'));
    await batchDone(hosted);
    const offlineZip = await downloadZip({ page: hosted, downloads: work });
    assert.ok(Buffer.from(offlineZip['SGF/same-output.sgf']).equals(utf8.outputs.get('records/SGF/same-output.sgf')),
      'the page offline did not give the runner\'s output');
    await hosted.close();
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(tree.root, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
