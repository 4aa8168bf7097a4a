// vxm_CEngFontStdVecParam: the parsed vector font identifier "resource#size,options,subdivperrad"; exported.
#pragma once
#include "eng/font/std/eng_font_std_rastparam.h"
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_str.h"

class VXM_ENG_FONT_STD_EXPORT vxm_CEngFontStdVecParam {
public:
  vxm_CUtilStr Name;  // resource name, or "@" and a file name inside the Windows fonts folder
  int Size;           // pixel size; 0 loads unscaled outlines (font units / 64); below 0 kept as parsed
  float SubdivPerRad; // curve steps per radian of turning; 0 or less stands for the default 5.0
  int Opt;            // option bits: vxm_EngFontStdOptVertical, ...Oblique, ...Bold (never ...Mono)

  vxm_CEngFontStdVecParam(); // empty name, size 0, subdivisions 0.0, no options
  vxm_CEngFontStdVecParam(const vxm_CEngFontStdVecParam& Other);
  vxm_CEngFontStdVecParam& operator=(const vxm_CEngFontStdVecParam& Other);
  ~vxm_CEngFontStdVecParam();

  // -1, 0 or 1 by Name, Size, SubdivPerRad, Opt; a NaN subdivision count leaves the decision to Opt.
  int Compare(const vxm_CEngFontStdVecParam& Other) const;
  bool operator==(const vxm_CEngFontStdVecParam& Other) const;
  bool operator<(const vxm_CEngFontStdVecParam& Other) const;

  // The option bits of OptStr: each of the letters v, s, b anywhere in it; nothing is reported.
  static int CalcOptOfStr(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& OptStr);
  // The record of a whole identifier, split at the last '#' and the two commas after it; an empty size
  // or subdivision text gives 0. A malformed identifier, size or subdivision count is reported as an
  // error (with Info as context) and gives the default record; without a handler the message is thrown.
  static vxm_CEngFontStdVecParam CalcParamOfStr(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                const vxm_CUtilStr& Desc);
};
