'use strict';
// Which chosen files are records, in what order and under what names, as the runner takes them:
// one set of rules for the page, which takes picked files, and for its worker, which lists
// dropped folders itself.
const ugf2sgfRecordRules = (() => {
  // A record name of this many UTF-8 bytes or more is passed over, as by the runner.
  const nameLimit = 200;
  const encoder = new TextEncoder();
  const isRecordName = (name) => !name.startsWith('.') && /\.[uU][gG][fF]$/.test(name);
  // Below the chosen folder, hidden folders and output folders are not entered.
  const isEntered = (folder) => !folder.startsWith('.') && folder !== 'SGF';
  // A name that keeps a zip entry inside the folder it is unpacked into, for an unpacker that
  // takes a backslash as a separator too: no piece empty, "." or "..", none a drive.
  const staysInside = (name) => name.split('\\').every((piece) => piece !== '' && piece !== '.' && piece !== '..' &&
    !/^[A-Za-z]:/.test(piece));
  const describe = (failure) => (failure instanceof Error || failure instanceof DOMException
    ? `${failure.name}: ${failure.message}` : String(failure));

  // The byte order of two names' UTF-8, without encoding them: UTF-16 code units compare as the
  // code points do, and so as their UTF-8 bytes, except a surrogate against U+E000 to U+FFFF.
  const orderOfUnit = (unit) => (unit >= 0xd800 && unit < 0xe000 ? unit + 0x2000 : unit >= 0xe000 ? unit - 0x800 : unit);
  const compareNames = (x, y) => {
    for (let n = 0; n < Math.min(x.length, y.length); ++n) {
      if (x.charCodeAt(n) !== y.charCodeAt(n)) {
        return orderOfUnit(x.charCodeAt(n)) - orderOfUnit(y.charCodeAt(n));
      }
    }
    return x.length - y.length;
  };
  // The runner's order: a folder's records in the byte order of their names, then its folders in
  // the same order, each taken whole.
  const compareRecords = ({ parts: x }, { parts: y }) => {
    for (let n = 0; ; ++n) {
      const xIsName = n === x.length - 1;
      const yIsName = n === y.length - 1;
      if (xIsName !== yIsName) {
        return xIsName ? -1 : 1;
      }
      const order = compareNames(x[n], y[n]);
      if (order !== 0 || xIsName) {
        return order;
      }
    }
  };

  // The record of one chosen file ({ parts, file }: the names from the folder chosen down to the
  // file's own, each whole, a backslash in one a character of it), or null when it is none or its
  // path is in `seen` already. A record whose output's zip entry would not stay inside the zip's
  // folder is converted but left out of the zip; one passedOver is not converted, for its name's
  // length.
  function recordOf({ parts, file }, seen) {
    const name = parts.at(-1);
    const folders = parts.slice(0, -1);
    const path = parts.join('/');
    if (seen.has(path) || !isRecordName(name) || !folders.slice(1).every(isEntered)) {
      return null;
    }
    seen.add(path);
    const inZip = [...folders, name.slice(0, -3) + 'sgf'].every(staysInside);
    return { parts, path, folder: folders.join('/'), name, file, inZip, passedOver: encoder.encode(name).length >= nameLimit };
  }

  // The zip is named after the one folder chosen, or as ugf2sgf-sgf.zip for loose records.
  const zipNameOf = (chosen) => {
    const tops = new Set(chosen.map(({ parts }) => (parts.length > 1 ? parts[0] : '')));
    return tops.size === 1 && !tops.has('') ? `${[...tops][0]}-sgf.zip` : 'ugf2sgf-sgf.zip';
  };

  return { nameLimit, isRecordName, isEntered, describe, compareRecords, recordOf, zipNameOf };
})();
