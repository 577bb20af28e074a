'use strict';
// The page's worker: reads the records, converts them with the core, and writes the zip, so that
// the page stays responsive however many records are picked. It runs after the core
// (createUgf2sgfCore), the zip writer (fflate), core_calls.js and record_rules.js.

const coreCalls = createUgf2sgfCore().then(ugf2sgfCoreCalls);

// A record file is read into the core's memory in slices of this many bytes, so that a large one
// is never held whole beside it.
const readSlice = 16 * 1024 * 1024;
// Files up to this size are read ahead of the one converted, in groups of consecutive records:
// each group is one read of a Blob of its files, cut by their sizes, as each read costs the browser
// about as much as the bytes of tens of small files. A group holds at most groupFiles files
// and smallFile bytes (a file of more is read alone), and groupsAhead groups are read at once.
const smallFile = 1024 * 1024;
const groupFiles = 64;
const groupsAhead = 4;

// The bytes of one file read alone, or null when it cannot be read.
const readAlone = (file) => file.arrayBuffer().then((buffer) => new Uint8Array(buffer), () => null);

// The bytes of each of the files as a promise, from one read of them all. A group whose bytes do
// not come whole (one of its files changed or went since its size was taken) is read again a file
// at a time, so that only the file at fault fails.
function readGroup(files) {
  const total = files.reduce((sum, file) => sum + file.size, 0);
  const whole = new Blob(files).arrayBuffer()
    .then((buffer) => (buffer.byteLength === total ? new Uint8Array(buffer) : null), () => null);
  let at = 0;
  return files.map((file) => {
    const start = at;
    at += file.size;
    return whole.then((bytes) => (bytes === null ? readAlone(file) : bytes.subarray(start, start + file.size)));
  });
}

// The next group of small records from index `from` on, as their indices, the large records before
// it passed by, and the index after it.
function nextGroup(records, from) {
  const group = [];
  let bytes = 0;
  let end = from;
  for (; end < records.length && group.length < groupFiles; ++end) {
    const size = records[end].file?.size;
    // A record whose file could not be made is read by none.
    if (size === undefined) {
      continue;
    }
    if (group.length > 0 && bytes + size > smallFile) {
      break;
    }
    if (size <= smallFile) {
      group.push(end);
      bytes += size;
    }
  }
  return { group, end };
}

// Fills the core's room with the file's bytes: those read ahead, or the file read in slices.
async function readInto(room, file, bytes) {
  if (bytes !== undefined) {
    if (bytes.length !== room.length) {
      throw new Error('the file changed while it was read');
    }
    room.set(bytes);
    return;
  }
  for (let at = 0; at < room.length; at += readSlice) {
    const end = Math.min(at + readSlice, room.length);
    const bytes = new Uint8Array(await file.slice(at, end).arrayBuffer());
    if (bytes.length !== end - at) {
      throw new Error('the file changed while it was read');
    }
    room.set(bytes, at);
  }
}

// One record as the runner converts it with -r: read (a file beyond the record limit is refused
// unread), converted, and saved as SGF/NAME.sgf beside it unless this run has saved that output
// already. A converted record's output is handed to save, a view of the core's memory valid only
// during the call.
async function convertOne(calls, record, utf8, saved, save, readAheadBytes) {
  if (record.file === undefined) {
    return { unreadable: record.reason };
  }
  if (record.file.size > calls.recordTextCapacity) {
    return { message: calls.failure('tooLarge'), tooLarge: calls.recordTextCapacity };
  }
  // A read started ahead is awaited before the core's memory is touched: a view of it would not
  // survive the memory's growth.
  const bytes = await readAheadBytes;
  const room = calls.recordRoom(record.file.size);
  if (room === null) {
    return { message: calls.failure('outOfMemory') };
  }
  try {
    if (bytes === null) {
      throw new Error('not read');
    }
    await readInto(room, record.file, bytes);
  } catch {
    return { message: calls.failure('cannotOpen', record.name) };
  }
  const converted = calls.convertHeld(utf8);
  if (converted.message !== undefined) {
    return converted;
  }
  const outputName = record.name.slice(0, -3) + 'sgf';
  const outputPath = (record.folder === '' ? '' : record.folder + '/') + 'SGF/' + outputName;
  if (saved.has(outputPath)) {
    return { message: calls.failure('cannotCreate', './SGF/' + outputName) };
  }
  saved.add(outputPath);
  return { output: save(outputPath, converted.output, record.inZip), outputPath, noGame: converted.noGame };
}

// A batch comes as { batch, type: 'start', utf8 }, then its records in the runner's order in
// messages { batch, type: 'records', records: [{ folder, name, file, inZip }], last }, so that the
// page hands them over a few at a time; they are converted as they come. The outcomes are posted in
// groups, a group at least every tenth of a second; a small output as its bytes, handed over
// rather than copied, a large one as a Blob made here. The zip is written as the outputs come, of
// the outputs whose records are inZip, and posted last. Every message carries the batch's number;
// a batch that cannot go on is reported as stopped.
const postEvery = 100;
const zipPiece = 1024 * 1024;
let incoming = null;
self.onmessage = (event) => {
  const message = event.data;
  if (message.type === 'drop') {
    readDropped(message);
  } else if (message.type === 'made' && madeOnPage?.batch === message.batch) {
    madeOnPage.resolve(message.made);
  } else if (message.type === 'start') {
    incoming = { batch: message.batch, records: [], complete: false, wake: () => {} };
    convertBatch(incoming, message.utf8);
  } else if (message.type === 'records' && incoming?.batch === message.batch) {
    incoming.records.push(...message.records);
    incoming.complete = message.last;
    incoming.wake();
  }
};

async function convertBatch(incoming, utf8) {
  const { batch, records } = incoming;
  try {
    const calls = await coreCalls;
    const saved = new Set();
    const zipParts = [];
    let zipFailure = null;
    // A large output is stored in the zip as the Blob made of it, in the place of its bytes, so
    // that the zip holds no second copy of it.
    let standIn = null;
    // The small parts (a few an entry) are gathered into Blobs of about zipPiece bytes: a URL of a
    // Blob of tens of thousands of parts costs the page's thread long to make.
    let gathered = [];
    let gatheredBytes = 0;
    const gather = () => {
      if (gathered.length > 0) {
        zipParts.push(new Blob(gathered));
        gathered = [];
        gatheredBytes = 0;
      }
    };
    const zip = new fflate.Zip((failure, part, last) => {
      zipFailure ??= failure;
      if (standIn !== null && part === standIn.bytes) {
        gather();
        zipParts.push(standIn.blob);
      } else {
        gathered.push(part);
        gatheredBytes += part.length;
      }
      if (gatheredBytes >= zipPiece || last) {
        gather();
      }
    });
    // Outputs are stored in the zip as they are: deflating a small one, each with its own tables,
    // costs more than the rest of its conversion, and a large one would be held twice.
    const save = (outputPath, output, inZip) => {
      const small = output.length <= smallFile;
      const kept = small ? output.slice() : new Blob([output], { type: 'application/x-go-sgf' });
      if (inZip) {
        const entry = new fflate.ZipPassThrough(outputPath);
        zip.add(entry);
        standIn = small ? null : { bytes: output, blob: kept };
        entry.push(small ? output.slice() : output, true);
        standIn = null;
      }
      return kept;
    };
    // The reads started of the records from index on; groups are started up to readEnd.
    const reads = new Map();
    let readEnd = 0;
    let groupsStarted = [];
    let outcomes = [];
    let handedOver = [];
    let posted = performance.now();
    for (let index = 0; ; ++index) {
      while (index === records.length && !incoming.complete) {
        await new Promise((resolve) => {
          incoming.wake = resolve;
        });
      }
      if (index === records.length) {
        break;
      }
      groupsStarted = groupsStarted.filter((end) => end > index);
      while (groupsStarted.length < groupsAhead && readEnd < records.length) {
        const { group, end } = nextGroup(records, readEnd);
        if (group.length > 0) {
          readGroup(group.map((at) => records[at].file)).forEach((read, n) => reads.set(group[n], read));
          groupsStarted.push(end);
        }
        readEnd = end;
      }
      const outcome = await convertOne(calls, records[index], utf8, saved, save, reads.get(index));
      reads.delete(index);
      outcomes.push({ index, ...outcome });
      if (outcome.output instanceof Uint8Array) {
        handedOver.push(outcome.output.buffer);
      }
      if (performance.now() - posted >= postEvery) {
        self.postMessage({ batch, type: 'outcomes', outcomes }, handedOver);
        outcomes = [];
        handedOver = [];
        posted = performance.now();
      }
    }
    self.postMessage({ batch, type: 'outcomes', outcomes }, handedOver);
    zip.end();
    if (zipFailure !== null) {
      throw zipFailure;
    }
    self.postMessage({ batch, type: 'zip', zip: new Blob(zipParts, { type: 'application/zip' }) });
  } catch (failure) {
    self.postMessage({ batch, type: 'stopped', reason: String(failure) });
  }
}

// A dropped folder's records are made into files here, from the folders' handles: the page lists
// the folders (its listing costs it little), and posts { batch, type: 'drop', folders, found,
// loose, utf8 }: the folders' handles, the records it listed ({ top: the index of its folder,
// parts }) and the files dropped ({ parts, file }). Which records the batch takes, and their
// order, follow from their names alone, so the page is told them first ({ type: 'listed', records:
// [{ path, inZip }], passedOver: [{ path }], zipName }); then each record's handle is taken by its
// name from its folder's and its file made, in the runner's order, makeGroup at a time, each group
// handed to the batch's conversion as soon as it is made. Those whose handles cannot be taken
// (Chromium takes no name holding a backslash) are asked of the page ({ type: 'unlisted',
// indices }), which makes them ({ type: 'made', made: [{ index, file } or { index, reason }] }); a
// record whose file cannot be made either way is reported with the page's reason as its outcome.
const makeGroup = 64;
const { compareRecords, recordOf, zipNameOf } = ugf2sgfRecordRules;
let madeOnPage = null;

async function readDropped({ batch, folders, found, loose, utf8 }) {
  try {
    // Each folder's handle, taken once, by its path below its dropped folder.
    const folderHandles = new Map();
    const folderOf = (top, names) => {
      const key = [top, ...names].join('/');
      if (!folderHandles.has(key)) {
        folderHandles.set(key, names.length === 0 ? Promise.resolve(folders[top])
          : folderOf(top, names.slice(0, -1)).then((parent) => parent.getDirectoryHandle(names.at(-1))));
      }
      return folderHandles.get(key);
    };
    const fileOf = ({ top, parts }) => folderOf(top, parts.slice(1, -1))
      .then((folder) => folder.getFileHandle(parts.at(-1))).then((handle) => handle.getFile());
    const chosen = [...loose, ...found.map(({ parts }, listed) => ({ parts, listed }))];
    const seen = new Set();
    const records = [];
    const passedOver = [];
    for (const one of chosen) {
      const record = recordOf(one, seen);
      if (record !== null) {
        record.listed = one.listed;
        (record.passedOver ? passedOver : records).push(record);
      }
    }
    records.sort(compareRecords);
    passedOver.sort(compareRecords);
    self.postMessage({
      batch,
      type: 'listed',
      records: records.map(({ path, inZip }) => ({ path, inZip })),
      passedOver: passedOver.map(({ path }) => ({ path })),
      zipName: zipNameOf(chosen),
    });
    if (records.length === 0) {
      return;
    }
    // This batch's own, so that a later batch's taking the worker's incoming gets none of its records.
    const ours = { batch, records: [], complete: false, wake: () => {} };
    incoming = ours;
    const converted = convertBatch(ours, utf8);
    for (let at = 0; at < records.length; at += makeGroup) {
      const group = records.slice(at, at + makeGroup);
      // A dropped file came made; a listed record's file is made here.
      const files = await Promise.allSettled(group.map(({ file, listed }) => file ?? fileOf(found[listed])));
      const unlisted = [];
      files.forEach(({ status, value }, n) => {
        if (status === 'fulfilled') {
          group[n].file = value;
        } else {
          unlisted.push(group[n].listed);
        }
      });
      if (unlisted.length > 0) {
        const fromPage = new Promise((resolve) => {
          madeOnPage = { batch, resolve };
        });
        self.postMessage({ batch, type: 'unlisted', indices: unlisted });
        for (const { index, file, reason } of await fromPage) {
          Object.assign(group.find(({ listed }) => listed === index), { file, reason });
        }
      }
      ours.records.push(...group);
      ours.complete = at + makeGroup >= records.length;
      ours.wake();
    }
    await converted;
  } catch (failure) {
    self.postMessage({ batch, type: 'stopped', reason: String(failure) });
  }
}
