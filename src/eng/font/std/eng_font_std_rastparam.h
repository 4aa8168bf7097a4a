// vxm_CEngFontStdRastParam: the parsed raster font identifier "resource#size,options"; exported.
// vxm_EngFontStdParam...: comparison, option letters, splitting and error reports shared with the
// vector font identifier (module-internal).
#pragma once
#include "util/base/util_mat.h"
#include "util/base/util_vec.h"
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_str.h"

#define VXM_ENG_FONT_STD_EXPORT __attribute__((visibility("default")))

// Option bits of a font identifier, one per letter: "v" vertical layout, "s" synthetic oblique,
// "b" synthetic bold, "m" monochrome coverage (0 or 255 only).
enum : int { vxm_EngFontStdOptVertical = 1, vxm_EngFontStdOptOblique = 2, vxm_EngFontStdOptBold = 4, vxm_EngFontStdOptMono = 8 };

class VXM_ENG_FONT_STD_EXPORT vxm_CEngFontStdRastParam {
public:
  vxm_CUtilStr Name;       // resource name, or "@" and a file name inside the Windows fonts folder
  int Size;                // pixel height handed to FreeType
  int Opt;                 // option bits (vxm_EngFontStdOpt...)
  vxm_CUtilVec2f Delta;    // offset applied to every glyph image, pixels; (0, 0) from any identifier
  vxm_CUtilMat2x2f Matrix; // linear transform of every glyph image; the identity from any identifier

  vxm_CEngFontStdRastParam(); // empty name, size 0, no options, (0, 0), identity
  vxm_CEngFontStdRastParam(const vxm_CEngFontStdRastParam& Other);
  vxm_CEngFontStdRastParam& operator=(const vxm_CEngFontStdRastParam& Other);
  ~vxm_CEngFontStdRastParam();

  // -1, 0 or 1 by Name, Size, Opt, Delta (x, y), Matrix (xx, xy, yx, yy); a pair with a NaN is skipped.
  int Compare(const vxm_CEngFontStdRastParam& Other) const;
  bool operator==(const vxm_CEngFontStdRastParam& Other) const;
  bool operator<(const vxm_CEngFontStdRastParam& Other) const;

  // The option bits of OptStr: each of the letters v, s, b, m anywhere in it; nothing is reported.
  static int CalcOptOfStr(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& OptStr);
  // The record of a whole identifier, split at the last '#' and the first ',' after it. A malformed
  // identifier or size is reported as an error (with Info as context) and gives the default record;
  // without a handler the message is thrown.
  static vxm_CEngFontStdRastParam CalcParamOfStr(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                 const vxm_CUtilStr& Desc);
};

// Pieces that the raster and the vector identifier records share; module-internal, not exported.

// -1, 0 or 1: A before, equal to or after B in the utility library's string order.
int vxm_EngFontStdParamCompare(const vxm_CUtilStr& A, const vxm_CUtilStr& B);
// -1, 0 or 1 for signed integers.
int vxm_EngFontStdParamCompare(int A, int B);
// -1 or 1 when A and B are ordered; 0 when they are equal or either is NaN, so that the next field decides.
int vxm_EngFontStdParamCompare(float A, float B);
// The bits of the option letters "v", "s", "b", "m" found anywhere in OptStr, limited to the bits in
// Letters (the vector identifier knows no "m"). Upper case and every other character count for nothing.
int vxm_EngFontStdParamOptOfStr(const vxm_CUtilStr& OptStr, int Letters);
// Finds in Desc its last '#' (Pos[0]) and the CommaCnt commas that follow it, each the first ',' after
// the one before (Pos[1] .. Pos[CommaCnt]); false when the '#' or one of the commas is missing.
bool vxm_EngFontStdParamSplit(const vxm_CUtilStr& Desc, int CommaCnt, int* Pos);
// Reports a malformed identifier or texture string at the error level (thrown as vxm_CUtilMsg without a handler): Key
// and Text, with the infos Info (context), Desc and, when BadText is not null, the offending piece of Desc.
void vxm_EngFontStdParamReportError(vxm_CUtilMsgHandler* MsgHandler, const char* Key, const char* Text,
                                    const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc, const vxm_CUtilStr* BadText);
// The text of the size message, the same in raster and vector identifiers: "[1]" the identifier, "[2]" the size.
extern const char vxm_EngFontStdParamSizeText[];
