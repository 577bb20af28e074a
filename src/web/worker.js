'use strict';
// The page's worker: reads the records, converts them with the core, and writes the zip, so that
// the page stays responsive however many records are picked. It runs after the core
// (createUgf2sgfCore), the zip writer (fflate) and core_calls.js.

const coreCalls = createUgf2sgfCore().then(ugf2sgfCoreCalls);

// One record as the runner converts it with -r: read (a file beyond the record limit is refused
// unread), converted, and saved as SGF/NAME.sgf beside it unless this run has saved that output
// already.
async function convertOne(calls, record, utf8, saved) {
  if (record.file.size > calls.recordTextCapacity) {
    return { message: calls.failure('tooLarge') };
  }
  let bytes;
  try {
    bytes = new Uint8Array(await record.file.arrayBuffer());
  } catch {
    return { message: calls.failure('cannotOpen', record.name) };
  }
  const converted = calls.convert(bytes, utf8);
  if (converted.message !== undefined) {
    return converted;
  }
  const outputName = record.name.slice(0, -3) + 'sgf';
  const outputPath = (record.folder === '' ? '' : record.folder + '/') + 'SGF/' + outputName;
  if (saved.has(outputPath)) {
    return { message: calls.failure('cannotCreate', './SGF/' + outputName) };
  }
  saved.add(outputPath);
  return { output: converted.output, outputPath };
}

// A batch: { batch, records: [{ folder, name, file, inZip }] in the runner's order, utf8 }. Each
// outcome is posted as its record is done, then the zip of the outputs whose records are inZip,
// every message with the batch's number. A batch that cannot go on is reported as stopped.
self.onmessage = async (event) => {
  const { batch, records, utf8 } = event.data;
  try {
    const calls = await coreCalls;
    const saved = new Set();
    const zipped = {};
    for (let index = 0; index < records.length; ++index) {
      const outcome = await convertOne(calls, records[index], utf8, saved);
      if (outcome.output !== undefined && records[index].inZip) {
        zipped[outcome.outputPath] = outcome.output;
      }
      self.postMessage({ batch, type: 'outcome', index, ...outcome, output: outcome.output?.slice() });
    }
    const zip = fflate.zipSync(zipped, { level: 6 });
    self.postMessage({ batch, type: 'zip', zip }, [zip.buffer]);
  } catch (failure) {
    self.postMessage({ batch, type: 'stopped', reason: String(failure) });
  }
};
