'use strict';
// Calls into the WebAssembly core (ugf2sgf-core.js): one record file's bytes in, its SGF file's
// bytes or its failure's message out. Shared by the page's worker and the tests under Node.

// The failures the page meets itself, by the numbers the core knows them by.
const ugf2sgfPageFailures = { cannotOpen: 0, cannotCreate: 1, tooLarge: 2, outOfMemory: 3 };

function ugf2sgfCoreCalls(core) {
  const decoder = new TextDecoder();
  // The core's result, copied out of its memory (which may have grown since the last call).
  const takeResult = () => {
    const at = core._ugf2sgf_result() >>> 0;
    const bytes = core.HEAPU8.slice(at, at + (core._ugf2sgf_result_size() >>> 0));
    core._ugf2sgf_release();
    return bytes;
  };
  const calls = {
    // A record file larger than this is refused unread.
    recordTextCapacity: core._ugf2sgf_record_text_capacity() >>> 0,

    // { output: Uint8Array } for a converted record, { message } for a failed one.
    convert(recordBytes, utf8) {
      const room = core._ugf2sgf_record_room(recordBytes.length) >>> 0;
      if (room === 0) {
        return { message: calls.failure('outOfMemory') };
      }
      core.HEAPU8.set(recordBytes, room);
      const converted = core._ugf2sgf_convert(utf8 ? 1 : 0) === 1;
      const result = takeResult();
      return converted ? { output: result } : { message: decoder.decode(result) };
    },

    // The message of a failure that the page met, in the runner's words.
    failure(kind, fileName = '') {
      const size = core.lengthBytesUTF8(fileName) + 1;
      const name = core._malloc(size);
      core.stringToUTF8(fileName, name, size);
      core._ugf2sgf_failure(ugf2sgfPageFailures[kind], name);
      core._free(name);
      return decoder.decode(takeResult());
    },
  };
  return calls;
}

if (typeof module !== 'undefined') {
  module.exports = { ugf2sgfCoreCalls };
}
