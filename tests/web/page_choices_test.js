'use strict';
// The page in headless Chromium with hostile names and unlucky moments: no zip entry reaches
// outside the folder it is unpacked into whatever a folder or record is named, one batch runs at a
// time and every row belongs to it, what cannot be read is listed with its name, a worker that dies
// leaves the page usable, and names stay isolated from the text beside them. Outputs are compared
// with the native runner's byte for byte.
//   node page_choices_test.js SITE NATIVE_RUNNER
const assert = require('assert/strict');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { nativeRun, sourceFolder } = require('./records.js');
const { launchChromium, serve, openPage, drop, batchDone, unfold, rowsOf, downloadZip, downloadLink } = require('./page_support.js');

const examples = path.join(sourceFolder, 'examples');
const example = (name) => fs.readFileSync(path.join(examples, name));
const manyRecords = 300;

// Folders named as an unpacker would read as a step up, the root or a drive, a record whose name
// holds a backslash and markup, one whose name overrides the text's direction, and a folder of
// many records.
const hostileFolders = ['..\\escape', '\\top\\abs', 'C:drive'];
const scriptName = "'><script>alert(3)<\\script>.ugf";
const overrideName = '\u202eevil.ugf';
function makeTree() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-choices-'));
  const records = path.join(root, 'records');
  const write = (relative, bytes) => {
    fs.mkdirSync(path.dirname(path.join(records, relative)), { recursive: true });
    fs.writeFileSync(path.join(records, relative), bytes);
  };
  for (const folder of hostileFolders) {
    write(`${folder}/r.ugf`, example('club-ladder-game.ugf'));
  }
  write(`inj/${scriptName}`, example('spring-league-final.ugf'));
  write(`bidi/${overrideName}`, example('teaching-game-4-stones.ugf'));
  for (let n = 0; n < manyRecords; ++n) {
    write(`many/game-${String(n).padStart(3, '0')}.ugf`, example('honinbo-league-round3.ugf'));
  }
  write('loose/a.ugf', example('judan-qualifier-2-stones.ugf'));
  write('loose/b.ugf', example('club-ladder-game.ugf'));
  for (const { name } of changes) {
    write(`changing/${name}`, example('honinbo-league-round3.ugf'));
  }
  for (const name of goingNames) {
    write(`going/${name}`, goingRecord(name));
  }
  return { root, records };
}

// A folder of records made in several groups, one whose handle Chromium does not give (a
// backslash in its name) and one that goes after the page listed the folder; the examples in
// turn, so that a record given another's file shows in its output.
const goingNames = [...Array(200).keys()].map((n) => `g-${String(n).padStart(3, '0')}.ugf`).concat('g-150\\x.ugf');
const goneName = 'g-130.ugf';
const goingRecord = (name) => example(fs.readdirSync(examples).sort()[goingNames.indexOf(name) % 5]);

// What happens to each record of the folder "changing" after the page took the sizes of its files
// and before the worker reads them; those read in one group with it must still be read whole.
const changes = [
  { name: 'c0.ugf', change: null },
  { name: 'c1.ugf', change: (file) => fs.appendFileSync(file, 'grown'), fails: true },
  { name: 'c2.ugf', change: (file) => fs.truncateSync(file, 100), fails: true },
  { name: 'c3.ugf', change: null },
  { name: 'c4.ugf', change: (file) => fs.rmSync(file), fails: true },
  { name: 'c5.ugf', change: null },
];

// The ways the page reads a drop over HTTP: Chromium's handles, listed and read in the worker, and
// the entries read on the page where the browser gives no handles or a handle fails. The way taken
// is seen by the kinds of messages the page posts its worker: a drop's handles, or records. The
// progress counts the records read and then the converted ones, or only the converted ones where
// the worker converts them as it reads them.
const dropWays = [
  { way: 'handles read in the worker', posts: 'drop', postsNot: 'records', before: '', progressCounts: ['converted'] },
  { way: 'entries read on the page, no handles', posts: 'records', postsNot: 'drop', progressCounts: ['read', 'converted'],
    before: 'delete DataTransferItem.prototype.getAsFileSystemHandle;' },
  { way: 'entries read on the page, handles refused', posts: 'records', postsNot: 'drop',
    before: 'DataTransferItem.prototype.getAsFileSystemHandle = () => Promise.reject(new DOMException("refused", "NotAllowedError"));' },
];
const watchPosts = `(${() => {
  window.postedTypes = new Set();
  const post = Worker.prototype.postMessage;
  Worker.prototype.postMessage = function watched(message, ...rest) {
    window.postedTypes.add(message?.type);
    return post.call(this, message, ...rest);
  };
}})();`;
async function assertWayTaken({ page }, { way, posts, postsNot }) {
  const posted = await page.evaluate(() => [...window.postedTypes]);
  assert.ok(posted.includes(posts) && !posted.includes(postsNot), `${way}: the page posted ${JSON.stringify(posted)}`);
}

// Every part of the entry's path, and every piece of it between backslashes, is a plain name.
function assertStaysInside(entry, label) {
  for (const part of entry.split('/')) {
    for (const piece of part.split('\\')) {
      assert.ok(piece !== '' && piece !== '.' && piece !== '..' && !/^[A-Za-z]:/.test(piece),
        `${label}: the zip entry ${JSON.stringify(entry)} reaches outside its folder`);
    }
  }
}

async function main() {
  const [site, runner] = process.argv.slice(2);
  const tree = makeTree();
  const native = nativeRun(runner, tree, true);
  const fromRunner = (file) => {
    assert.ok(native.outputs.has(file), `the runner made no ${file}`);
    return native.outputs.get(file);
  };
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-choices-work-'));
  const server = await serve(path.resolve(site));
  const httpUrl = `http://127.0.0.1:${server.address().port}/index.html`;
  const fileUrl = pathToFileURL(path.resolve(site, 'index.html')).href;
  const browser = await launchChromium(path.join(work, 'profile'));
  const failures = [];
  const check = async (label, body) => {
    try {
      await body();
      console.log(`ok: ${label}`);
    } catch (failure) {
      failures.push(label);
      console.error(`FAILED: ${label}\n${failure.stack ?? failure}`);
    }
  };
  try {
    // A folder picked by its own name, which Chromium gives with its backslashes turned into "/",
    // and the record whose name holds a backslash: one after another on one page.
    await check('picked folders: every zip entry stays inside, a backslash of a record name kept', async () => {
      const downloads = fs.mkdtempSync(path.join(work, 'picked-'));
      const context = await openPage(browser, fileUrl, downloads);
      for (const folder of [...hostileFolders, 'inj']) {
        await (await context.page.$('#folder')).uploadFile(path.join(tree.records, folder));
        await batchDone(context.page);
        const rows = await rowsOf(context.page);
        assert.equal(rows.length, 1, `${folder}: ${JSON.stringify(rows)}`);
        assert.equal(rows[0].outcome, 'converted', folder);
        const zip = await context.page.$eval('#download', (button) => button.disabled) ? {} : await downloadZip(context, `${folder}-sgf.zip`);
        for (const entry of Object.keys(zip)) {
          assertStaysInside(entry, folder);
        }
        if (folder === 'inj') {
          assert.deepEqual(Object.keys(zip), [`inj/SGF/${scriptName.slice(0, -3)}sgf`]);
          assert.ok(Buffer.from(Object.values(zip)[0]).equals(fromRunner(`records/inj/SGF/${scriptName.slice(0, -3)}sgf`)));
        } else {
          // Converted and offered on its own, but not as a zip entry.
          assert.equal(rows[0].inZip, false, `${folder} is offered in the zip`);
          assert.equal(await context.page.$eval('#download', (button) => button.disabled), true, folder);
          const output = await downloadLink(context, rows[0].path, 'r.sgf');
          // The same record in each of these folders; the runner enters no folder named with a leading dot.
          assert.ok(output.equals(fromRunner('records/C:drive/SGF/r.sgf')), `${folder}: the SGF is not the runner's`);
        }
      }
      assert.deepEqual(context.errors, []);
      await context.page.close();
    });

    // Dropped folders come with their names whole: the zip holds what stays inside, as the runner
    // names it on Linux, and every record is converted.
    for (const way of dropWays) {
      await check(`dropped folders, ${way.way}: every zip entry stays inside, names whole`, async () => {
        const context = await openPage(browser, httpUrl, fs.mkdtempSync(path.join(work, 'dropped-')), watchPosts + way.before);
        await drop(context, [...hostileFolders, 'inj'].map((folder) => path.join(tree.records, folder)));
        await batchDone(context.page);
        const rows = await rowsOf(context.page);
        assert.deepEqual(rows.map((row) => [row.path, row.outcome, row.inZip]).sort(),
          [...hostileFolders.map((folder) => [`${folder}/r.ugf`, 'converted', false]), [`inj/${scriptName}`, 'converted', true]].sort());
        const zip = await downloadZip(context);
        for (const entry of Object.keys(zip)) {
          assertStaysInside(entry, 'dropped');
          assert.ok(Buffer.from(zip[entry]).equals(fromRunner(`records/${entry}`)), `${entry} is not the runner's`);
        }
        assert.deepEqual(Object.keys(zip), [`inj/SGF/${scriptName.slice(0, -3)}sgf`]);
        await assertWayTaken(context, way);
        assert.deepEqual(context.errors, []);
        await context.page.close();
      });
    }

    // A pick and a second drop made while a dropped folder is read and converted are refused, and
    // every row and the zip are the dropped folder's alone. The progress counts up each of the
    // way's counts in turn, from 0 to all the records.
    for (const way of dropWays.slice(0, 2)) {
      await check(`one batch at a time, ${way.way}`, async () => {
        // The worker's answers reach the page only once the other choices were made, so that they
        // meet the first batch unfinished however fast the page is; then each in a task of its
        // own, in order, as the browser gives them.
        const context = await openPage(browser, httpUrl, fs.mkdtempSync(path.join(work, 'one-batch-')), watchPosts + way.before + `(${() => {
          window.progressMoves = [];
          document.addEventListener('DOMContentLoaded', () => {
            const progress = document.getElementById('progress');
            new MutationObserver(() => window.progressMoves.push([progress.value, progress.max]))
              .observe(progress, { attributes: true, attributeFilter: ['value'] });
          });
          const released = new Promise((resolve) => {
            window.releaseAnswers = resolve;
          });
          let answered = released;
          const nextTask = () => new Promise((resolve) => setTimeout(resolve));
          window.Worker = class extends window.Worker {
            set onmessage(handler) {
              super.onmessage = (event) => {
                answered = answered.then(nextTask).then(() => handler(event));
              };
            }
          };
        }})();`);
        await drop(context, [path.join(tree.records, 'many')]);
        await (await context.page.$('#records')).uploadFile(path.join(tree.records, 'loose', 'a.ugf'));
        await drop(context, [path.join(tree.records, 'loose')]);
        await context.page.evaluate(() => window.releaseAnswers());
        await batchDone(context.page);
        const rows = await rowsOf(context.page);
        const expected = [...Array(manyRecords).keys()].map((n) => `many/game-${String(n).padStart(3, '0')}.ugf`);
        assert.deepEqual(rows.map((row) => row.path), expected, 'the rows are not the dropped folder\'s, each once');
        assert.ok(rows.every((row) => row.outcome === 'converted'));
        assert.match(await context.page.$eval('#notice', (notice) => notice.textContent), /One batch at a time/);
        // The moves above 0 of each count, a count starting again from 0.
        const moves = await context.page.evaluate(() => window.progressMoves);
        const counts = [];
        moves.forEach(([value, max], n) => {
          if (n === 0 || (value === 0 && moves[n - 1][0] > 0)) {
            counts.push([]);
          }
          if (value > 0) {
            counts.at(-1).push([value, max]);
          }
        });
        assert.equal(counts.length, way.progressCounts.length, `the progress counted ${counts.length} times: ${JSON.stringify(moves)}`);
        counts.forEach((count, n) => {
          assert.ok(count.every(([value, max], m) => max === manyRecords && (m === 0 || value > count[m - 1][0])),
            `the progress did not count up the records ${way.progressCounts[n]}: ${JSON.stringify(count)}`);
          assert.deepEqual(count.at(-1), [manyRecords, manyRecords], `the records ${way.progressCounts[n]}`);
        });
        if (way.progressCounts[0] === 'read') {
          assert.ok(counts[0].length > 1, `the progress did not move while the folder was read: ${JSON.stringify(moves)}`);
        }
        const zip = await downloadZip(context, 'many-sgf.zip');
        assert.deepEqual(Object.keys(zip).sort(), expected.map((file) => file.replace('/', '/SGF/').replace(/ugf$/, 'sgf')));
        for (const [entry, bytes] of Object.entries(zip)) {
          assert.ok(Buffer.from(bytes).equals(fromRunner(`records/${entry}`)), `${entry} is not the runner's`);
        }
        await assertWayTaken(context, way);
        assert.deepEqual(context.errors, []);
        await context.page.close();
      });
    }

    // A record that goes after the page listed its folder and before the worker makes its file
    // (the drop's handles held until then): its row gives the browser's reason, and the records
    // made before and after it, as they convert, are the runner's.
    await check('a record gone before the worker makes its file: its reason shown, the others the runner\'s', async () => {
      const holdDrop = () => {
        let release;
        const released = new Promise((resolve) => {
          release = resolve;
        });
        window.releaseDrop = release;
        window.dropHeld = false;
        const post = Worker.prototype.postMessage;
        Worker.prototype.postMessage = function held(message, ...rest) {
          if (message?.type === 'drop') {
            window.dropHeld = true;
            released.then(() => post.call(this, message, ...rest));
          } else {
            post.call(this, message, ...rest);
          }
        };
      };
      const context = await openPage(browser, httpUrl, fs.mkdtempSync(path.join(work, 'going-')), holdDrop);
      await drop(context, [path.join(tree.records, 'going')]);
      await context.page.waitForFunction(() => window.dropHeld, { timeout: 60000 });
      fs.rmSync(path.join(tree.records, 'going', goneName));
      await context.page.evaluate(() => window.releaseDrop());
      await batchDone(context.page);
      const rows = await rowsOf(context.page);
      const others = goingNames.filter((name) => name !== goneName).sort();
      assert.deepEqual(rows.map((row) => [row.path, row.outcome]),
        [[`going/${goneName}`, 'unreadable'], ...others.map((name) => [`going/${name}`, 'converted'])]);
      assert.match(rows[0].message, /^could not be read: \w+Error: ./);
      assert.equal(await context.page.$eval('#status', (status) => status.textContent),
        `Done: ${others.length} converted, 1 failed, 0 passed over.`);
      const zip = await downloadZip(context, 'going-sgf.zip');
      assert.deepEqual(Object.keys(zip).sort(), others.map((name) => `going/SGF/${name.replace(/ugf$/, 'sgf')}`).sort());
      for (const [entry, bytes] of Object.entries(zip)) {
        assert.ok(Buffer.from(bytes).equals(fromRunner(`records/${entry}`)), `${entry} is not the runner's`);
      }
      assert.deepEqual(context.errors, []);
      await context.page.close();
    });

    // From file:// Chromium refuses to read dropped entries: dropped files are still converted, a
    // dropped folder is listed with its name and the browser's reason, and the page stays usable.
    await check('a drop on the page from disk: every failure shown, the page usable', async () => {
      const context = await openPage(browser, fileUrl, fs.mkdtempSync(path.join(work, 'from-disk-')));
      await drop(context, [path.join(tree.records, 'loose', 'a.ugf'), path.join(tree.records, 'loose', 'b.ugf')]);
      await batchDone(context.page);
      assert.deepEqual((await rowsOf(context.page)).map((row) => [row.path, row.outcome]), [['a.ugf', 'converted'], ['b.ugf', 'converted']]);
      const zip = await downloadZip(context);
      assert.ok(Buffer.from(zip['SGF/a.sgf']).equals(fromRunner('records/loose/SGF/a.sgf')));
      await drop(context, [path.join(tree.records, 'many')]);
      await batchDone(context.page);
      const [folderRow, ...others] = await rowsOf(context.page);
      assert.deepEqual(others, []);
      assert.equal(folderRow.path, 'many');
      assert.equal(folderRow.outcome, 'unreadable');
      assert.match(folderRow.message, /^could not be read: \w+Error: .*Choose a folder/);
      await (await context.page.$('#folder')).uploadFile(path.join(tree.records, 'loose'));
      await batchDone(context.page);
      assert.deepEqual((await rowsOf(context.page)).map((row) => [row.path, row.outcome]),
        [['loose/a.ugf', 'converted'], ['loose/b.ugf', 'converted']]);
      assert.deepEqual(context.errors, []);
      await context.page.close();
    });

    // The first worker dies as one out of memory does, on its first batch: the page says so, is
    // usable again, and its next batch converts.
    await check('a worker that dies: the page says so and is usable', async () => {
      const context = await openPage(browser, fileUrl, fs.mkdtempSync(path.join(work, 'worker-dies-')), () => {
        const RealWorker = window.Worker;
        let made = 0;
        window.Worker = class extends RealWorker {
          constructor(url, options) {
            const dying = 'self.onmessage = () => { throw new RangeError("Array buffer allocation failed"); };';
            super(made++ === 0 ? URL.createObjectURL(new Blob([dying], { type: 'text/javascript' })) : url, options);
          }
        };
      });
      const records = (await (await context.page.$('#records')));
      await records.uploadFile(path.join(tree.records, 'loose', 'a.ugf'));
      await batchDone(context.page);
      assert.match(await context.page.$eval('#notice', (notice) => notice.textContent), /stopped \(.*Array buffer allocation failed\)/);
      await records.uploadFile(path.join(tree.records, 'loose', 'a.ugf'), path.join(tree.records, 'loose', 'b.ugf'));
      await batchDone(context.page);
      assert.equal(await context.page.$eval('#notice', (notice) => notice.textContent), '');
      const zip = await downloadZip(context);
      assert.ok(Buffer.from(zip['SGF/b.sgf']).equals(fromRunner('records/loose/SGF/b.sgf')));
      await context.page.close();
    });

    // Records that grow, shrink or go between the page's taking their sizes and the worker's
    // reading them (their hand-over held until then): each fails as a file that cannot be opened,
    // in the runner's words, and the records read beside them are converted as the runner does.
    await check('records changed after their sizes were taken: each fails alone', async () => {
      const context = await openPage(browser, fileUrl, fs.mkdtempSync(path.join(work, 'changing-')), () => {
        const post = Worker.prototype.postMessage;
        let held = [];
        window.recordsHeld = () => held.some(([, message]) => message.last);
        Worker.prototype.postMessage = function hold(message, ...rest) {
          if (message?.type === 'records' && held !== null) {
            held.push([this, message, rest]);
          } else {
            post.call(this, message, ...rest);
          }
        };
        window.releaseRecords = () => {
          held.forEach(([worker, message, rest]) => post.call(worker, message, ...rest));
          held = null;
        };
      });
      await (await context.page.$('#folder')).uploadFile(path.join(tree.records, 'changing'));
      await context.page.waitForFunction(() => window.recordsHeld(), { timeout: 60000 });
      for (const { name, change } of changes) {
        change?.(path.join(tree.records, 'changing', name));
      }
      await context.page.evaluate(() => window.releaseRecords());
      await batchDone(context.page);
      const rows = await rowsOf(context.page);
      const failing = changes.filter(({ fails }) => fails);
      assert.deepEqual(rows.map((row) => [row.path, row.outcome, row.message]),
        [...failing.map(({ name }) => [`changing/${name}`, 'failed', `ﾌｧｲﾙ ${name} は開けません.`]),
          ...changes.filter(({ fails }) => !fails).map(({ name }) => [`changing/${name}`, 'converted', 'converted'])]);
      const zip = await downloadZip(context, 'changing-sgf.zip');
      assert.deepEqual(Object.keys(zip), changes.filter(({ fails }) => !fails).map(({ name }) => `changing/SGF/${name.replace(/ugf$/, 'sgf')}`));
      for (const [entry, bytes] of Object.entries(zip)) {
        assert.ok(Buffer.from(bytes).equals(fromRunner(`records/${entry}`)), `${entry} is not the runner's`);
      }
      assert.deepEqual(context.errors, []);
      await context.page.close();
    });

    // A name holding a right-to-left override: the outcome and the link still follow the name.
    await check('names isolated from the text beside them', async () => {
      const context = await openPage(browser, fileUrl, fs.mkdtempSync(path.join(work, 'bidi-')));
      await (await context.page.$('#records')).uploadFile(path.join(tree.records, 'bidi', overrideName));
      await batchDone(context.page);
      await unfold(context.page);
      const boxes = await context.page.$eval('#converted-list > li', (item) => Object.fromEntries(['.path', '.outcome', 'a']
        .map((selector) => [selector, item.querySelector(selector).getBoundingClientRect().toJSON()])));
      assert.ok(boxes['.outcome'].left >= boxes['.path'].right, `the outcome runs into the name: ${JSON.stringify(boxes)}`);
      assert.ok(boxes.a.left >= boxes['.outcome'].right, `the link runs into the outcome: ${JSON.stringify(boxes)}`);
      await context.page.close();
    });
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(tree.root, { recursive: true, force: true });
    fs.rmSync(work, { recursive: true, force: true });
  }
  if (failures.length > 0) {
    throw new Error(`failed: ${failures.join('; ')}`);
  }
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
