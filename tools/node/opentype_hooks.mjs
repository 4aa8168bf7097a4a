// Module hooks for the benchmark scripts: three.js's TTF loader imports opentype.js from a CDN address;
// here that import is served by the opentype.js package installed beside three.
export async function resolve(specifier, context, next) {
  if (specifier.startsWith('https://cdn.jsdelivr.net/npm/opentype.js'))
    return { url: new URL('./opentype_default.mjs', import.meta.url).href, shortCircuit: true };
  return next(specifier, context);
}
