'use strict';
// The records the web tests convert, laid out as a folder tree, and the native runner's outputs
// and messages for them, which the page and the core must give byte for byte.
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');

const sourceFolder = path.resolve(__dirname, '..', '..');

// Bytes of every kind a record may hold: every byte value, each after a lead byte and alone.
function everyByteRecord() {
  const lines = [Buffer.from('[GAME]\r\nName=')];
  for (let lead = 0x80; lead < 0x100; ++lead) {
    for (let trail = 0; trail < 0x100; trail += 5) {
      if (trail !== 0 && trail !== 0x0d && trail !== 0x0a) {
        lines.push(Buffer.from([lead, trail, 0x20]));
      }
    }
  }
  lines.push(Buffer.from('\r\nPlace=\x81\x5c\x83\x5c]\\[\r\n[DATA]\r\nPD,B1,\r\nDP,W2,\r\n'));
  return Buffer.concat(lines);
}

// The tree: the folder "records" holds the examples, the regression corpus as records, and
// records made for the cases the page must handle as the runner does; below it a folder that is
// converted and folders that are not entered.
function makeRecordTree() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-web-'));
  const records = path.join(root, 'records');
  fs.mkdirSync(records);
  const write = (relative, bytes) => {
    fs.mkdirSync(path.dirname(path.join(records, relative)), { recursive: true });
    fs.writeFileSync(path.join(records, relative), bytes);
  };
  const examples = path.join(sourceFolder, 'examples');
  for (const name of fs.readdirSync(examples).filter((name) => name.endsWith('.ugf'))) {
    write(name, fs.readFileSync(path.join(examples, name)));
  }
  const corpus = path.join(sourceFolder, 'tests', 'fuzz', 'corpus');
  for (const name of fs.readdirSync(corpus)) {
    write(`${name}.ugf`, fs.readFileSync(path.join(corpus, name)));
  }
  write('every-byte.ugf', everyByteRecord());
  write('棋譜 第1局.UGF', Buffer.from('[GAME]\r\nPlayerB=\x96\x7b\x88\xf6\r\n[DATA]\nPD,B1,\rDP,W2,\r\n\x00PP,B3\r\n'));
  write('ends-in-a-lead-byte.ugf', Buffer.from('[GAME]\r\nPlace=\x81\r\n\x9f'));
  // Two records with one output name: the one later in byte order fails to create it.
  write('same-output.UGF', Buffer.from('[GAME]\r\nPlace=upper\r\n'));
  write('same-output.ugf', Buffer.from('[GAME]\r\nPlace=lower\r\n'));
  write(`${'n'.repeat(196)}.ugf`, Buffer.from('passed over: 200 bytes'));
  write(`${'n'.repeat(195)}.ugf`, Buffer.from('[GAME]\r\nPlace=199 bytes\r\n'));
  // Larger than any record may be: refused unread (a sparse file, nothing written).
  fs.closeSync(fs.openSync(path.join(records, 'too-large.ugf'), 'w'));
  fs.truncateSync(path.join(records, 'too-large.ugf'), 256 * 1024 * 1024 + 1);
  write('.hidden.ugf', Buffer.from('[GAME]\r\n'));
  write('notes.txt', Buffer.from('not a record'));
  write('round 2/game.ugf', fs.readFileSync(path.join(examples, 'spring-league-final.ugf')));
  write('round 2/deeper/b.ugf', Buffer.from('[GAME]\r\nPlace=deeper\r\n[DATA]\r\nQQ,B1,\r\n'));
  write('round 2/SGF/not-entered.ugf', Buffer.from('[GAME]\r\n'));
  write('.hidden folder/not-entered.ugf', Buffer.from('[GAME]\r\n'));
  return { root, records };
}

// The files of a folder tree, each path relative to it with "/" between folders.
function filesUnder(folder, prefix = '') {
  const files = [];
  for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
    const relative = prefix + entry.name;
    if (entry.isDirectory()) {
      files.push(...filesUnder(path.join(folder, entry.name), `${relative}/`));
    } else {
      files.push(relative);
    }
  }
  return files;
}

// The runner's work on a copy of the tree: every output (path below the tree's parent -> bytes),
// every failure (record path -> message) and the records passed over.
function nativeRun(runner, tree, utf8) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-native-'));
  execFileSync('cp', ['-a', tree.records, copy]);
  const run = spawnSync(runner, [...(utf8 ? ['--utf8'] : []), '-r', '-j', '1', 'records'], { cwd: copy });
  if (run.error) {
    throw run.error;
  }
  const failures = new Map();
  const passedOver = [];
  const noGame = [];
  let afterFailure = false;
  for (const line of run.stderr.toString('utf8').split('\n').filter(Boolean)) {
    // The system's reason for a failure follows it on a line of its own, indented.
    if (afterFailure && line.startsWith('  ')) {
      afterFailure = false;
      continue;
    }
    afterFailure = false;
    const skipped = /^ugf2sgf-cli: passed over (.*): its name is 200 bytes or longer$/.exec(line);
    const warned = /^ugf2sgf-cli: no game found in (.*): it holds neither \[Header\] nor \[Data\]$/.exec(line);
    const failed = /^(.*?\.ugf): (.*)$/i.exec(line);
    if (skipped) {
      passedOver.push(skipped[1]);
    } else if (warned) {
      noGame.push(warned[1]);
    } else if (failed) {
      failures.set(failed[1], failed[2]);
      afterFailure = true;
    } else {
      throw new Error(`an unexpected line from the runner: ${line}`);
    }
  }
  const outputs = new Map();
  for (const file of filesUnder(path.join(copy, 'records'), 'records/')) {
    if (/(^|\/)SGF\/[^/]*\.sgf$/.test(file) && !file.startsWith('records/round 2/SGF/not-entered')) {
      outputs.set(file, fs.readFileSync(path.join(copy, file)));
    }
  }
  fs.rmSync(copy, { recursive: true, force: true });
  return { outputs, failures, passedOver, noGame, stdout: run.stdout.toString() };
}

module.exports = { makeRecordTree, filesUnder, nativeRun, sourceFolder };
