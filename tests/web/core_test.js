'use strict';
// The WebAssembly core under Node against the native runner: every record of the test tree, in
// both encodings, gives the runner's output byte for byte, or its failure's message word for word.
//   node core_test.js CORE.js NATIVE_RUNNER
const assert = require('assert/strict');
const fs = require('fs');
const path = require('path');
const { makeRecordTree, filesUnder, nativeRun, sourceFolder } = require('./records.js');
const { ugf2sgfCoreCalls } = require(path.join(sourceFolder, 'src', 'web', 'core_calls.js'));

async function main() {
  const [corePath, runner] = process.argv.slice(2);
  const calls = ugf2sgfCoreCalls(await require(path.resolve(corePath))());
  const tree = makeRecordTree();
  let compared = 0;
  try {
    for (const utf8 of [false, true]) {
      const native = nativeRun(runner, tree, utf8);
      assert.ok(native.outputs.size >= 15, `the runner wrote only ${native.outputs.size} outputs`);
      for (const relative of filesUnder(tree.records, 'records/')) {
        const parts = relative.split('/');
        const name = parts.pop();
        if (!/\.ugf$/i.test(name) || name.startsWith('.') || parts.some((part) => part === 'SGF' || part.startsWith('.'))) {
          continue;
        }
        if (native.passedOver.includes(relative)) {
          continue;
        }
        const outputPath = `${parts.join('/')}/SGF/${name.slice(0, -3)}sgf`;
        const file = path.join(tree.root, relative);
        const outcome = fs.statSync(file).size > calls.recordTextCapacity
          ? { message: calls.failure('tooLarge') }
          : calls.convert(fs.readFileSync(file), utf8);
        const label = `${relative} (${utf8 ? 'UTF-8' : 'code page 932'})`;
        if (native.failures.has(relative) && outcome.output !== undefined) {
          // A failure the core cannot meet alone: the output's name taken by an earlier record.
          assert.match(native.failures.get(relative), /^ﾌｧｲﾙ \.\/SGF\/.* を作成できません\.$/, label);
          assert.equal(native.failures.get(relative), calls.failure('cannotCreate', `./SGF/${name.slice(0, -3)}sgf`), label);
        } else if (native.failures.has(relative)) {
          assert.equal(outcome.message, native.failures.get(relative), label);
        } else {
          assert.equal(outcome.message, undefined, label);
          assert.ok(native.outputs.has(outputPath), `${label}: the runner wrote no ${outputPath}`);
          assert.ok(Buffer.from(outcome.output).equals(native.outputs.get(outputPath)), `${label}: the outputs differ`);
        }
        ++compared;
      }
    }
  } finally {
    fs.rmSync(tree.root, { recursive: true, force: true });
  }
  assert.ok(compared >= 36, `only ${compared} records compared`);
  console.log(`${compared} conversions compared with the runner's, byte for byte`);
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
