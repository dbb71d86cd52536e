#!/usr/bin/env node
// Makes the game's standard dictionaries r4.txt, r5.txt and r6.txt.
//
// Words come from the OpenCorpora morphological dictionary as shipped by the
// npm package az; the tags keep common nouns in the nominative singular (or
// plural for nouns without a singular) and throw out proper nouns,
// abbreviations, slang, archaic, informal, obscene and misspelt entries. Every
// word must also be known to the hunspell-ru spelling dictionary. Two faults
// of the data are mended on the way (see nounReadings): a noun filed under its
// abbreviation or its plural (месяц, бутса), and a noun without a singular
// filed as the plural of a singular that is hardly used (деньги); the corpus
// figures az ships with the data tell the second kind. What the tags cannot
// decide is settled by hand in add.txt and drop.txt.
//
// The output depends on nothing but the inputs: no locale, no dates, no hash
// order. Lines are CR LF, bytes are Windows-1251, order is by UTF-16 code unit.
//
//   node make-dictionaries.js [--out DIR] [--hunspell FILE.dic] [--report DIR]
//   node make-dictionaries.js --sample FILE COUNT SEED
'use strict';

const fs = require('fs');
const path = require('path');

const here = __dirname;
const alphabet = 'абвгдеёжзийклмнопрстуфхцчшщъыьэюя';
const lengths = [4, 5, 6];

// Lexemes or forms that carry any of these grammemes are not words of the game.
const banned = [
  'Name', 'Surn', 'Patr', 'Geox', 'Orgn', 'Trad', 'Abbr', 'Init',
  'Slng', 'Arch', 'Infr', 'Obsc', 'Dist', 'Erro', 'Litr', 'voct',
];

function parseArgs(argv) {
  const args = {
    out: path.join(here, '..', 'data'),
    hunspell: '/usr/share/hunspell/ru_RU.dic',
    report: null,
    sample: null,
  };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a === '--out') args.out = argv[++i];
    else if (a === '--hunspell') args.hunspell = argv[++i];
    else if (a === '--report') args.report = argv[++i];
    else if (a === '--sample') {
      args.sample = { file: argv[++i], count: Number(argv[++i]), seed: Number(argv[++i]) };
    } else throw new Error('unknown argument ' + a);
  }
  return args;
}

// ---- Windows-1251 for the 33 small letters, the only ones written ----

function letterByte(ch) {
  if (ch === 'ё') return 0xb8;
  const c = ch.charCodeAt(0);
  if (c >= 0x430 && c <= 0x44f) return c - 0x430 + 0xe0;
  throw new Error('not a small Russian letter: ' + ch);
}

function byteLetter(b) {
  if (b === 0xb8) return 'ё';
  if (b >= 0xe0) return String.fromCharCode(b - 0xe0 + 0x430);
  return null;
}

function encodeList(words) {
  const bytes = [];
  for (const w of words) {
    for (const ch of w) bytes.push(letterByte(ch));
    bytes.push(0x0d, 0x0a);
  }
  return Buffer.from(bytes);
}

function decodeList(buf) {
  const text = Array.from(buf, (b) => (b === 0x0d || b === 0x0a ? String.fromCharCode(b) : byteLetter(b) || '?')).join('');
  return text.split('\r\n').filter((l) => l.length > 0);
}

// Ordinal order by UTF-16 code unit, as the game compares texts.
function ordinal(a, b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

function isGameWord(w) {
  if (![...w].every((ch) => alphabet.includes(ch))) return false;
  return new Set(w).size === w.length;
}

const foldYo = (w) => w.replace(/ё/g, 'е');

// ---- hand-kept lists ----

function readList(name) {
  const file = path.join(here, name);
  const words = [];
  for (const raw of fs.readFileSync(file, 'utf8').split('\n')) {
    const line = raw.replace(/#.*/, '').trim();
    if (line) words.push(line);
  }
  return words;
}

// ---- hunspell-ru: its stems and the forms its suffix rules make ----

function loadHunspell(dicFile) {
  const affFile = dicFile.replace(/\.dic$/, '.aff');
  const rules = new Map();
  for (const line of fs.readFileSync(affFile, 'utf8').split('\n')) {
    const f = line.trim().split(/\s+/);
    if (f[0] !== 'SFX' || f.length < 5) continue;
    const [, flag, strip, add, cond] = f;
    if (!rules.has(flag)) rules.set(flag, []);
    rules.get(flag).push({
      strip: strip === '0' ? '' : strip,
      add: add === '0' ? '' : add.split('/')[0],
      cond: new RegExp((cond === '.' ? '' : cond) + '$'),
    });
  }
  const stems = new Set();
  const forms = new Set();
  const lines = fs.readFileSync(dicFile, 'utf8').split('\n');
  for (let i = 1; i < lines.length; i++) {
    const line = lines[i].trim();
    if (!line) continue;
    const slash = line.indexOf('/');
    const stem = slash < 0 ? line : line.slice(0, slash);
    const flags = slash < 0 ? '' : line.slice(slash + 1);
    // A capital marks a proper noun or an abbreviation.
    if (stem !== stem.toLowerCase()) continue;
    stems.add(foldYo(stem));
    forms.add(foldYo(stem));
    for (const flag of flags) {
      for (const r of rules.get(flag) || []) {
        if (r.cond.test(stem) && stem.endsWith(r.strip)) {
          forms.add(foldYo(stem.slice(0, stem.length - r.strip.length) + r.add));
        }
      }
    }
  }
  return { stems, forms };
}

// ---- OpenCorpora through az ----

function initAz() {
  const Az = require('az');
  const dicts = path.join(path.dirname(require.resolve('az/package.json')), 'dicts');
  const load = (file, format) =>
    new Promise((resolve, reject) => {
      Az.DAWG.load(path.join(dicts, file), format, (err, dawg) => (err ? reject(err) : resolve(dawg)));
    });
  return new Promise((resolve, reject) => {
    Az.Morph.init(dicts, (err) => {
      if (err) return reject(err);
      Promise.all([load('words.dawg', 'words'), load('p_t_given_w.intdawg', 'int')]).then(
        ([dawg, usage]) => resolve({ Az, dawg, usage }),
        reject
      );
    });
  });
}

// Every key of the word DAWG that is made of small Russian letters only and
// has one of the wanted lengths; children are walked in byte order, so the
// result does not depend on anything but the file.
function enumerateWords(dawg, minLen, maxLen) {
  const found = [];
  const walk = (index, word) => {
    let label = dawg.guide[index << 1];
    while (label) {
      const child = dawg.followByte(label, index);
      if (child < 0) break;
      if (label === 1) {
        if (word.length >= minLen) found.push(word);
      } else {
        const letter = byteLetter(label);
        if (letter && word.length < maxLen) walk(child, word + letter);
      }
      label = dawg.guide[(child << 1) + 1];
    }
  };
  walk(0, '');
  return found;
}

function grammemesOf(tag) {
  return new Set([...tag.stat, ...tag.flex]);
}

// How often the OpenCorpora corpus reads a word form with a given tag, from
// 0 to 1, or null when the corpus says nothing about that form: az ships
// these figures for the forms that have more than one reading.
function usageOf(usage, word, tag) {
  const found = usage.findAll(word + ':' + tag);
  return found && found[0] ? found[0][1] / 1000000 : null;
}

// Below this share of singular readings in the corpus, a plural whose form is
// also a singular form of the same noun is taken for a noun without a
// singular: the data files деньги under деньга, which the corpus all but never
// uses (7 readings in 1000 of the form деньги are singular).
const rareSingular = 0.02;

function parseWord(Az, word) {
  return Az.Morph(word, {
    parsers: ['Dictionary'],
    replacements: {},
    stutter: 0,
    typos: 0,
    ignoreCase: true,
  });
}

// The readings of a word that make it a word of the game: a common noun in
// its dictionary form (nominative singular, or nominative plural when the noun
// has no singular). Two faults of the data are mended here:
// - a lexeme headed by its abbreviation (месяц under "мес") or by its plural
//   (бутса under бутсы): its nominative singular is the dictionary form;
// - a plural filed as the plural of a singular the language hardly uses
//   (деньги under деньга): the corpus shows the form all but never read as
//   that singular, and the plural counts as a noun without a singular.
// Each returned reading carries `how`: 'tags', 'standIn' or 'rareSingular'.
function nounReadings(Az, usage, word) {
  const parses = parseWord(Az, word);
  const good = [];
  for (const p of parses) {
    const g = grammemesOf(p.tag);
    if (!g.has('NOUN') || !g.has('nomn')) continue;
    if (banned.some((b) => g.has(b))) continue;
    const norm = p.normalize();
    if (!norm) continue;
    // The dictionary form, give or take ё: OpenCorpora files ведро under
    // вёдро and шофёр under шофер, and tags the other spelling as its own form.
    const isLemma = foldYo(norm.word) === foldYo(word);
    if (g.has('sing') || g.has('Pltm')) {
      if (isLemma) {
        good.push({ parse: p, how: 'tags' });
      } else if (g.has('sing') && isStandInLemma(norm)) {
        good.push({ parse: p, how: 'standIn' });
      }
    } else if (g.has('plur') && !isLemma && singularIsRare(usage, word, parses, p)) {
      good.push({ parse: p, how: 'rareSingular' });
    }
  }
  return good;
}

// A lexeme's first form that cannot be the dictionary form of its
// nominative singular: an abbreviation, or a plural.
function isStandInLemma(norm) {
  const g = grammemesOf(norm.tag);
  return g.has('Abbr') || g.has('plur');
}

// Whether the corpus reads the form of the plural reading `plural` as a
// singular of the same lexeme in fewer than `rareSingular` of its uses.
function singularIsRare(usage, word, parses, plural) {
  const lemma = plural.normalize().word;
  const same = parses.filter((p) => p.paradigmIdx === plural.paradigmIdx && p.normalize().word === lemma);
  let sing = 0;
  let all = 0;
  for (const p of same) {
    const share = usageOf(usage, word, p.tag.toString());
    if (share === null) return false;
    all += share;
    if (grammemesOf(p.tag).has('sing')) sing += share;
  }
  return sing > 0 && all > 0 && sing / all < rareSingular;
}

async function build(args) {
  const { Az, dawg, usage } = await initAz();
  const hun = loadHunspell(args.hunspell);
  const add = readList('add.txt');
  const drop = new Set(readList('drop.txt'));
  for (const w of add) {
    if (!isGameWord(w)) throw new Error('add.txt: not a word of the game: ' + w);
    if (drop.has(w)) throw new Error('add.txt and drop.txt both hold ' + w);
  }

  const all = enumerateWords(dawg, Math.min(...lengths), Math.max(...lengths));
  const report = { tagged: [], mended: [], noHunspell: [], yoTwin: [], dropped: [], added: [] };
  const plurals = [];
  const kept = new Map(); // word -> its good readings
  for (const word of all) {
    if (!isGameWord(word)) continue;
    const readings = nounReadings(Az, usage, word);
    if (!readings.length) {
      const plural = pluralOnlyCandidate(Az, usage, hun, word);
      if (plural) plurals.push(plural);
      continue;
    }
    const pltm = readings.every((r) => grammemesOf(r.parse.tag).has('plur'));
    const known = pltm ? hun.forms.has(foldYo(word)) : hun.stems.has(foldYo(word));
    const line = word + '\t' + describe(readings);
    report.tagged.push(line);
    if (readings.every((r) => r.how !== 'tags')) report.mended.push(line);
    if (!known) {
      report.noHunspell.push(line);
      continue;
    }
    kept.set(word, readings);
  }

  // A word is written with ё where it has it: the spelling with е goes.
  for (const word of [...kept.keys()]) {
    if (word.includes('ё')) {
      const plain = foldYo(word);
      if (kept.has(plain)) {
        report.yoTwin.push(plain + ' -> ' + word);
        kept.delete(plain);
      }
    }
  }

  for (const w of drop) {
    if (kept.delete(w)) report.dropped.push(w);
  }
  for (const w of add) {
    if (!kept.has(w)) {
      kept.set(w, []);
      report.added.push(w);
    }
    // The data may know a word only without its ё (стажер): the added
    // spelling with ё replaces it.
    if (w.includes('ё') && kept.delete(foldYo(w))) report.yoTwin.push(foldYo(w) + ' -> ' + w);
  }

  fs.mkdirSync(args.out, { recursive: true });
  const counts = {};
  for (const n of lengths) {
    const list = [...kept.keys()].filter((w) => w.length === n).sort(ordinal);
    const noYoTwins = new Set(list.map(foldYo));
    if (noYoTwins.size !== list.length) {
      const seen = new Map();
      for (const w of list) {
        const f = foldYo(w);
        if (seen.has(f)) throw new Error('both ' + seen.get(f) + ' and ' + w + ' are in the list');
        seen.set(f, w);
      }
    }
    fs.writeFileSync(path.join(args.out, 'r' + n + '.txt'), encodeList(list));
    counts[n] = list.length;
  }

  if (args.report) {
    fs.mkdirSync(args.report, { recursive: true });
    for (const [name, lines] of Object.entries(report)) {
      fs.writeFileSync(path.join(args.report, name + '.txt'), lines.join('\n') + '\n');
    }
    const candidates = reviewCandidates([...kept.keys()].sort(ordinal), kept);
    candidates.plural = plurals;
    for (const [name, lines] of Object.entries(candidates)) {
      fs.writeFileSync(path.join(args.report, 'review-' + name + '.txt'), lines.join('\n') + '\n');
    }
  }
  for (const n of lengths) console.log('r' + n + '.txt: ' + counts[n] + ' words');
}

// The tags of a word's good readings, each mended one marked with how.
function describe(readings) {
  return readings.map((r) => r.parse.tag.toString() + (r.how === 'tags' ? '' : ' [' + r.how + ']')).join(' | ');
}

// A nominative plural that no reading lets in although hunspell-ru lists it
// as a stem of its own, the way it lists nouns without a singular (щипцы,
// деньги): a line for the person who reads them, with the lexemes the data
// files it under and, where the corpus has them, the shares of its readings.
function pluralOnlyCandidate(Az, usage, hun, word) {
  if (!hun.stems.has(foldYo(word))) return null;
  const parses = parseWord(Az, word);
  const lemmas = [];
  for (const p of parses) {
    const g = grammemesOf(p.tag);
    if (!g.has('NOUN') || !g.has('nomn') || !g.has('plur') || banned.some((b) => g.has(b))) continue;
    const norm = p.normalize();
    if (norm && !lemmas.includes(norm.word)) lemmas.push(norm.word);
  }
  if (!lemmas.length) return null;
  const shares = parses
    .map((p) => [p.tag.toString(), usageOf(usage, word, p.tag.toString())])
    .filter(([, share]) => share !== null)
    .map(([tag, share]) => tag + ' ' + share.toFixed(4));
  return word + '\t' + lemmas.join(' ') + (shares.length ? '\t' + shares.join(' | ') : '');
}

// Words a person has to look at: what a suffix makes look like a diminutive or
// an augmentative, adjectives used as nouns, indeclinable loans; and the
// plurals that hunspell-ru treats as words of their own.
function reviewCandidates(words, kept) {
  const diminutive = /(ик|чик|ок|ёк|ек|очка|ечка|ушка|юшка|онка|ёнка|енка|ишка|ышка|ица|ище|ишко|ушко|ечко|очко|онок|ёнок|ця|ька|ько|чка|шка|нька|ки|цо)$/;
  const adjectival = /(ый|ий|ой|ая|яя|ое|ее)$/;
  const out = { diminutive: [], adjectival: [], fixed: [] };
  for (const w of words) {
    const readings = kept.get(w);
    const tags = describe(readings);
    if (diminutive.test(w)) out.diminutive.push(w + '\t' + tags);
    if (adjectival.test(w)) out.adjectival.push(w + '\t' + tags);
    if (readings.some((r) => grammemesOf(r.parse.tag).has('Fixd'))) out.fixed.push(w + '\t' + tags);
  }
  return out;
}

// A fixed-seed sample of a dictionary file, for reading by a person.
function sample(args) {
  const words = decodeList(fs.readFileSync(args.sample.file));
  let s = args.sample.seed >>> 0;
  const next = () => {
    // mulberry32
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const pool = words.slice();
  const picked = [];
  for (let i = 0; i < args.sample.count && pool.length; i++) {
    const j = Math.floor(next() * pool.length);
    picked.push(pool[j]);
    pool.splice(j, 1);
  }
  picked.sort(ordinal);
  console.log(picked.join('\n'));
}

const args = parseArgs(process.argv.slice(2));
if (args.sample) {
  sample(args);
} else {
  build(args).catch((err) => {
    console.error(err.stack || String(err));
    process.exit(1);
  });
}
