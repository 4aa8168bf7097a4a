// The engine's font and glyph interfaces.
#pragma once
#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_util/util_notif.h"

class vxm_CUtilBitmap;
class vxm_CUtilMemPool;

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngFont; // "vxm_CEngFont"

// One glyph of a font; reference counted, no RTTI part.
class vxm_CEngGlyph : public vxm_CUtilPtrBase {
public:
  ~vxm_CEngGlyph() override;
  // Offset from the pen position to the glyph's origin: a raster glyph's top-left pixel (y down),
  // a vector glyph's bearing (y up). Pixels.
  virtual vxm_CUtilVec2f GetStart() = 0;
  // Pen advance after the glyph, pixels.
  virtual vxm_CUtilVec2f GetAdvance() = 0;
  // Blends the glyph into Bitmap with the pen at Pos (pixels, y down) in the 32-bit Colour.
  virtual void DrawBitmap(vxm_CUtilBitmap* Bitmap, const vxm_CUtilVec2f& Pos, unsigned int Colour) = 0;
  // The glyph's outline geometry, copied into MemPool: GlyphVertCnt points with their normals and
  // arc-length coordinates, OutlineIdxCnt edge indices (two per edge), InteriorIdxCnt triangle indices
  // (three per triangle). A glyph without geometry gives counts of 0.
  virtual void GetGeometry(vxm_CUtilMemPool* MemPool, int& GlyphVertCnt, vxm_CUtilVec2f*& GlyphPointArray,
                           vxm_CUtilVec2f*& GlyphNormalArray, float*& OutlineCoordArray, int& OutlineIdxCnt,
                           unsigned int*& OutlineIdxArray, int& InteriorIdxCnt, unsigned int*& InteriorIdxArray) = 0;
};

// A font: metrics, glyphs by code point, text measures; reference counted engine object.
class vxm_CEngFont : public vxm_CCompObj {
public:
  ~vxm_CEngFont() override;
  virtual vxm_CUtilStr GetInfo() = 0;                          // the context the font was requested with
  virtual vxm_CUtilStr GetDesc() = 0;                          // the font identifier
  virtual bool RegisterNotif(vxm_CUtilNotifRecip* Recip) = 0;  // Recip is told after every load of the font
  virtual bool IsRasterizable() = 0;                           // its glyphs draw into bitmaps
  virtual bool IsVectorizable() = 0;                           // its glyphs have outline geometry
  virtual vxm_CUtilPtr<vxm_CEngGlyph> GetGlyph(int Code) = 0;  // the glyph of a code point, or null
  virtual float GetHeight() = 0;                               // line height, pixels
  virtual float GetAscender() = 0;                             // above the baseline, pixels
  virtual float GetDescender() = 0;                            // below the baseline, pixels, positive
  virtual vxm_CUtilVec2f GetLineAdvance() = 0;                 // step from one line to the next
  virtual vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr& Text) = 0; // pen advance of a UTF-8 text
  virtual void PrepareText(const vxm_CUtilStr& Text) = 0;      // creates the glyphs of a UTF-8 text ahead
  const char* RttiTypeName() override;                         // "vxm_CEngFont"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override;      // answers vxm_CEngFont, then vxm_CCompObj
};
