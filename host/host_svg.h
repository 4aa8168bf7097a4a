// The host's SVG picture of a text in a vector font: each glyph's flattened outline with its normals as short
// ticks, and its interior triangles, laid out along the pen's advances.
#pragma once
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_mempool.h"

// Writes the glyphs of the UTF-8 Text in Font to the SVG file Path (font y up becomes SVG y down), their
// geometry taken through the glyph interface into Pool. Prints a line per glyph (points, edges, triangles) and
// gives false, after a line on standard error, when the file cannot be written.
bool vxm_HostWriteTextSvg(vxm_CEngFont* Font, vxm_CUtilMemPool* Pool, const char* Text, const char* Path);
