'use strict';
// Pictures of the page for the README and docs/page.md, in headless Chromium at 1280x800 and 390x844, in English
// and Japanese: a folder of the examples (and two records with one output name, the later one
// failing) converted, the converted records opened and the first one's game shown.
//   node page_pictures.js SITE OUT_FOLDER
const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const { sourceFolder } = require('./records.js');
const { launchChromium, batchDone, unfold } = require('./page_support.js');

async function main() {
  const [site, out] = process.argv.slice(2);
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'ugf2sgf-pictures-'));
  const games = path.join(work, 'games');
  fs.mkdirSync(games);
  for (const name of fs.readdirSync(path.join(sourceFolder, 'examples')).filter((name) => name.endsWith('.ugf'))) {
    fs.copyFileSync(path.join(sourceFolder, 'examples', name), path.join(games, name));
  }
  fs.writeFileSync(path.join(games, 'round-2.UGF'), '[Header]\r\nPlace=Osaka\r\n[Data]\r\nPD,B1,0\r\n');
  fs.writeFileSync(path.join(games, 'round-2.ugf'), '[Header]\r\nPlace=Osaka\r\n[Data]\r\nPD,B1,0\r\n');
  fs.mkdirSync(out, { recursive: true });
  for (const language of ['en', 'ja']) {
    const browser = await launchChromium(path.join(work, `profile-${language}`), language === 'ja' ? 'ja-JP' : 'en-US');
    try {
      for (const [width, height] of [[1280, 800], [390, 844]]) {
        const page = await browser.newPage();
        await page.evaluateOnNewDocument((tag) => Object.defineProperty(navigator, 'languages', { get: () => [tag] }),
          language === 'ja' ? 'ja-JP' : 'en-US');
        await page.setViewport({ width, height });
        await page.goto(pathToFileURL(path.resolve(site, 'index.html')).href);
        await (await page.$('#folder')).uploadFile(games);
        await batchDone(page);
        await unfold(page);
        await page.click('#converted-list > li button.show-game');
        await page.waitForSelector('figure.game svg');
        const file = path.join(out, `web-page-${width}-${language}.png`);
        await page.screenshot({ path: file });
        console.log(`wrote ${file}`);
        await page.close();
      }
    } finally {
      await browser.close();
    }
  }
  fs.rmSync(work, { recursive: true, force: true });
}

main().catch((failure) => {
  console.error(failure);
  process.exit(1);
});
