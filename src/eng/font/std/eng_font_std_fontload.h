// What the raster and the vector font share: the FreeType face holder, the fonts-folder names, reading a font
// file whole, opening a face on its bytes, the FreeType error report, the size metrics and the text walks.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "eng/font/std/eng_font_std_freetypelib.h"
#include "util/base/util_ownarray.h"
#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "util/cont/util_map.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_notif.h"

// 26.6 fixed point to float (divided by 64).
float vxm_EngFontStdFtPosToFloat(long Pos);

// Owns one FreeType face (null when FreeType refused the font's bytes); the last reference closes it. The raster
// and the vector face holders are this class under their own names. Reference counted.
class vxm_CEngFontStdFtFace : public vxm_CUtilPtrBase {
public:
  explicit vxm_CEngFontStdFtFace(FT_Face Face);
  ~vxm_CEngFontStdFtFace() override;       // FT_Done_Face when the face is not null
  FT_Face GetFace() const { return Face; } // the face, or null

  FT_Face Face; // owned: closed by the destructor
};

// True when the name after a leading '@' (File) stays inside the fonts folder: not absolute (no leading '/' or
// '\'), no drive letter ("C:"), and no ".." among its components; sub-folders are allowed.
bool vxm_EngFontStdIsFontsFolderName(const vxm_CUtilStr& File);

// The notes a load reports once it has a stream, built by the font: FileNote for a name with '@' (its infos
// end with the file's path), ResNote for a resource.
struct vxm_CEngFontStdLoadNotes {
  vxm_CUtilMsg FileNote;
  vxm_CUtilMsg ResNote;
};

// Reads the font file of Name whole into FileData and its size into FileSize (0 when there is none). A name
// with a leading '@' is the file FontDir + the rest of the name (refused with a report when it leaves the
// fonts folder); any other name is a resource of ResMgr, registered with Recip for changes (no resource
// manager: no stream). Reports the matching note of Notes once a stream exists, and throws "Font file size too
// large." (reported first when there is a handler) for a file beyond a signed 32-bit size. True when the file
// was read (FileSize may be 0); false, with nothing to open, when there was no stream, the stream turned
// invalid, or the heap refused the bytes.
bool vxm_EngFontStdReadFontFile(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                                const vxm_CUtilStr& FontDir, vxm_CCompResMgr* ResMgr, vxm_CUtilNotifRecip* Recip,
                                const vxm_CEngFontStdLoadNotes& Notes, int& FileSize,
                                vxm_CUtilOwnArray<unsigned char>& FileData);

// The path that a name with a leading '@' reads: FontDir + the name without its '@'.
vxm_CUtilStr vxm_EngFontStdFontsFolderPath(const vxm_CUtilStr& FontDir, const vxm_CUtilStr& Name);

// Reports FreeType's error Err of the call Context at the error level for the font Name ("Font \"[1]\". Context
// [2]. Error: [#3]", context Info).
void vxm_EngFontStdReportFtError(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                                 int Err, const char* Context);

// The pixels per em of Face's size, the larger of the two axes; 0 without a size.
double vxm_EngFontStdFacePixelEm(FT_Face Face);
// The largest side of one glyph, in pixels, at Em pixels per em with an outline stretched at most Stretch times
// (at least 1; a NaN counts as unbounded): 8 em stretched plus 16 pixels, at most 65536.
long vxm_EngFontStdGlyphSideLimit(double Em, double Stretch);
// Width and height in whole pixels of the pixel columns and rows that Outline's control box touches.
void vxm_EngFontStdOutlinePixelSize(const FT_Outline& Outline, long& Width, long& Height);
// Reports (error level) that the glyph of Code would be Width x Height pixels, far beyond the size of font Name.
void vxm_EngFontStdReportGlyphTooLarge(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                       const vxm_CUtilStr& Name, int Code, long Width, long Height);

// True for Err 0; otherwise reports it as vxm_EngFontStdReportFtError does and gives false.
bool vxm_EngFontStdCheckFtError(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                                int Err, const char* Context);

// A face on Size bytes at Data (Size > 0) opened with the library of FreeTypeLib, or null: FreeType's refusal is
// reported with the context "FT_New_Memory_Face"; a null FreeTypeLib counts as a refusal that nobody reports.
// Windows FNT faces get their first character map selected, which FreeType leaves unselected.
FT_Face vxm_EngFontStdOpenFace(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                               vxm_CEngFontStdFreeTypeLib* FreeTypeLib, const unsigned char* Data, int Size);

// A new holder of type TFace (a vxm_CEngFontStdFtFace) for Face; when the heap gives no holder, Face is closed
// here so that it is not left open.
template <class TFace> vxm_CUtilPtr<TFace> vxm_EngFontStdNewFaceHolder(FT_Face Face, const char* Src)
{
  vxm_CUtilPtr<TFace> holder(new (Src, __LINE__) TFace(Face));
  if (!holder && Face)
    FT_Done_Face(Face);
  return holder;
}

// The driver name that FreeType gives the face ("TrueType", "CFF", ...), or "" without a face.
const char* vxm_EngFontStdFaceFormat(FT_Face Face);
// True for TrueType outlines, plain or wrapped as Type 42: the engine's FreeType has no bytecode interpreter and
// hints them with the auto-fitter, which FT_LOAD_FORCE_AUTOHINT reproduces with Debian's FreeType.
bool vxm_EngFontStdIsTrueTypeFace(FT_Face Face);

// Size metrics of the open face of Holder (which may be null or hold no face), pixels: the height, the
// ascender, and the descender made positive below the baseline; 0.0 without a face or a size object.
float vxm_EngFontStdFaceHeight(const vxm_CEngFontStdFtFace* Holder);
float vxm_EngFontStdFaceAscender(const vxm_CEngFontStdFtFace* Holder);
float vxm_EngFontStdFaceDescender(const vxm_CEngFontStdFtFace* Holder);

// The step from one line to the next for a font of line height Height: (Height, 0) for vertical layout, else
// (0, Height).
vxm_CUtilVec2f vxm_EngFontStdLineAdvance(bool Vertical, float Height);

// The glyph of Code from the font's cache Map (code point to glyph, failures stored as null), made by
// Font.CreateGlyph(Code) and stored at the first request; null for Code <= 0, which is never stored.
template <class TGlyph, class TFont>
vxm_CUtilPtr<vxm_CEngGlyph> vxm_EngFontStdCachedGlyph(vxm_CUtilMap<int, vxm_CUtilPtr<TGlyph>>& Map, int Code,
                                                      TFont& Font)
{
  if (Code <= 0)
    return vxm_CUtilPtr<vxm_CEngGlyph>();
  vxm_CUtilPtr<TGlyph> glyph;
  if (!Map.Find(Code, glyph)) {
    glyph = Font.CreateGlyph(Code);
    Map.Set(Code, glyph);
  }
  return vxm_CUtilPtr<vxm_CEngGlyph>(static_cast<TGlyph*>(glyph));
}

// The sum of the advances of the glyphs of Text (UTF-8, up to its first zero byte) that Font gives, taken through
// the font interface; null glyphs add nothing. No kerning, no line breaks.
vxm_CUtilVec2f vxm_EngFontStdCalcTextAdvance(vxm_CEngFont& Font, const vxm_CUtilStr& Text);
// Takes every glyph of Text from Font through the font interface and drops it, so that the cache holds them.
void vxm_EngFontStdPrepareText(vxm_CEngFont& Font, const vxm_CUtilStr& Text);
