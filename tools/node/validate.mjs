// Validates glTF 2.0 files with the Khronos validator: node validate.mjs FILE...
// Prints each file's issue counts, its draw call, vertex and triangle counts, and every issue that is not a hint; exits with 1 when a file has errors
// (or cannot be read), else 0.
import { readFileSync } from 'node:fs';
import validator from 'gltf-validator';

let failed = false;
for (const file of process.argv.slice(2)) {
  let report;
  try {
    report = await validator.validateBytes(new Uint8Array(readFileSync(file)), { uri: file, maxIssues: 0 });
  } catch (e) {
    console.log(`${file}: cannot be validated: ${e}`);
    failed = true;
    continue;
  }
  const i = report.issues;
  const info = report.info ?? {};
  console.log(`${file}: ${i.numErrors} errors, ${i.numWarnings} warnings, ${i.numInfos} infos, ${i.numHints} hints`);
  console.log(`  draw calls ${info.drawCallCount ?? 0}, vertices ${info.totalVertexCount ?? 0}, triangles ${info.totalTriangleCount ?? 0}`);
  for (const m of i.messages)
    if (m.severity < 3)
      console.log(`  [${['error', 'warning', 'info'][m.severity]}] ${m.code} ${m.pointer ?? ''}: ${m.message}`);
  if (i.numErrors > 0)
    failed = true;
}
process.exit(failed ? 1 : 0);
