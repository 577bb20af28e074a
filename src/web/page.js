'use strict';
// The page: takes the records the user picks or drops, has the worker convert them, lists each
// record's outcome and offers the outputs, one by one and as one zip laid out as the runner's -r
// lays them out (SGF/NAME.sgf beside each record). Nothing is sent anywhere.
(() => {
  const texts = {
    en: {
      title: 'UGF → SGF',
      intro: 'Converts Go game records in the UGF format into SGF files, here in your browser: the records never leave your computer.',
      pickHeading: 'Records',
      pickRecords: 'Choose records…',
      pickFolder: 'Choose a folder…',
      dropHint: 'Or drop records or folders here. In a folder every .ugf record is taken, in all folders below it too.',
      utf8: 'Write the SGF files in UTF-8',
      utf8Detail: 'What today\'s SGF readers read (FF[4]CA[UTF-8]). Unchecked, the files keep the records\' own code page 932 (Shift-JIS) bytes.',
      resultsHeading: 'Results',
      download: 'Download all as a zip',
      idle: 'No records chosen yet.',
      noRecords: 'No .ugf records in what was chosen.',
      working: (done, all) => `Converting: ${done} of ${all} done.`,
      reading: (done, all) => `Reading the dropped records: ${done} of ${all} read.`,
      summary: (converted, failed, passedOver) =>
        `Done: ${converted} converted, ${failed} failed, ${passedOver} passed over.`,
      converted: 'converted',
      passedOver: (limit) => `passed over: its name is too long (${limit} bytes or more in UTF-8, about ${Math.floor(limit / 3)} Japanese characters)`,
      tooLarge: (limit) => `the record is too large: the largest taken is ${limit / 1048576} MiB`,
      convertedCount: (count) => `${count} converted`,
      showGame: 'Show the game',
      gameCaption: ({ black, white, date, result, moves, takenByBlack, takenByWhite }) =>
        `Black: ${black || '?'}, White: ${white || '?'}${date ? `, ${date}` : ''}${result ? `, result ${result}` : ''}. ` +
        `After ${moves} moves; black took ${takenByBlack} stones, white took ${takenByWhite}.`,
      boardLabel: (moves) => `The board after the last of ${moves} moves, the last one marked`,
      noGame: 'no game was found in it: it holds neither [Header] nor [Data], so its SGF file has no moves',
      reconverting: 'Converting the same records again in the other encoding.',
      pageTitle: 'UGF to SGF converter',
      dropped: 'Dropped records',
      notInZip: 'not in the zip: a folder\'s or the record\'s name would reach outside the zip\'s folder when unpacked',
      unreadable: (reason) => `could not be read: ${reason}`,
      unreadableFolderFromDisk: 'from a page opened from disk the browser lets no dropped folder be read: choose it with "Choose a folder…"',
      refused: 'One batch at a time: this choice was not taken, as the batch before it is still being read or converted.',
      stopped: (reason) => `The conversion stopped (${reason}); the records after the last row were not converted. The page is ready for another choice, of fewer or smaller records.`,
    },
    ja: {
      title: 'UGF → SGF',
      intro: 'UGF 形式の棋譜を SGF ファイルに変換します。変換はこのブラウザーの中で行われ、棋譜がこのコンピューターの外に送られることはありません。',
      pickHeading: '棋譜',
      pickRecords: '棋譜を選ぶ…',
      pickFolder: 'フォルダーを選ぶ…',
      dropHint: '棋譜やフォルダーをここにドロップすることもできます。フォルダーでは、その下のフォルダーも含めてすべての .ugf 棋譜を変換します。',
      utf8: 'SGF ファイルを UTF-8 で書く',
      utf8Detail: '現在の SGF リーダーが読む形式です (FF[4]CA[UTF-8])。外すと、棋譜と同じコードページ 932 (Shift-JIS) のバイトのまま書きます。',
      resultsHeading: '結果',
      download: 'すべてを zip でダウンロード',
      idle: 'まだ棋譜が選ばれていません。',
      noRecords: '選ばれたものに .ugf の棋譜がありません。',
      working: (done, all) => `変換中: ${all} 件中 ${done} 件完了。`,
      reading: (done, all) => `ドロップした棋譜を読み込み中: ${all} 件中 ${done} 件。`,
      summary: (converted, failed, passedOver) =>
        `完了: 変換 ${converted} 件、失敗 ${failed} 件、対象外 ${passedOver} 件。`,
      converted: '変換しました',
      passedOver: (limit) => `対象外: 名前が長すぎます (UTF-8 で ${limit} バイト以上、日本語でおよそ ${Math.floor(limit / 3)} 文字以上)`,
      tooLarge: (limit) => `棋譜が大きすぎます: 扱えるのは ${limit / 1048576} MiB までです`,
      convertedCount: (count) => `変換 ${count} 件`,
      showGame: '対局を見る',
      gameCaption: ({ black, white, date, result, moves, takenByBlack, takenByWhite }) =>
        `黒: ${black || '?'}、白: ${white || '?'}${date ? `、${date}` : ''}${result ? `、結果 ${result}` : ''}。` +
        `${moves} 手まで。アゲハマ 黒 ${takenByBlack}、白 ${takenByWhite}。`,
      boardLabel: (moves) => `${moves} 手目までの盤面 (最後の手に印)`,
      noGame: '対局が見つかりませんでした: [Header] も [Data] もないため、SGF ファイルに着手はありません',
      reconverting: '同じ棋譜をもう一方の文字コードで変換し直しています。',
      pageTitle: 'UGF → SGF 変換',
      dropped: 'ドロップした棋譜',
      notInZip: 'zip には入れません: フォルダーか棋譜の名前が、展開したときに zip のフォルダーの外を指します',
      unreadable: (reason) => `読めませんでした: ${reason}`,
      unreadableFolderFromDisk: 'ディスクから開いたページでは、ブラウザーはドロップしたフォルダーを読ませません。「フォルダーを選ぶ…」で選んでください',
      refused: '一度に変換できるのは一回分だけです。前の分をまだ読んでいるか変換しているため、この選択は受け付けませんでした。',
      stopped: (reason) => `変換が止まりました (${reason})。最後の行より後の棋譜は変換されていません。棋譜を減らすか小さいものにして、もう一度選べます。`,
    },
  };
  const language = (navigator.languages?.[0] ?? navigator.language ?? 'en').toLowerCase().startsWith('ja') ? 'ja' : 'en';
  const text = texts[language];
  document.documentElement.lang = language;
  document.title = text.pageTitle;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = text[element.dataset.text];
  }

  const recordsInput = document.getElementById('records');
  const folderInput = document.getElementById('folder');
  const utf8Box = document.getElementById('utf8');
  const dropArea = document.getElementById('drop-area');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  const notice = document.getElementById('notice');
  const downloadButton = document.getElementById('download');
  // Rows of the records that were not converted, in the runner's order, and the converted ones
  // folded into a count that opens into their list.
  const results = document.getElementById('results');
  const convertedRows = document.getElementById('converted');
  const convertedCount = document.getElementById('converted-count');
  const convertedList = document.getElementById('converted-list');
  status.textContent = text.idle;
  // Each picker is read once, by its input; its label is what a pointer clicks.
  for (const input of [recordsInput, folderInput]) {
    const label = document.querySelector(`label[for=${input.id}]`);
    input.setAttribute('aria-label', label.textContent);
    label.setAttribute('aria-hidden', 'true');
  }

  const { nameLimit, isRecordName, isEntered, describe, compareRecords, recordOf, zipNameOf } = ugf2sgfRecordRules;

  // The records among the chosen files, in the runner's order, and the ones passed over for their
  // name's length. Thousands of records are taken taskTime ms' worth in each task.
  async function recordsAmong(chosen) {
    const seen = new Set();
    const records = [];
    const passedOver = [];
    for (let at = 0; at < chosen.length; await nextTask()) {
      const started = performance.now();
      for (; at < chosen.length && performance.now() - started < taskTime; ++at) {
        const record = recordOf(chosen[at], seen);
        if (record !== null) {
          (record.passedOver ? passedOver : records).push(record);
        }
      }
    }
    records.sort(compareRecords);
    passedOver.sort(compareRecords);
    return { records, passedOver };
  }

  let zipUrl = null;
  let zipName = 'ugf2sgf-sgf.zip';
  const outputUrls = [];
  // Each output link's SGF file (its bytes, or a Blob for a large one), made a URL only when the
  // link is about to be used: a URL for each of thousands of rows would cost more than the batch.
  const outputOf = new WeakMap();
  const makeUsable = (event) => {
    const link = event.target.closest?.('a');
    const output = link && outputOf.get(link);
    if (output !== undefined) {
      outputOf.delete(link);
      const url = URL.createObjectURL(output instanceof Blob ? output : new Blob([output], { type: 'application/x-go-sgf' }));
      outputUrls.push(url);
      link.href = url;
    }
  };
  for (const type of ['pointerdown', 'focusin', 'click']) {
    convertedList.addEventListener(type, makeUsable, true);
    results.addEventListener(type, makeUsable, true);
  }

  // Each converted row's button shows its game under it, drawn from the SGF file the page made,
  // and hides it again.
  const gameOutputOf = new WeakMap();
  async function toggleGame(button) {
    const item = button.closest('li');
    const shown = item.querySelector('.game');
    if (shown !== null) {
      shown.remove();
      button.setAttribute('aria-expanded', 'false');
      return;
    }
    const output = gameOutputOf.get(button);
    const bytes = output instanceof Blob ? new Uint8Array(await output.arrayBuffer()) : output;
    const game = ugf2sgfGameOf(bytes);
    const position = ugf2sgfReplay(game);
    const figure = document.createElement('figure');
    figure.className = 'game';
    figure.id = `game-${Math.random().toString(36).slice(2)}`;
    const caption = document.createElement('figcaption');
    caption.textContent = text.gameCaption({
      black: game.properties.PB, white: game.properties.PW, date: game.properties.DT, result: game.properties.RE,
      moves: game.moves.length, takenByBlack: position.captured.B, takenByWhite: position.captured.W,
    });
    figure.append(ugf2sgfBoardPicture(position, text.boardLabel(game.moves.length)), caption);
    item.append(figure);
    button.setAttribute('aria-controls', figure.id);
    button.setAttribute('aria-expanded', 'true');
  }
  for (const list of [results, convertedList]) {
    list.addEventListener('click', (event) => {
      const button = event.target.closest?.('button.show-game');
      if (button !== null && button !== undefined) {
        toggleGame(button);
      }
    });
  }
  // One batch at a time: from the moment a choice is taken until its zip is ready, every other
  // choice is refused. Each batch has its number, and the worker's messages of any other batch
  // are dropped.
  let busy = false;
  let batch = 0;
  let current = null;

  let worker = null;
  function startWorker() {
    worker = new Worker(URL.createObjectURL(new Blob([ugf2sgfWorkerSource], { type: 'text/javascript' })));
    worker.onmessage = (event) => {
      if (current !== null && event.data.batch === current.batch) {
        current.take(event.data);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      stopped(event.message || 'error');
    };
    worker.onmessageerror = () => stopped('messageerror');
  }
  // The worker died or gave up on the batch (out of memory, say): the batch ends where it is, and
  // a new worker takes the next one.
  function stopped(reason) {
    worker.terminate();
    startWorker();
    if (current !== null) {
      current = null;
      notice.textContent = text.stopped(reason);
      setBusy(false);
    }
  }
  startWorker();

  // Hosted, the site is installable by its manifest and kept by its service worker for use
  // offline. From file:// there is neither: the browser may read no manifest from there.
  if (location.protocol !== 'file:') {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.append(manifest);
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js').catch((failure) => console.warn(`ugf2sgf: no offline copy: ${failure}`));
    }
  }

  function row(path, outcome, message) {
    const item = document.createElement('li');
    item.dataset.outcome = outcome;
    // Names are isolated from the text around them: one written right to left, or holding a
    // direction override, stays inside its own span.
    const pathText = document.createElement('bdi');
    pathText.className = 'path';
    pathText.textContent = path;
    const outcomeText = document.createElement('bdi');
    outcomeText.className = 'outcome';
    outcomeText.textContent = message;
    item.append(pathText, ': ', outcomeText);
    return item;
  }

  // Work that would hold the page's thread long is cut into tasks of about this many ms, each
  // followed by whatever else waits: input, drawing, the worker's messages.
  const taskTime = 10;
  const nextTask = () => new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = resolve;
    channel.port2.postMessage(null);
  });

  // A converted record's row: its link names its output, its button shows its game.
  function convertedRow(record, outcome) {
    const item = row(record.path, 'converted', text.converted);
    const link = document.createElement('a');
    link.href = '#';
    outputOf.set(link, outcome.output);
    link.download = outcome.outputPath.split('/').pop();
    link.textContent = link.download;
    link.title = outcome.outputPath;
    item.append(link);
    const show = document.createElement('button');
    show.type = 'button';
    show.className = 'show-game';
    show.textContent = text.showGame;
    show.setAttribute('aria-expanded', 'false');
    gameOutputOf.set(show, outcome.output);
    item.append(' ', show);
    const notes = [...(outcome.noGame ? [text.noGame] : []), ...(record.inZip ? [] : [text.notInZip])];
    for (const words of notes) {
      const note = document.createElement('span');
      note.className = 'note';
      note.textContent = words;
      item.append(' ', note);
    }
    return item;
  }

  // The converted records whose rows are not made yet: their rows are made once their list is
  // opened, taskTime ms' worth in each task, as thousands of rows that may never be opened would
  // cost the page's thread a good part of the batch.
  let folded = [];
  let unfolding = false;
  async function unfold() {
    if (unfolding) {
      return;
    }
    unfolding = true;
    while (folded.length > 0 && convertedRows.open) {
      const started = performance.now();
      const rows = document.createDocumentFragment();
      let made = 0;
      while (made < folded.length && (made === 0 || performance.now() - started < taskTime)) {
        const { record, outcome } = folded[made++];
        rows.append(convertedRow(record, outcome));
      }
      folded.splice(0, made);
      convertedList.append(rows);
      await nextTask();
    }
    unfolding = false;
  }
  convertedRows.addEventListener('toggle', unfold);

  function clearResults() {
    for (const url of outputUrls.splice(0)) {
      URL.revokeObjectURL(url);
    }
    if (zipUrl !== null) {
      URL.revokeObjectURL(zipUrl);
      zipUrl = null;
    }
    results.replaceChildren();
    convertedList.replaceChildren();
    folded = [];
    convertedRows.hidden = true;
    convertedRows.open = false;
    downloadButton.disabled = true;
    progress.value = 0;
  }

  function setBusy(now) {
    busy = now;
    recordsInput.disabled = now;
    folderInput.disabled = now;
    utf8Box.disabled = now;
    dropArea.setAttribute('aria-disabled', String(now));
    document.body.setAttribute('aria-busy', String(now));
  }

  // Takes a choice: the page is busy from before its files are read, and a choice made while it is
  // busy is refused. readChosen gives { chosen, unreadable: [{ parts, reason }] }, or for a drop
  // whose files the worker makes { folders, found, loose, unreadable } (see readDropped).
  // The last choice, whose records are converted again when the encoding is switched.
  let lastChoice = null;
  async function take(readChosen, why = '') {
    if (busy) {
      notice.textContent = text.refused;
      return;
    }
    setBusy(true);
    notice.textContent = why;
    clearResults();
    status.textContent = '';
    try {
      lastChoice = await readChosen();
      if (lastChoice.folders !== undefined) {
        readInWorker(lastChoice);
        return;
      }
      const { chosen, unreadable } = lastChoice;
      const { records, passedOver } = await recordsAmong(chosen);
      const ofBatch = convert({ records, passedOver, unreadable, zipName: zipNameOf(chosen) });
      if (ofBatch !== null) {
        worker.postMessage({ batch: ofBatch, type: 'start', utf8: utf8Box.checked });
        handOver(ofBatch, records);
      }
    } catch (failure) {
      notice.textContent = text.unreadable(describe(failure));
      setBusy(false);
    }
  }

  // A drop whose folders the browser gives as handles as well: the page has listed them, cheaply,
  // and the worker tells at once which records it takes ({ type: 'listed' }), then makes their
  // files from the handles, which costs the page's thread nothing, converting each group as it is
  // made. A record whose file the handles do not give (Chromium takes no name holding a
  // backslash through them) has its file made here and handed over.
  function readInWorker({ folders, found, loose, unreadable }) {
    const ofBatch = ++batch;
    const makeUnlisted = (message) => {
      if (message.type === 'unlisted') {
        makeOnPage(ofBatch, found, message.indices);
      }
    };
    current = {
      batch: ofBatch,
      take(message) {
        if (message.type === 'listed') {
          convert({ ...message, unreadable }, ofBatch, makeUnlisted);
        } else if (message.type === 'stopped') {
          stopped(message.reason);
        }
      },
    };
    worker.postMessage({ batch: ofBatch, type: 'drop', folders, found: found.map(({ top, parts }) => ({ top, parts })), loose, utf8: utf8Box.checked });
  }
  // The files of the listed records at these indices, made here 16 at a time, each { index, file }
  // or { index, reason }, handed to the worker together.
  async function makeOnPage(ofBatch, found, indices) {
    const made = [];
    for (let at = 0; at < indices.length; at += 16) {
      made.push(...await Promise.all(indices.slice(at, at + 16).map((index) => new Promise((resolve) => found[index].entry.file(
        (file) => resolve({ index, file }), (failure) => resolve({ index, reason: describe(failure) }))))));
    }
    if (current?.batch === ofBatch) {
      worker.postMessage({ batch: ofBatch, type: 'made', made });
    }
  }

  // Shows the batch's records that are not converted and takes the outcomes of those that are, as
  // the worker posts them: { records, passedOver } ({ path, inZip } each, in the runner's order),
  // unreadable ({ parts, reason }) and the zip's name; the worker's other messages go to takeOther.
  // Gives the batch's number, or null when there is nothing to convert.
  function convert({ records, passedOver, unreadable, zipName: named }, ofBatch = ++batch, takeOther = () => {}) {
    zipName = named;
    for (const { parts, reason } of unreadable) {
      results.append(row(parts.join('/'), 'unreadable', text.unreadable(reason)));
    }
    for (const record of passedOver) {
      results.append(row(record.path, 'passed-over', text.passedOver(nameLimit)));
    }
    if (records.length === 0) {
      status.textContent = passedOver.length + unreadable.length === 0 ? text.noRecords
        : text.summary(0, unreadable.length, passedOver.length);
      current = null;
      setBusy(false);
      return null;
    }
    progress.max = records.length;
    progress.value = 0;
    status.textContent = text.working(0, records.length);
    let converted = 0;
    let failed = 0;
    let zipped = 0;
    let announced = performance.now();
    current = {
      batch: ofBatch,
      take(message) {
        if (message.type === 'outcomes') {
          for (const outcome of message.outcomes) {
            const record = records[outcome.index];
            if (outcome.output !== undefined) {
              ++converted;
              zipped += record.inZip ? 1 : 0;
              // A record that held no game is listed with the failures, where it is seen.
              if (outcome.noGame) {
                results.append(convertedRow(record, outcome));
              } else {
                folded.push({ record, outcome });
              }
            } else if (outcome.unreadable !== undefined) {
              // A dropped record whose file the worker could not make.
              ++failed;
              results.append(row(record.path, 'unreadable', text.unreadable(outcome.unreadable)));
            } else {
              ++failed;
              const item = row(record.path, 'failed', outcome.message);
              if (outcome.tooLarge) {
                const note = document.createElement('span');
                note.className = 'note';
                note.textContent = text.tooLarge(outcome.tooLarge);
                item.append(' ', note);
              }
              results.append(item);
            }
          }
          unfold();
          convertedRows.hidden = converted === 0;
          convertedCount.textContent = text.convertedCount(converted);
          progress.value = converted + failed;
          // Announced now and then, not for every group of a large selection.
          if (performance.now() - announced >= 1000) {
            announced = performance.now();
            status.textContent = text.working(converted + failed, records.length);
          }
        } else if (message.type === 'zip') {
          zipUrl = URL.createObjectURL(message.zip);
          downloadButton.disabled = zipped === 0;
          status.textContent = text.summary(converted, failed + unreadable.length, passedOver.length);
          current = null;
          setBusy(false);
        } else if (message.type === 'stopped') {
          stopped(message.reason);
        } else {
          takeOther(message);
        }
      },
    };
    return ofBatch;
  }

  // The records go to the worker a group at a time, each group in a task of its own that holds
  // the page's thread about taskTime ms. A picked file's size and date are asked of the browser,
  // one call each that may take milliseconds under load, the first time it is read or handed
  // over: the group's sizes are read one by one until its time is up, and the group, whose files
  // then carry their sizes, is handed over; the time left is shared with the handing over, at
  // what a record cost to hand over in the group before (a dropped file's size costs nothing).
  async function handOver(ofBatch, records) {
    let handOverTime = 0.1;
    for (let at = 0; at < records.length && current?.batch === ofBatch;) {
      const started = performance.now();
      let end = at;
      while (end < records.length && (end === at || performance.now() - started + (end - at) * handOverTime < taskTime)) {
        void records[end++].file.size;
      }
      const handing = performance.now();
      worker.postMessage({
        batch: ofBatch,
        type: 'records',
        records: records.slice(at, end).map(({ folder, name, file, inZip }) => ({ folder, name, file, inZip })),
        last: end === records.length,
      });
      handOverTime = (performance.now() - handing) / (end - at);
      at = end;
      await nextTask();
    }
  }

  utf8Box.addEventListener('change', () => {
    if (lastChoice !== null) {
      const choice = lastChoice;
      take(async () => choice, text.reconverting);
    }
  });

  downloadButton.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = zipUrl;
    link.download = zipName;
    link.click();
  });

  recordsInput.addEventListener('change', () => {
    const files = [...recordsInput.files];
    recordsInput.value = '';
    take(async () => ({ chosen: files.map((file) => ({ parts: [file.name], file })), unreadable: [] }));
  });
  // Chromium gives a file's path below the chosen folder with each backslash of a name turned into
  // "/": the file's own name is taken whole from the file, and only its folders from the path.
  const partsOfPicked = (file) => {
    const relative = file.webkitRelativePath;
    return relative.length > file.name.length
      ? [...relative.slice(0, relative.length - file.name.length - 1).split('/'), file.name] : [file.name];
  };
  folderInput.addEventListener('change', () => {
    const files = [...folderInput.files];
    folderInput.value = '';
    take(async () => ({ chosen: files.map((file) => ({ parts: partsOfPicked(file), file })), unreadable: [] }));
  });

  // Dropped files and folders. A folder is listed to its last record first, its records then
  // read with the progress counting them; a file or folder that cannot be read is listed with the
  // browser's reason.
  const readEntries = (reader) => new Promise((resolve, reject) => reader.readEntries(resolve, reject));
  async function listFolder(entry, parts, found, unreadable, top) {
    const reader = entry.createReader();
    try {
      for (let read = await readEntries(reader); read.length > 0; read = await readEntries(reader)) {
        for (const child of read.filter((child) => !child.isDirectory && isRecordName(child.name))) {
          found.push({ entry: child, parts: [...parts, child.name], top });
        }
        for (const child of read.filter((child) => child.isDirectory && isEntered(child.name))) {
          await listFolder(child, [...parts, child.name], found, unreadable, top);
        }
      }
    } catch (failure) {
      // Chromium reads no dropped folder into a page opened from file:// (an EncodingError).
      const hint = location.protocol === 'file:' ? `; ${text.unreadableFolderFromDisk}` : '';
      unreadable.push({ parts, reason: describe(failure) + hint });
    }
  }
  // The browser makes each listed record's file in the task that takes its answer, a call that
  // may take tens of milliseconds under load, and the answers to a group asked for together come
  // in one task: each group is as large as the last one's time between its first and last answer
  // lets fit in about taskTime ms, and at most 16, as that time jumps with the machine's load.
  async function readListed(found, chosen, unreadable) {
    progress.max = found.length;
    let announced = performance.now();
    for (let at = 0, size = 2; at < found.length;) {
      const group = found.slice(at, at + size);
      const answered = [];
      const files = await Promise.allSettled(group.map(({ entry }) => new Promise((resolve, reject) => entry.file(
        (file) => { answered.push(performance.now()); resolve(file); },
        (failure) => { answered.push(performance.now()); reject(failure); }))));
      group.forEach(({ parts }, n) => {
        if (files[n].status === 'fulfilled') {
          chosen.push({ parts, file: files[n].value });
        } else {
          unreadable.push({ parts, reason: describe(files[n].reason) });
        }
      });
      at += group.length;
      progress.value = at;
      if (performance.now() - announced >= 1000) {
        announced = performance.now();
        status.textContent = text.reading(at, found.length);
      }
      const perFile = group.length > 1 ? (answered.at(-1) - answered[0]) / (group.length - 1) : 0;
      size = Math.max(2, Math.min(16, Math.floor(taskTime / Math.max(perFile, 0.1))));
    }
  }
  // The drop's items, taken while the event lasts: a dropped file is read as the file given with
  // the drop, which works from file:// too; a folder is listed through its entry. Where the browser
  // gives each dropped folder's handle too, the worker makes the listed records' files from the
  // handles ({ folders: the handles, found: the records the page listed, each { entry, parts, top:
  // its folder's index }, loose: the dropped files, unreadable }); elsewhere the page makes them.
  async function readDropped(handles, items) {
    const given = handles === null ? [] : await Promise.all(handles);
    const folderHandles = items.flatMap(({ entry }, n) => (entry?.isDirectory ? [given[n] ?? null] : []));
    const chosen = [];
    const unreadable = [];
    const found = [];
    let top = 0;
    for (const { entry, file } of items) {
      if (entry?.isDirectory) {
        await listFolder(entry, [entry.name], found, unreadable, top++);
      } else if (file !== null) {
        chosen.push({ parts: [file.name], file });
      }
    }
    if (folderHandles.length > 0 && folderHandles.every((handle) => handle?.kind === 'directory')) {
      return { folders: folderHandles, found, loose: chosen, unreadable };
    }
    await readListed(found, chosen, unreadable);
    return { chosen, unreadable };
  }
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    if (!busy) {
      dropArea.classList.add('dragging');
    }
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) {
      dropArea.classList.remove('dragging');
    }
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    dropArea.classList.remove('dragging');
    const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
    // The handles, where the browser gives them; from file:// it reads no dropped folder either way.
    const handles = location.protocol !== 'file:' && typeof DataTransferItem.prototype.getAsFileSystemHandle === 'function'
      ? items.map((item) => item.getAsFileSystemHandle().catch(() => null)) : null;
    const dropped = items.map((item) => ({ entry: item.webkitGetAsEntry?.() ?? null, file: item.getAsFile() }));
    take(() => readDropped(handles, dropped));
  });
})();
