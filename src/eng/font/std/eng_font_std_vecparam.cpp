/*
 * Parses vector font identifiers into parameter records and orders those records. CalcParamOfStr
 * cuts the text at the separators, converts each part and returns either the complete record or a
 * default one. Both operators go through Compare, so equality and order rest on the same field
 * sequence.
 */
#include "eng/font/std/eng_font_std_vecparam.h"

#include "vexmora_util/util_strutil.h"

vxm_CEngFontStdVecParam::vxm_CEngFontStdVecParam() : Size(0), SubdivPerRad(0.0f), Opt(0) {}

vxm_CEngFontStdVecParam::vxm_CEngFontStdVecParam(const vxm_CEngFontStdVecParam& Other) = default;
vxm_CEngFontStdVecParam& vxm_CEngFontStdVecParam::operator=(const vxm_CEngFontStdVecParam& Other) = default;
vxm_CEngFontStdVecParam::~vxm_CEngFontStdVecParam() = default;

// A nonzero result ends the comparison, so a field counts only when those before it are equal:
// with the same name, sizes 12 and 14 give -1 whatever the other fields hold.
int vxm_CEngFontStdVecParam::Compare(const vxm_CEngFontStdVecParam& Other) const
{
  if (int c = vxm_EngFontStdParamCompare(Name, Other.Name))
    return c;
  if (int c = vxm_EngFontStdParamCompare(Size, Other.Size))
    return c;
  if (int c = vxm_EngFontStdParamCompare(SubdivPerRad, Other.SubdivPerRad))
    return c;
  return vxm_EngFontStdParamCompare(Opt, Other.Opt);
}

bool vxm_CEngFontStdVecParam::operator==(const vxm_CEngFontStdVecParam& Other) const { return Compare(Other) == 0; }
bool vxm_CEngFontStdVecParam::operator<(const vxm_CEngFontStdVecParam& Other) const { return Compare(Other) < 0; }

int vxm_CEngFontStdVecParam::CalcOptOfStr(vxm_CUtilMsgHandler*, const vxm_CUtilStr&, const vxm_CUtilStr& OptStr)
{
  // "m" (monochrome) means something to raster fonts only.
  return vxm_EngFontStdParamOptOfStr(OptStr, vxm_EngFontStdOptVertical | vxm_EngFontStdOptOblique | vxm_EngFontStdOptBold);
}

vxm_CEngFontStdVecParam vxm_CEngFontStdVecParam::CalcParamOfStr(vxm_CUtilMsgHandler* MsgHandler,
                                                                const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc)
{
  vxm_CEngFontStdVecParam param;
  int pos[3]; // the last '#', the first ',' after it, the next ','
  // For "a#12,b,8" the positions are 1, 4 and 6: the size is the 2 characters from 2, the options
  // the 1 character from 5, and the subdivision count the tail from 7.
  if (!vxm_EngFontStdParamSplit(Desc, 2, pos)) {
    vxm_EngFontStdParamReportError(
        MsgHandler, "eng/tex/font/eng_font_std_fontvec.paramstr_format",
        "Font identifier \"[1]\" does not have the format 'resource#size,options,subdivperrad'. ", Info, Desc, nullptr);
    return param;
  }
  const int h = pos[0], c1 = pos[1], c2 = pos[2];
  vxm_CUtilStr sizeStr = Desc.GetSub(h + 1, c1 - h - 1);
  int size = 0;
  // The empty text is tested first so that it keeps size 0 instead of reaching ParseInt and being
  // reported as an error.
  if (!sizeStr.IsEmpty() && !vxm_CUtilStrUtil::ParseInt(size, sizeStr)) {
    vxm_EngFontStdParamReportError(MsgHandler, "eng/tex/font/eng_font_std_fontvec.paramstr_size",
                                   vxm_EngFontStdParamSizeText, Info, Desc, &sizeStr);
    return param;
  }
  const int opt = CalcOptOfStr(MsgHandler, Info, Desc.GetSub(c1 + 1, c2 - c1 - 1));
  // Everything after the second comma, further commas included, is the subdivision count.
  vxm_CUtilStr subdivStr = Desc.GetTail(c2 + 1);
  float subdiv = 0.0f;
  if (!subdivStr.IsEmpty() && !vxm_CUtilStrUtil::ParseFloat(subdiv, subdivStr)) {
    vxm_EngFontStdParamReportError(
        MsgHandler, "eng/tex/font/eng_font_std_fontvec.paramstr_subdiv_per_rad",
        "Syntax error in subdivision-per-radiant specification \"[2]\" of font identifier \"[1]\". ", Info, Desc,
        &subdivStr);
    return param;
  }
  // Fields are assigned only once every part has parsed. The error returns above therefore hand
  // back an empty Name, which the supplier takes as a refusal.
  param.Name = Desc.GetSub(0, h);
  param.Size = size;
  param.SubdivPerRad = subdiv;
  param.Opt = opt;
  return param;
}
