'use strict';
// A look at a converted game: the SGF file the page made, read back, its moves replayed with
// captures, and the position after the last move drawn as a small SVG board (stones as circles of
// the class black or white, the last move marked), with the players, date and result.

// The game in an SGF file of ours: its root's properties and its moves in order ({ colour: 'B' or
// 'W', point: [column, row] or null for a pass or a point off the board }).
function ugf2sgfGameOf(bytes) {
  const utf8 = new TextDecoder().decode(bytes.subarray(0, 32)).includes('CA[UTF-8]');
  const text = new TextDecoder(utf8 ? 'utf-8' : 'shift_jis').decode(bytes);
  const properties = {};
  const moves = [];
  let size = 19;
  let nodes = 0;
  let name = '';
  for (let at = 0; at < text.length; ++at) {
    const character = text[at];
    if (character === ';') {
      ++nodes;
    } else if (character >= 'A' && character <= 'Z') {
      name = /[A-Z]$/.test(name) && text[at - 1] === name.at(-1) ? name + character : character;
    } else if (character === '[') {
      let value = '';
      for (++at; at < text.length && text[at] !== ']'; ++at) {
        value += text[at] === '\\' ? text[++at] ?? '' : text[at];
      }
      if (nodes === 1) {
        properties[name] ??= value;
        if (name === 'SZ') {
          size = Number.parseInt(value, 10) || 19;
        }
      } else if (name === 'B' || name === 'W') {
        const column = value.charCodeAt(0) - 97;
        const row = value.charCodeAt(1) - 97;
        const onBoard = value.length === 2 && column >= 0 && column < size && row >= 0 && row < size;
        moves.push({ colour: name, point: onBoard ? [column, row] : null });
      }
    }
  }
  return { properties, moves, size };
}

// The position after every move: a move's stone is placed (over any stone there), the other
// colour's groups left without a liberty are taken, then its own group if it has none.
function ugf2sgfReplay({ moves, size }) {
  const board = Array.from({ length: size }, () => Array(size).fill(null));
  const captured = { B: 0, W: 0 };
  const neighbours = ([x, y]) => [[x - 1, y], [x + 1, y], [x, y - 1], [x, y + 1]]
    .filter(([a, b]) => a >= 0 && a < size && b >= 0 && b < size);
  const groupWithoutLiberty = (start) => {
    const colour = board[start[1]][start[0]];
    const group = [start];
    const seen = new Set([start.join()]);
    for (let n = 0; n < group.length; ++n) {
      for (const point of neighbours(group[n])) {
        const there = board[point[1]][point[0]];
        if (there === null) {
          return [];
        }
        if (there === colour && !seen.has(point.join())) {
          seen.add(point.join());
          group.push(point);
        }
      }
    }
    return group;
  };
  const take = (group, by) => {
    for (const [x, y] of group) {
      board[y][x] = null;
    }
    captured[by] += group.length;
  };
  let last = null;
  for (const { colour, point } of moves) {
    last = point;
    if (point === null) {
      continue;
    }
    const other = colour === 'B' ? 'W' : 'B';
    board[point[1]][point[0]] = colour;
    for (const next of neighbours(point)) {
      if (board[next[1]][next[0]] === other) {
        take(groupWithoutLiberty(next), colour);
      }
    }
    take(groupWithoutLiberty(point), other);
  }
  return { board, captured, last };
}

// The board as an SVG picture, described for a screen reader by label.
function ugf2sgfBoardPicture({ board, last }, label) {
  const size = board.length;
  const svg = 'http://www.w3.org/2000/svg';
  const element = (name, attributes) => {
    const made = document.createElementNS(svg, name);
    for (const [key, value] of Object.entries(attributes)) {
      made.setAttribute(key, String(value));
    }
    return made;
  };
  const picture = element('svg', { viewBox: `-1 -1 ${size + 1} ${size + 1}`, class: 'board', role: 'img', 'aria-label': label });
  picture.append(element('rect', { x: -1, y: -1, width: size + 1, height: size + 1, class: 'wood' }));
  const lines = [];
  for (let n = 0; n < size; ++n) {
    lines.push(`M0 ${n}H${size - 1}M${n} 0V${size - 1}`);
  }
  picture.append(element('path', { d: lines.join(''), class: 'lines' }));
  if (size === 19) {
    for (const x of [3, 9, 15]) {
      for (const y of [3, 9, 15]) {
        picture.append(element('circle', { cx: x, cy: y, r: 0.12, class: 'star' }));
      }
    }
  }
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      if (board[y][x] !== null) {
        picture.append(element('circle', { cx: x, cy: y, r: 0.47, class: board[y][x] === 'B' ? 'black' : 'white' }));
      }
    }
  }
  if (last !== null && board[last[1]][last[0]] !== null) {
    picture.append(element('circle', { cx: last[0], cy: last[1], r: 0.22, class: `last-move on-${board[last[1]][last[0]] === 'B' ? 'black' : 'white'}` }));
  }
  return picture;
}

if (typeof module !== 'undefined') {
  module.exports = { ugf2sgfGameOf, ugf2sgfReplay };
}
