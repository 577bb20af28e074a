#!/usr/bin/env node
// Reads one SGF file with the Sabaki project's parser, the text decoded as code page 932, and
// prints the main line: one line per property value, "NODE<TAB>IDENTIFIER<TAB>VALUE", the root
// node being node 0. A second game tree or a variation is an error: we write neither.
'use strict'

const fs = require('fs')
const sgf = require('@sabaki/sgf')

function main(file) {
  // parseBuffer throws on any token that is not SGF.
  const trees = sgf.parseBuffer(fs.readFileSync(file), {encoding: 'cp932'})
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

if (process.argv.length !== 3) {
  process.stderr.write('usage: sabaki_read.js FILE.sgf\n')
  process.exit(2)
}
try {
  main(process.argv[2])
} catch (error) {
  process.stderr.write(`${error.message}\n`)
  process.exit(1)
}
