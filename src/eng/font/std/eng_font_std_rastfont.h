// vxm_CEngFontStdRastFont: the engine font behind one raster font identifier, with its glyph cache.
#pragma once
#include "eng/font/std/eng_font_std_fontload.h"
#include "eng/font/std/eng_font_std_rastglyph.h"
#include "eng/font/std/eng_font_std_rastparam.h"
#include "util/base/util_notif.h"
#include "util/base/util_ownarray.h"
#include "util/cont/util_map.h"
#include "vexmora_comp/comp_bases.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_eng_interf/engi_font.h"

// Float to 26.6 fixed point: the float product x * 64 rounded to nearest.
long vxm_EngFontStdFloatToFtPos(float X);
// Float to 16.16 fixed point: the float product x * 65536 rounded to nearest.
long vxm_EngFontStdFloatToFtFixed(float X);

// Width * Height coverage bytes of a rendered FreeType bitmap, top row first: mono pixels become 0 or
// 255, grey pixels are copied, any other pixel mode gives 0.
void vxm_EngFontStdCopyCoverage(const FT_Bitmap& Bmp, int Width, int Height, unsigned char* Out);

// Reads one font file whole (through the resource manager, or from the fonts folder for a name that
// begins with '@'), opens a FreeType face on the bytes at the identifier's pixel size, and hands out
// cached coverage glyphs. Glyph starts are (left, -top): y grows downwards. Reloads itself when its
// resource changes and then tells the objects registered with it. Reference counted.
class vxm_CEngFontStdRastFont : public vxm_CEngFont, public vxm_CCompUtilUniqueBase, public vxm_CCompUtilSerImmut {
public:
  // Stores the arguments (each pointer may be null) and loads the font. "Font file size too large."
  // is thrown from here, and so is any error when MsgHandler is null.
  vxm_CEngFontStdRastFont(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompResMgr* ResMgr,
                          vxm_CEngFontStdFreeTypeLib* FreeTypeLib, const vxm_CUtilStr& FontDir,
                          const vxm_CEngFontStdRastParam& Param, const vxm_CUtilStr& Desc);
  ~vxm_CEngFontStdRastFont() override;

  vxm_CUtilStr GetInfo() override;
  vxm_CUtilStr GetDesc() override;
  bool RegisterNotif(vxm_CUtilNotifRecip* Recip) override;
  bool IsRasterizable() override; // true
  bool IsVectorizable() override; // false
  // The cached glyph of Code (created at the first request, a failure cached as null); null for Code <= 0.
  vxm_CUtilPtr<vxm_CEngGlyph> GetGlyph(int Code) override;
  float GetHeight() override;     // face height, pixels; 0 without an open face
  float GetAscender() override;   // pixels above the baseline; 0 without an open face
  float GetDescender() override;  // pixels below the baseline, positive; 0 without an open face
  vxm_CUtilVec2f GetLineAdvance() override;  // (height, 0) with the vertical option, else (0, height)
  vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr& Text) override; // sum of the glyph advances
  void PrepareText(const vxm_CUtilStr& Text) override;               // fills the cache for Text
  const char* RttiTypeName() override;                    // "vxm_CEngFontStdRastFont"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the font, unique and serialisation parts

  void Load();   // Reset, read the file, open the face, tell the registered objects
  void Reset();  // unregister from the resource manager, close the face, free the bytes, empty the cache
  void Reload(); // bound to ReloadRecip: Load again after a change of the resource
  // Reports FreeType's error Err with the name of the FreeType call as Context.
  void ReportFtError(int Err, const char* Context);
  // True for 0; otherwise reports and gives false.
  bool CheckFtError(int Err, const char* Context);
  // A new glyph of Code rendered by FreeType, without the cache; null on failure.
  vxm_CUtilPtr<vxm_CEngFontStdRastGlyph> CreateGlyph(int Code);

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler;        // the font's notes and FreeType errors; may be null
  vxm_CUtilStr Info;                                    // context of the creating request, info 0 of every message
  vxm_CUtilStr FontDir;                                 // fonts folder for '@' names, ending in a backslash
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> FreeTypeLib; // shared with the supplier's other fonts; may be null
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;                 // where resource names are read; may be null
  vxm_CEngFontStdRastParam Param;                       // the parsed identifier
  vxm_CUtilStr Desc;                                    // the identifier as requested
  vxm_CUtilNotifRecipMember<vxm_CEngFontStdRastFont> ReloadRecip; // bound to Reload, registered with ResMgr
  vxm_CUtilNotifMgr NotifMgr;                           // the font's users, told after every load
  int FileSize;                                         // bytes in FileData
  vxm_CUtilOwnArray<unsigned char> FileData;            // the font file, read by the face until it closes
  vxm_CUtilPtr<vxm_CEngFontStdRastFace> Face;           // null when no face was tried; may hold a null face
  vxm_CUtilMap<int, vxm_CUtilPtr<vxm_CEngFontStdRastGlyph>> GlyphMap; // code point to glyph; failures as null
};
