// vxm_CEngFontStdVecFont: the engine font behind one vector font identifier, with its glyph cache.
#pragma once
#include "eng/font/std/eng_font_std_fontload.h"
#include "eng/font/std/eng_font_std_vecglyph.h"
#include "eng/font/std/eng_font_std_vecparam.h"
#include "util/base/util_notif.h"
#include "util/base/util_ownarray.h"
#include "util/cont/util_map.h"
#include "vexmora_comp/comp_bases.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_mempool.h"

// Most outline vertices of one vector glyph: a glyph whose flattening would give more is refused, before any
// vertex is made (the count is taken from the step counts of its curves). The densest real glyph measured, U+2603
// of DejaVu Sans at 48 pixels, has 2,613 vertices at 5 steps per radian, 24,537 at 64 and 74,944 at 200, which
// take some 25 MiB of pool memory and 0.3 s to make; Droid Sans Fallback's and Nimbus Sans's densest have under
// 9,000 at 200. The bound is kept close above that: an outline of overlapping curves that the triangulator cannot
// finish costs it time and memory in proportion to the vertices (80,000 of them some 2.4 s and 500 MB).
constexpr int vxm_EngFontStdVecMaxGlyphPoints = 81920;

// Turns an outline whose outer contours run counter-clockwise (the PostScript convention of CFF, Type 1 and CID
// fonts) into the TrueType convention, in place: every contour keeps its first point, which stays on the curve,
// and runs through the others in reverse order. Contours that name points outside the outline stop the turn.
void vxm_EngFontStdReverseContours(FT_Outline& Outline);

// Reads one font file whole (through the resource manager, or from the fonts folder for a name that begins with
// '@'), opens a FreeType face on the bytes at the identifier's size (size 0 or less: FreeType's smallest, and
// size 0 loads unscaled outlines in font units / 64, its metrics in the same units), and hands out cached outline
// glyphs (y up). Reloads itself when its resource changes and then tells the objects registered with it. Not
// rasterizable. Reference counted.
class vxm_CEngFontStdVecFont : public vxm_CEngFont, public vxm_CCompUtilUniqueBase, public vxm_CCompUtilSerImmut {
public:
  // Stores the arguments (each pointer may be null) and loads the font. "Font file size too large." is thrown
  // from here, and so is any error when MsgHandler is null.
  vxm_CEngFontStdVecFont(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CUtilMemPool* MemPool,
                         vxm_CCompResMgr* ResMgr, vxm_CEngFontStdFreeTypeLib* FreeTypeLib, const vxm_CUtilStr& FontDir,
                         const vxm_CEngFontStdVecParam& Param, const vxm_CUtilStr& Desc);
  ~vxm_CEngFontStdVecFont() override;

  vxm_CUtilStr GetInfo() override;
  vxm_CUtilStr GetDesc() override;
  bool RegisterNotif(vxm_CUtilNotifRecip* Recip) override;
  bool IsRasterizable() override; // false
  bool IsVectorizable() override; // true
  // The cached glyph of Code (created at the first request, a failure cached as null); null for Code <= 0.
  vxm_CUtilPtr<vxm_CEngGlyph> GetGlyph(int Code) override;
  // The size metrics in the units of the glyphs: pixels, or at size 0 (scalable faces) font units / 64; 0 without
  // an open face. The height is the line distance, the ascender above the baseline, the descender below it and
  // positive.
  float GetHeight() override;
  float GetAscender() override;
  float GetDescender() override;
  vxm_CUtilVec2f GetLineAdvance() override; // (height, 0) with the vertical option, else (0, height)
  vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr& Text) override; // sum of the glyph advances
  void PrepareText(const vxm_CUtilStr& Text) override;               // fills the cache for Text
  const char* RttiTypeName() override;                               // "vxm_CEngFontStdVecFont"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override;            // the font, unique and serialisation parts

  void Reset();  // unregister from the resource manager, close the face, free the bytes, empty the cache
  void Load();   // Reset, read the file, open the face, tell the registered objects
  void Reload(); // bound to ReloadRecip: Load again after a change of the resource
  // A new glyph of Code loaded, flattened and triangulated, without the cache; null on failure. An interior that
  // cannot be triangulated is reported, and the glyph keeps triangles only where they tile its outline
  // (vxm_EngFontStdTriangulateGlyph): otherwise none.
  vxm_CUtilPtr<vxm_CEngFontStdVecGlyph> CreateGlyph(int Code);
  // Reports FreeType's error Err with the name of the FreeType call as Context.
  void ReportFtError(int Err, const char* Context);
  // True for 0; otherwise reports and gives false.
  bool CheckFtError(int Err, const char* Context);

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler;         // the font's notes and errors; may be null
  vxm_CUtilStr Info;                                    // context of the creating request, info 0 of every message
  vxm_CUtilPtr<vxm_CUtilMemPool> MemPool;               // scratch memory of glyph creation; null: no glyphs
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;                 // where resource names are read; may be null
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> FreeTypeLib; // shared with the supplier's other fonts; may be null
  vxm_CUtilStr FontDir;                                 // fonts folder for '@' names, ending in a backslash
  vxm_CEngFontStdVecParam Param;                        // the parsed identifier
  vxm_CUtilStr Desc;                                    // the identifier as requested
  vxm_CUtilNotifRecipMember<vxm_CEngFontStdVecFont> ReloadRecip; // bound to Reload, registered with ResMgr
  vxm_CUtilNotifMgr NotifMgr;                                    // the font's users, told after every load
  int FileSize;                                                  // bytes in FileData
  vxm_CUtilOwnArray<unsigned char> FileData;                     // the font file, read by the face until it closes
  vxm_CUtilPtr<vxm_CEngFontStdVecFace> Face;                     // null when no face was tried; may hold a null face
  vxm_CUtilMap<int, vxm_CUtilPtr<vxm_CEngFontStdVecGlyph>> GlyphMap; // code point to glyph; failures as null
  bool NoPoolReported; // the missing pool has been reported since the last load
};
