/*
 * Starts and stops one FreeType library and turns FreeType's error codes into text. A holder is
 * created idle, Init starts the library, GetLib hands out the handle for opening faces, and the
 * destructor shuts the library down with the last reference. The Initialized flag ties these
 * together, because Lib has no usable value until Init has succeeded. The error texts need no
 * library, so a failed Init can be described as well.
 */
#include "eng/font/std/eng_font_std_freetypelib.h"

#include "vexmora_sys/sys_alloc.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_freetypelib";

// Lib gets no value here, so Initialized has to be false from the start to keep the destructor
// away from it.
vxm_CEngFontStdFreeTypeLib::vxm_CEngFontStdFreeTypeLib() : Initialized(false) {}

vxm_CEngFontStdFreeTypeLib::~vxm_CEngFontStdFreeTypeLib()
{
  // Skipped after a failed Init, when there is no library to end. Faces still open on the library
  // are destroyed by this call, so a font has to close its face before it drops its reference to
  // this holder.
  if (Initialized)
    FT_Done_FreeType(Lib);
}

int vxm_CEngFontStdFreeTypeLib::Init()
{
  // A second successful call would overwrite Lib, and the destructor could then end only the later
  // library.
  FT_Error Err = FT_Init_FreeType(&Lib);
  if (Err == 0)
    Initialized = true;
  return Err;
}

FT_Library vxm_CEngFontStdFreeTypeLib::GetLib()
{
  // Catches a caller that ignored a failed Init and would otherwise pass an unset handle on to
  // FreeType.
  VXM_SYS_ASSERT(Initialized, kSrc);
  return Lib;
}

// The module's own copy of FreeType 2.1.10's error list (its fterrdef.h), so that the texts do not change
// with the FreeType the module is built against; codes that later versions added are not in it.
static const char* FreeTypeErrorText(unsigned Code)
{
  // The whole value is compared, not just its low byte. A FreeType built with module error codes
  // puts a module number into the higher bits, and such a code finds no entry here.
  switch (Code) {
  // generic errors
  case 0x00: return "no error";
  case 0x01: return "cannot open resource";
  case 0x02: return "unknown file format";
  case 0x03: return "broken file";
  case 0x04: return "invalid FreeType version";
  case 0x05: return "module version is too low";
  case 0x06: return "invalid argument";
  case 0x07: return "unimplemented feature";
  case 0x08: return "broken table";
  case 0x09: return "broken offset within table";
  // glyph and character errors
  case 0x10: return "invalid glyph index";
  case 0x11: return "invalid character code";
  case 0x12: return "unsupported glyph image format";
  case 0x13: return "cannot render this glyph format";
  case 0x14: return "invalid outline";
  case 0x15: return "invalid composite glyph";
  case 0x16: return "too many hints";
  case 0x17: return "invalid pixel size";
  // handle errors
  case 0x20: return "invalid object handle";
  case 0x21: return "invalid library handle";
  case 0x22: return "invalid module handle";
  case 0x23: return "invalid face handle";
  case 0x24: return "invalid size handle";
  case 0x25: return "invalid glyph slot handle";
  case 0x26: return "invalid charmap handle";
  case 0x27: return "invalid cache manager handle";
  case 0x28: return "invalid stream handle";
  // driver errors
  case 0x30: return "too many modules";
  case 0x31: return "too many extensions";
  // memory errors
  case 0x40: return "out of memory";
  case 0x41: return "unlisted object";
  // stream errors
  case 0x51: return "cannot open stream";
  case 0x52: return "invalid stream seek";
  case 0x53: return "invalid stream skip";
  case 0x54: return "invalid stream read";
  case 0x55: return "invalid stream operation";
  case 0x56: return "invalid frame operation";
  case 0x57: return "nested frame access";
  case 0x58: return "invalid frame read";
  // raster errors
  case 0x60: return "raster uninitialized";
  case 0x61: return "raster corrupted";
  case 0x62: return "raster overflow";
  case 0x63: return "negative height while rastering";
  // cache errors
  case 0x70: return "too many registered caches";
  // TrueType and SFNT errors
  case 0x80: return "invalid opcode";
  case 0x81: return "too few arguments";
  case 0x82: return "stack overflow";
  case 0x83: return "code overflow";
  case 0x84: return "bad argument";
  case 0x85: return "division by zero";
  case 0x86: return "invalid reference";
  case 0x87: return "found debug opcode";
  case 0x88: return "found ENDF opcode in execution stream";
  case 0x89: return "nested DEFS";
  case 0x8A: return "invalid code range";
  case 0x8B: return "execution context too long";
  case 0x8C: return "too many function definitions";
  case 0x8D: return "too many instruction definitions";
  case 0x8E: return "SFNT font table missing";
  case 0x8F: return "horizontal header (hhea) table missing";
  case 0x90: return "locations (loca) table missing";
  case 0x91: return "name table missing";
  case 0x92: return "character map (cmap) table missing";
  case 0x93: return "horizontal metrics (hmtx) table missing";
  case 0x94: return "PostScript (post) table missing";
  case 0x95: return "invalid horizontal metrics";
  case 0x96: return "invalid character map (cmap) format";
  case 0x97: return "invalid ppem value";
  case 0x98: return "invalid vertical metrics";
  case 0x99: return "could not find context";
  case 0x9A: return "invalid PostScript (post) table format";
  case 0x9B: return "invalid PostScript (post) table";
  // CFF, CID and Type 1 errors
  case 0xA0: return "opcode syntax error";
  case 0xA1: return "argument stack underflow";
  case 0xA2: return "ignore";
  // BDF errors (2.1.10 has no FONTBOUNDINGBOX entry: CHARS follows SIZE directly)
  case 0xB0: return "`STARTFONT' field missing";
  case 0xB1: return "`FONT' field missing";
  case 0xB2: return "`SIZE' field missing";
  case 0xB3: return "`CHARS' field missing";
  case 0xB4: return "`STARTCHAR' field missing";
  case 0xB5: return "`ENCODING' field missing";
  case 0xB6: return "`BBX' field missing";
  }
  // Null marks a code without an entry, which keeps it apart from code 0, whose text is "no
  // error".
  return nullptr;
}

vxm_CUtilStr vxm_EngFontStdFreeTypeErrorStr(int Err)
{
  // A negative Err turns into a large unsigned number, -1 into 4294967295 for instance, which
  // matches no case and so takes the fallback below.
  if (const char* Text = FreeTypeErrorText(static_cast<unsigned>(Err)))
    return vxm_CUtilStr(Text);
  // Uses Err itself and not the converted value, so the sign survives: 10, which falls in a gap of
  // the list, gives "Unknow FreeType Error - 10", and -1 ends in "-1".
  return vxm_CUtilStr("Unknow FreeType Error - ") + vxm_CUtilStrUtil::StrOfInt(Err, 0, 0);
}
