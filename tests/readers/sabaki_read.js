#!/usr/bin/env node
// Reads one SGF file with the Sabaki project's parser and prints the main line: one line per
// property value, "NODE<TAB>IDENTIFIER<TAB>VALUE", the root node being node 0. A second game tree
// or a variation is an error: we write neither. The text is decoded as code page 932, or, with
// --detect-encoding, opened as the application opens a file: parseFile with no encoding given,
// which guesses one from the first bytes and then follows the CA property.
'use strict'

const fs = require('fs')
const sgf = require('@sabaki/sgf')

function main(file, detectEncoding) {
  // The parser throws on any token that is not SGF.
  const trees = detectEncoding
    ? sgf.parseFile(file)
    : sgf.parseBuffer(fs.readFileSync(file), {encoding: 'cp932'})
  if (trees.length !== 1) {
    throw new Error(`${trees.length} game trees, not one`)
  }
  const lines = []
  let node = trees[0]
  for (let index = 0; node != null; index++) {
    if (node.children.length > 1) {
      throw new Error(`node ${index} has ${node.children.length} variations`)
    }
    for (const [identifier, values] of Object.entries(node.data)) {
      for (const value of values) {
        lines.push(`${index}\t${identifier}\t${value}`)
      }
    }
    node = node.children[0]
  }
  process.stdout.write(lines.join('\n') + '\n')
}

const args = process.argv.slice(2)
const detectEncoding = args[0] === '--detect-encoding'
if (args.length !== (detectEncoding ? 2 : 1)) {
  process.stderr.write('usage: sabaki_read.js [--detect-encoding] FILE.sgf\n')
  process.exit(2)
}
try {
  main(args[args.length - 1], detectEncoding)
} catch (error) {
  process.stderr.write(`${error.message}\n`)
  process.exit(1)
}
