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
      summary: (converted, failed, passedOver) =>
        `Done: ${converted} converted, ${failed} failed, ${passedOver} passed over.`,
      converted: 'converted',
      passedOver: (limit) => `passed over: its name is ${limit} bytes or longer`,
      sgfLink: 'SGF',
      dropped: 'Dropped records',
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
      summary: (converted, failed, passedOver) =>
        `完了: 変換 ${converted} 件、失敗 ${failed} 件、対象外 ${passedOver} 件。`,
      converted: '変換しました',
      passedOver: (limit) => `対象外: 名前が ${limit} バイト以上です`,
      sgfLink: 'SGF',
      dropped: 'ドロップした棋譜',
    },
  };
  const language = (navigator.languages?.[0] ?? navigator.language ?? 'en').toLowerCase().startsWith('ja') ? 'ja' : 'en';
  const text = texts[language];
  document.documentElement.lang = language;
  for (const element of document.querySelectorAll('[data-text]')) {
    element.textContent = text[element.dataset.text];
  }

  const recordsInput = document.getElementById('records');
  const folderInput = document.getElementById('folder');
  const utf8Box = document.getElementById('utf8');
  const dropArea = document.getElementById('drop-area');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  const downloadButton = document.getElementById('download');
  const results = document.getElementById('results');
  status.textContent = text.idle;

  // A record name of this many UTF-8 bytes or more is passed over, as by the runner.
  const nameLimit = 200;
  const encoder = new TextEncoder();
  const byteLength = (name) => encoder.encode(name).length;
  const isRecordName = (name) => !name.startsWith('.') && /\.[uU][gG][fF]$/.test(name);
  // Below the chosen folder, hidden folders and output folders are not entered.
  const isEntered = (folder) => !folder.startsWith('.') && folder !== 'SGF';

  const compareBytes = (a, b) => {
    const x = encoder.encode(a);
    const y = encoder.encode(b);
    for (let n = 0; n < Math.min(x.length, y.length); ++n) {
      if (x[n] !== y[n]) {
        return x[n] - y[n];
      }
    }
    return x.length - y.length;
  };
  // The runner's order: a folder's records in the byte order of their names, then its folders in
  // the same order, each taken whole.
  const compareRecords = (a, b) => {
    const x = a.path.split('/');
    const y = b.path.split('/');
    for (let n = 0; ; ++n) {
      const xIsName = n === x.length - 1;
      const yIsName = n === y.length - 1;
      if (xIsName !== yIsName) {
        return xIsName ? -1 : 1;
      }
      const order = compareBytes(x[n], y[n]);
      if (order !== 0 || xIsName) {
        return order;
      }
    }
  };

  // The records among the chosen files ({ path, file }; a path's first folder is the one chosen),
  // in the runner's order, and the ones passed over for their name's length.
  function recordsAmong(chosen) {
    const seen = new Set();
    const records = [];
    const passedOver = [];
    for (const { path, file } of chosen) {
      const parts = path.split('/');
      const name = parts.pop();
      if (seen.has(path) || !isRecordName(name) || !parts.slice(1).every(isEntered)) {
        continue;
      }
      seen.add(path);
      (byteLength(name) >= nameLimit ? passedOver : records).push({ path, folder: parts.join('/'), name, file });
    }
    records.sort(compareRecords);
    passedOver.sort(compareRecords);
    return { records, passedOver };
  }

  const worker = new Worker(URL.createObjectURL(new Blob([ugf2sgfWorkerSource], { type: 'text/javascript' })));
  let zipUrl = null;
  const outputUrls = [];

  function row(path, outcome, message) {
    const item = document.createElement('li');
    item.dataset.outcome = outcome;
    const pathText = document.createElement('span');
    pathText.className = 'path';
    pathText.textContent = path;
    const outcomeText = document.createElement('span');
    outcomeText.className = 'outcome';
    outcomeText.textContent = message;
    item.append(pathText, ': ', outcomeText);
    return item;
  }

  function clearResults() {
    for (const url of outputUrls.splice(0)) {
      URL.revokeObjectURL(url);
    }
    if (zipUrl !== null) {
      URL.revokeObjectURL(zipUrl);
      zipUrl = null;
    }
    results.replaceChildren();
    downloadButton.disabled = true;
  }

  function setBusy(busy) {
    recordsInput.disabled = busy;
    folderInput.disabled = busy;
    utf8Box.disabled = busy;
    document.body.setAttribute('aria-busy', String(busy));
  }

  function convert(chosen) {
    clearResults();
    const { records, passedOver } = recordsAmong(chosen);
    for (const record of passedOver) {
      results.append(row(record.path, 'passed-over', text.passedOver(nameLimit)));
    }
    if (records.length === 0) {
      status.textContent = passedOver.length === 0 ? text.noRecords : text.summary(0, 0, passedOver.length);
      progress.value = 0;
      return;
    }
    setBusy(true);
    progress.max = records.length;
    progress.value = 0;
    status.textContent = text.working(0, records.length);
    let converted = 0;
    let failed = 0;
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.type === 'outcome') {
        const record = records[message.index];
        if (message.output !== undefined) {
          ++converted;
          const item = row(record.path, 'converted', text.converted);
          const link = document.createElement('a');
          const url = URL.createObjectURL(new Blob([message.output], { type: 'application/x-go-sgf' }));
          outputUrls.push(url);
          link.href = url;
          link.download = message.outputPath.split('/').pop();
          link.textContent = text.sgfLink;
          link.setAttribute('aria-label', `${text.sgfLink}: ${message.outputPath}`);
          item.append(link);
          results.append(item);
        } else {
          ++failed;
          results.append(row(record.path, 'failed', message.message));
        }
        progress.value = converted + failed;
        // Announced now and then, not for every record of a large selection.
        if ((converted + failed) % 50 === 0) {
          status.textContent = text.working(converted + failed, records.length);
        }
      } else if (message.type === 'zip') {
        zipUrl = URL.createObjectURL(new Blob([message.zip], { type: 'application/zip' }));
        downloadButton.disabled = converted === 0;
        status.textContent = text.summary(converted, failed, passedOver.length);
        setBusy(false);
      }
    };
    worker.postMessage({ records: records.map(({ folder, name, file }) => ({ folder, name, file })), utf8: utf8Box.checked });
  }

  downloadButton.addEventListener('click', () => {
    const link = document.createElement('a');
    link.href = zipUrl;
    link.download = 'ugf2sgf-sgf.zip';
    link.click();
  });

  recordsInput.addEventListener('change', () => {
    convert([...recordsInput.files].map((file) => ({ path: file.name, file })));
    recordsInput.value = '';
  });
  folderInput.addEventListener('change', () => {
    convert([...folderInput.files].map((file) => ({ path: file.webkitRelativePath || file.name, file })));
    folderInput.value = '';
  });

  // Dropped files and folders, folders read to their last file.
  const readEntries = (reader) => new Promise((resolve, reject) => reader.readEntries(resolve, reject));
  const fileOf = (entry) => new Promise((resolve, reject) => entry.file(resolve, reject));
  async function filesUnder(entry, chosen) {
    if (entry.isFile) {
      chosen.push({ path: entry.fullPath.replace(/^\//, ''), file: await fileOf(entry) });
      return;
    }
    const reader = entry.createReader();
    for (let batch = await readEntries(reader); batch.length > 0; batch = await readEntries(reader)) {
      for (const child of batch) {
        await filesUnder(child, chosen);
      }
    }
  }
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropArea.classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (event.relatedTarget === null) {
      dropArea.classList.remove('dragging');
    }
  });
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    dropArea.classList.remove('dragging');
    if (recordsInput.disabled) {
      return;
    }
    const entries = [...event.dataTransfer.items].map((item) => item.webkitGetAsEntry?.()).filter(Boolean);
    const chosen = [];
    if (entries.length > 0) {
      for (const entry of entries) {
        await filesUnder(entry, chosen);
      }
    } else {
      chosen.push(...[...event.dataTransfer.files].map((file) => ({ path: file.name, file })));
    }
    convert(chosen);
  });
})();
