'use strict';
// The page's benchmark: the page in headless Chromium against the native runner on the same files,
// side by side in one run, one line per figure with its target and PASS or MISS (as
// scripts/bench.sh prints the native programs' figures). Exits 1 when a figure misses its target.
// A picked folder is timed from its change event and, as its user waits, from the start of
// Chromium's listing of its files; a dropped one from the drop.
//   node page_bench.js SITE CORE.js NATIVE_RUNNER MAKE_BENCH_RECORDS
// The runner and make_bench_records are a Release build's; BENCH_REPETITIONS sets the timed runs
// of the small figures (default 3; each figure takes their median).
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync } = require('child_process');
const { pathToFileURL } = require('url');
const { sourceFolder } = require('./records.js');
const { serve, drop } = require('./page_support.js');
const { ugf2sgfCoreCalls } = require(path.join(sourceFolder, 'src', 'web', 'core_calls.js'));

const puppeteer = require(path.join(sourceFolder, 'src', 'web', 'node_modules', 'puppeteer-core'));

const repetitions = Number(process.env.BENCH_REPETITIONS ?? 3);
const largeBytes = 100000000;
const hugeBytes = 256 * 1024 * 1024;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 === 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const ms = (seconds) => `${(seconds * 1000).toFixed(1)} ms`;
const mib = (bytes) => `${Math.round(bytes / 1048576)} MiB`;

let missed = false;
function figure(name, detail, value, target, unit = 'x') {
  const pass = value <= target;
  missed ||= !pass;
  console.log(`${name.padEnd(17)} ${detail.padEnd(74)} ${value.toFixed(2).padStart(8)}${unit}  (target <= ${target}${unit})  ${pass ? 'PASS' : 'MISS'}`);
}

// Seconds of one run of the runner, its outputs of an earlier run removed first (not timed).
function timedRunner(runner, folder, options) {
  fs.rmSync(path.join(folder, 'SGF'), { recursive: true, force: true });
  const start = process.hrtime.bigint();
  execFileSync(runner[0], [...runner.slice(1), ...options, folder], { stdio: 'ignore' });
  return Number(process.hrtime.bigint() - start) / 1e9;
}

// The proportional set size of the browser's processes, all of them, in bytes.
function browserMemory(browserPid) {
  const children = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const parent = Number(fs.readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /s, '').split(' ')[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(pid)]);
    } catch {
      // A process that ended while the list was read.
    }
  }
  let total = 0;
  for (const pending = [browserPid]; pending.length > 0;) {
    const pid = pending.pop();
    pending.push(...(children.get(pid) ?? []));
    try {
      const pss = /^Pss:\s+(\d+) kB$/m.exec(fs.readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
      total += pss ? Number(pss[1]) * 1024 : 0;
    } catch {
      // As above.
    }
  }
  return total;
}

// What the page records of a batch: the time from the pick's change event to the page no longer
// busy, the main thread's long tasks, and the longest wait between two moves of the progress.
function watchBatches() {
  window.benchLongTasks = [];
  new PerformanceObserver((list) => window.benchLongTasks.push(...list.getEntries()
    .map(({ startTime, duration }) => ({ startTime, duration }))))
    .observe({ type: 'longtask' });
  for (const type of ['change', 'drop']) {
    document.addEventListener(type, () => {
      window.benchBatch = { start: performance.now(), end: null, moves: [performance.now()] };
      setTimeout(() => {
        window.benchBatch.handlerEnd = performance.now();
      });
    }, true);
  }
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver(() => {
      window.benchBatch?.moves.push(performance.now());
      if (document.body.getAttribute('aria-busy') === 'false' && window.benchBatch && window.benchBatch.end === null) {
        window.benchBatch.end = performance.now();
      }
    }).observe(document.body, { attributes: true, subtree: true, attributeFilter: ['aria-busy', 'value'] });
  });
}

// One batch of the folder's records, picked with the folder picker, or dropped on the page when
// `dropped` (from a page served over HTTP, where Chromium reads dropped folders).
async function pageBatch(browser, siteUrl, folder, sampleMemory, dropped = false) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(watchBatches);
  await page.goto(siteUrl);
  const session = dropped ? await page.createCDPSession() : null;
  await new Promise((resolve) => setTimeout(resolve, 500));
  const pid = browser.process().pid;
  const idle = sampleMemory ? browserMemory(pid) : 0;
  let peak = idle;
  let sampling = sampleMemory;
  const sampler = (async () => {
    while (sampling) {
      peak = Math.max(peak, browserMemory(pid));
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  })();
  if (dropped) {
    await drop({ session }, [folder]);
  } else {
    await (await page.$('#folder')).uploadFile(folder);
  }
  await page.waitForFunction(() => window.benchBatch?.end !== null && window.benchBatch?.end !== undefined,
    { timeout: 600000, polling: 100 });
  sampling = false;
  await sampler;
  const result = await page.evaluate(() => {
    const { start, end, moves } = window.benchBatch;
    const gaps = moves.concat(end).map((at, n, all) => (n === 0 ? 0 : at - all[n - 1]));
    // Chromium's task that lists the picked files and ends with the change event, if it was long.
    const pick = window.benchLongTasks.find((task) => task.startTime < start && task.startTime + task.duration > start);
    return {
      seconds: (end - start) / 1000,
      fromPick: (end - Math.min(start, pick?.startTime ?? start)) / 1000,
      // The tasks of the batch, from the change event on; the one that holds the change event is
      // the browser's making of the picked files' list, which ends with the page's handler.
      longestTask: Math.max(0, ...window.benchLongTasks.filter((task) => task.startTime >= start).map((task) => task.duration)),
      pickTask: pick?.duration ?? 0,
      handler: window.benchBatch.handlerEnd - start,
      longestWait: Math.max(...gaps),
      status: document.getElementById('status').textContent,
    };
  });
  await page.close();
  return { ...result, memory: peak - idle };
}

async function main() {
  const [site, corePath, runnerPath, makeRecords] = process.argv.slice(2);
  const runner = [path.resolve(runnerPath)];
  const siteUrl = pathToFileURL(path.resolve(site, 'index.html')).href;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-page-bench-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: path.join(work, 'profile'),
    args: ['--no-sandbox', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-gpu', '--lang=en-US'],
  });
  try {
    const make = (...args) => execFileSync(makeRecords, args);
    const batch500 = path.join(work, 'batch500');
    const batch5000 = path.join(work, 'batch5000');
    make('batch', batch500, '500', '250');
    make('batch', batch5000, '5000', '250');
    fs.mkdirSync(path.join(work, 'large'));
    make('moves', path.join(work, 'large', 'large.ugf'), String(largeBytes));

    const load = () => os.loadavg().map((average) => average.toFixed(1)).join(' ');
    console.log(`== The page in headless Chromium against ugf2sgf-cli --utf8 -r on the same files (medians of ${repetitions} runs;` +
      ` load average ${load()})`);
    const server = await serve(path.resolve(site));
    const httpUrl = `http://127.0.0.1:${server.address().port}/index.html`;
    const batches = [['batch', batch500, 500, false], ['5,000 records', batch5000, 5000, false],
      ['5,000 dropped', batch5000, 5000, true]];
    for (const [name, folder, count, dropped] of batches) {
      const native = [];
      const page = [];
      const fromPick = [];
      let longestTask = 0;
      let longestWait = 0;
      let pickTask = 0;
      let handler = 0;
      for (let round = 0; round <= repetitions; ++round) {
        const nativeSeconds = timedRunner(runner, folder, ['--utf8', '-r']);
        const pageRun = await pageBatch(browser, dropped ? httpUrl : siteUrl, folder, false, dropped);
        if (!pageRun.status.includes(`${count} converted`)) {
          throw new Error(`${name}: the page did not convert every record: ${pageRun.status}`);
        }
        // Round 0 brings the files and the browser's caches in; it is not counted.
        if (round > 0) {
          native.push(nativeSeconds);
          page.push(pageRun.seconds);
          fromPick.push(pageRun.fromPick);
          longestTask = Math.max(longestTask, pageRun.longestTask);
          longestWait = Math.max(longestWait, pageRun.longestWait);
          pickTask = Math.max(pickTask, pageRun.pickTask);
          handler = Math.max(handler, pageRun.handler);
        }
      }
      const event = dropped ? 'drop' : 'change';
      figure(name, `${count} x 3 KB, ${event} event to zip: page ${ms(median(page))}, ugf2sgf-cli ${ms(median(native))}`,
        median(page) / median(native), 10);
      if (!dropped) {
        figure(`${name}: pick`, `from the start of Chromium's listing of the files: page ${ms(median(fromPick))}`,
          median(fromPick) / median(native), 10);
        console.log(`${''.padEnd(17)} (Chromium's task that lists the picked files took up to ${pickTask.toFixed(0)} ms,` +
          ` the page's change handler within it up to ${handler.toFixed(0)} ms)`);
      }
      figure(`${name}: tasks`, `the page's longest main-thread task during the batch`, longestTask, 100, ' ms');
      figure(`${name}: progress`, `the longest wait for the progress to move`, longestWait, 1000, ' ms');
    }
    server.close();

    const large = await pageBatch(browser, siteUrl, path.join(work, 'large'), true);
    if (!large.status.includes('1 converted')) {
      throw new Error(`the 100 MB record was not converted: ${large.status}`);
    }
    figure('memory', `100 MB record: the browser's processes ${mib(large.memory)} above the idle page, against its size`,
      large.memory / largeBytes, 3);
    figure('memory: tasks', `the page's longest main-thread task converting it`, large.longestTask, 100, ' ms');

    // The core alone under Node against the runner on one processor, on the same record.
    const calls = ugf2sgfCoreCalls(await require(path.resolve(corePath))());
    const bytes = fs.readFileSync(path.join(work, 'large', 'large.ugf'));
    const core = [];
    const native = [];
    for (let round = 0; round <= repetitions; ++round) {
      const start = process.hrtime.bigint();
      const converted = calls.convert(bytes, true);
      const seconds = Number(process.hrtime.bigint() - start) / 1e9;
      if (converted.output === undefined) {
        throw new Error(`the core did not convert the 100 MB record: ${converted.message}`);
      }
      const nativeSeconds = timedRunner(['taskset', '-c', '0', ...runner], path.join(work, 'large'), ['--utf8']);
      if (round > 0) {
        core.push(seconds);
        native.push(nativeSeconds);
      }
    }
    figure('core', `100 MB record, one processor: WebAssembly ${ms(median(core))}, ugf2sgf-cli ${ms(median(native))}`,
      median(core) / median(native), 3);

    // The largest record the runner takes, in the page.
    fs.rmSync(path.join(work, 'large'), { recursive: true });
    fs.mkdirSync(path.join(work, 'huge'));
    make('moves', path.join(work, 'huge', 'huge.ugf'), String(hugeBytes));
    const huge = await pageBatch(browser, siteUrl, path.join(work, 'huge'), true);
    const hugeConverted = huge.status.includes('1 converted');
    missed ||= !hugeConverted;
    console.log(`${'256 MiB'.padEnd(17)} ${`a record of 256 MiB converts: ${huge.status} ${mib(huge.memory)} above the idle page`.padEnd(74)}` +
      `  ${hugeConverted ? 'PASS' : 'MISS'}`);
    console.log(`(load average at the end ${load()})`);
  } finally {
    await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
  process.exit(missed ? 1 : 0);
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
