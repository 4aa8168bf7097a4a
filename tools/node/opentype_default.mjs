// opentype.js as the default export that three.js's TTF loader imports.
import * as opentype from 'opentype.js/dist/opentype.mjs';
export default opentype;
