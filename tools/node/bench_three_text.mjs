// The three.js side of the font model benchmark: node bench_three_text.mjs FONT_FILE CHARS ROUNDS
// Builds a TextGeometry of a CHARS-character text (curveSegments 5, depth 10, bevelEnabled, bevelThickness 2,
// bevelSize 1.5, bevelSegments 1, size 48) and prints one JSON line, all times in seconds:
// - seconds: one build from a font already parsed (mean of ROUNDS builds after a warm-up build);
// - file_seconds: from the font file to the geometry, the way a first text is made: the file read, parsed by
//   three's TTF loader (opentype.js) into a Font, and one build (mean of ROUNDS such runs after a warm-up run);
// - parse_seconds: the file read and parse alone within those runs;
// - process_first_seconds: the very first such run of the process, before node has compiled the code;
// - triangles, vertices: of one build.
import { readFileSync } from 'node:fs';
import { register } from 'node:module';

register('./opentype_hooks.mjs', import.meta.url);
const { TTFLoader } = await import('three/examples/jsm/loaders/TTFLoader.js');
const { Font } = await import('three/examples/jsm/loaders/FontLoader.js');
const { TextGeometry } = await import('three/examples/jsm/geometries/TextGeometry.js');

const [fontFile, charsArg, roundsArg] = process.argv.slice(2);
const chars = Number(charsArg ?? 1000), rounds = Number(roundsArg ?? 5);
const sample = 'The quick brown fox jumps over the lazy dog. Vexmora! ';
let text = '';
while (text.length < chars)
  text += sample;
text = text.slice(0, chars);
const settings = { size: 48, depth: 10, curveSegments: 5, bevelEnabled: true, bevelThickness: 2, bevelSize: 1.5,
                   bevelSegments: 1 };
const now = () => process.hrtime.bigint();
const toSeconds = (ns) => Number(ns) / 1e9;

// The font file's bytes to a three.js Font.
function loadFont() {
  const bytes = readFileSync(fontFile);
  return new Font(new TTFLoader().parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)));
}

// One run from the file: its parse time and its whole time.
function fromFile() {
  const start = now();
  const font = loadFont();
  const parsed = now();
  const geometry = new TextGeometry(text, { font, ...settings });
  geometry.dispose();
  const end = now();
  return { parse: toSeconds(parsed - start), whole: toSeconds(end - start), font };
}

const first = fromFile(); // also the warm-up of the runs from the file
const font = first.font;
let geometry = new TextGeometry(text, { font, ...settings }); // warm-up of the builds, and the counts
const vertices = geometry.getAttribute('position').count;
const triangles = geometry.index ? geometry.index.count / 3 : vertices / 3;
geometry.dispose();
const start = now();
for (let i = 0; i < rounds; ++i) {
  geometry = new TextGeometry(text, { font, ...settings });
  geometry.dispose();
}
const seconds = toSeconds(now() - start) / rounds;
let fileSeconds = 0, parseSeconds = 0;
for (let i = 0; i < rounds; ++i) {
  const run = fromFile();
  fileSeconds += run.whole / rounds;
  parseSeconds += run.parse / rounds;
}
console.log(JSON.stringify({ seconds, triangles, vertices, chars, file_seconds: fileSeconds,
                             parse_seconds: parseSeconds, process_first_seconds: first.whole }));
