'use strict';
// Writes the static site: the page's own files as they are, and worker-source.js, which holds the
// worker's whole script as one string (the core with its WebAssembly inside, the zip writer and
// the worker's own code), so that the page starts its worker from a blob and works from file://,
// where a page may neither start a worker from a file nor fetch one.
//   node assemble_site.js --out SITE --core ugf2sgf-core.js --zip-writer fflate/umd/index.js
//        --worker PART.js... --page FILE...
const fs = require('fs');
const path = require('path');

const options = {};
let current = null;
for (const argument of process.argv.slice(2)) {
  if (argument.startsWith('--')) {
    current = argument.slice(2);
    options[current] = [];
  } else {
    options[current].push(argument);
  }
}
const [out] = options.out;
const [core] = options.core;
const [zipWriter] = options['zip-writer'];

if (!fs.existsSync(zipWriter)) {
  console.error(`assemble_site: ${zipWriter} is missing: scripts/install-dependencies.sh installs it (npm ci in src/web)`);
  process.exit(1);
}
const zipWriterFolder = path.dirname(path.dirname(zipWriter));
const zipWriterVersion = JSON.parse(fs.readFileSync(path.join(zipWriterFolder, 'package.json'), 'utf8')).version;

fs.mkdirSync(out, { recursive: true });
for (const file of options.page) {
  fs.copyFileSync(file, path.join(out, path.basename(file)));
}
fs.copyFileSync(path.join(zipWriterFolder, 'LICENSE'), path.join(out, 'fflate-LICENSE.txt'));

const workerScript = [
  fs.readFileSync(core, 'utf8'),
  `// fflate ${zipWriterVersion} (MIT license: fflate-LICENSE.txt)`,
  fs.readFileSync(zipWriter, 'utf8'),
  ...options.worker.map((part) => fs.readFileSync(part, 'utf8')),
].join('\n');
fs.writeFileSync(
  path.join(out, 'worker-source.js'),
  `// The page's worker, started from a blob: the conversion core, fflate ${zipWriterVersion} and the worker's code.\n` +
    `const ugf2sgfWorkerSource = ${JSON.stringify(workerScript)};\n`,
);
