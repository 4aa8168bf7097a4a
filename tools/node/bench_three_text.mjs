// The three.js side of the font model benchmark: node bench_three_text.mjs FONT_FILE CHARS ROUNDS
// Loads FONT_FILE with three's TTF loader (opentype.js), then builds a TextGeometry of a CHARS-character text
// ROUNDS times (curveSegments 5, depth 10, bevelEnabled, bevelThickness 2, bevelSize 1.5, bevelSegments 1,
// size 48) and prints one JSON line: seconds per build, triangles and vertices of one build.
import { readFileSync } from 'node:fs';
import { register } from 'node:module';

register('./opentype_hooks.mjs', import.meta.url);
const { TTFLoader } = await import('three/examples/jsm/loaders/TTFLoader.js');
const { Font } = await import('three/examples/jsm/loaders/FontLoader.js');
const { TextGeometry } = await import('three/examples/jsm/geometries/TextGeometry.js');

const [fontFile, charsArg, roundsArg] = process.argv.slice(2);
const chars = Number(charsArg ?? 1000), rounds = Number(roundsArg ?? 5);
const bytes = readFileSync(fontFile);
const font = new Font(new TTFLoader().parse(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length)));
const sample = 'The quick brown fox jumps over the lazy dog. Vexmora! ';
let text = '';
while (text.length < chars)
  text += sample;
text = text.slice(0, chars);
const options = { font, size: 48, depth: 10, curveSegments: 5, bevelEnabled: true, bevelThickness: 2, bevelSize: 1.5,
                  bevelSegments: 1 };
let geometry = new TextGeometry(text, options); // warm-up, and the counts
const vertices = geometry.getAttribute('position').count;
const triangles = geometry.index ? geometry.index.count / 3 : vertices / 3;
geometry.dispose();
const start = process.hrtime.bigint();
for (let i = 0; i < rounds; ++i) {
  geometry = new TextGeometry(text, options);
  geometry.dispose();
}
const seconds = Number(process.hrtime.bigint() - start) / 1e9 / rounds;
console.log(JSON.stringify({ seconds, triangles, vertices, chars }));
