'use strict';
// Calls into the WebAssembly core (ugf2sgf-core.js): one record file's bytes in, its SGF file's
// bytes or its failure's message out. Shared by the page's worker and the tests under Node.

// The failures the page meets itself, by the numbers the core knows them by.
const ugf2sgfPageFailures = { cannotOpen: 0, cannotCreate: 1, tooLarge: 2, outOfMemory: 3 };

function ugf2sgfCoreCalls(core) {
  const decoder = new TextDecoder();
  // The core's result as a view of its memory (which may have grown since the last call), valid
  // until the next call into the core.
  const resultView = () => {
    const at = core._ugf2sgf_result() >>> 0;
    return core.HEAPU8.subarray(at, at + (core._ugf2sgf_result_size() >>> 0));
  };
  const takeResult = () => {
    const bytes = resultView().slice();
    core._ugf2sgf_release();
    return bytes;
  };
  const calls = {
    // A record file larger than this is refused unread.
    recordTextCapacity: core._ugf2sgf_record_text_capacity() >>> 0,

    // Room in the core's memory for a record file of `size` bytes, as a view that the caller fills
    // before convertHeld; null when there is no memory. The previous result is released first.
    recordRoom(size) {
      core._ugf2sgf_release();
      const room = core._ugf2sgf_record_room(size) >>> 0;
      return room === 0 ? null : core.HEAPU8.subarray(room, room + size);
    },

    // Converts the record in the room: { output, noGame } for a converted record, its output a
    // view of the core's memory valid until the next call into the core, and noGame true when the
    // record held no game; { message } for a failed one.
    convertHeld(utf8) {
      const converted = core._ugf2sgf_convert(utf8 ? 1 : 0) === 1;
      return converted ? { output: resultView(), noGame: core._ugf2sgf_no_game() === 1 } : { message: decoder.decode(takeResult()) };
    },

    // { output: Uint8Array } for a converted record, { message } for a failed one.
    convert(recordBytes, utf8) {
      const room = calls.recordRoom(recordBytes.length);
      if (room === null) {
        return { message: calls.failure('outOfMemory') };
      }
      room.set(recordBytes);
      const converted = calls.convertHeld(utf8);
      return converted.output === undefined ? converted : { output: takeResult(), noGame: converted.noGame };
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
