#include "eng/font/std/eng_font_std_rastparam.h"

#include "util/base/util_msgreport.h"
#include "vexmora_util/util_strutil.h"

namespace {
// -1 or 1 when the two floats are ordered, 0 when they are equal or either is NaN.
int CompareFloat(float A, float B) { return A < B ? -1 : A > B ? 1 : 0; }
int CompareInt(int A, int B) { return A < B ? -1 : A > B ? 1 : 0; }
} // namespace

vxm_CEngFontStdRastParam::vxm_CEngFontStdRastParam() : Size(0), Opt(0), Delta(0.0f), Matrix(1.0f) {}

vxm_CEngFontStdRastParam::vxm_CEngFontStdRastParam(const vxm_CEngFontStdRastParam& Other) = default;
vxm_CEngFontStdRastParam& vxm_CEngFontStdRastParam::operator=(const vxm_CEngFontStdRastParam& Other) = default;
vxm_CEngFontStdRastParam::~vxm_CEngFontStdRastParam() = default;

int vxm_CEngFontStdRastParam::Compare(const vxm_CEngFontStdRastParam& Other) const
{
  if (Name < Other.Name)
    return -1;
  if (Name > Other.Name)
    return 1;
  const int ints[] = {CompareInt(Size, Other.Size), CompareInt(Opt, Other.Opt)};
  for (int c : ints)
    if (c)
      return c;
  const float mine[] = {Delta.x, Delta.y, Matrix.xx, Matrix.xy, Matrix.yx, Matrix.yy};
  const float theirs[] = {Other.Delta.x, Other.Delta.y, Other.Matrix.xx, Other.Matrix.xy, Other.Matrix.yx, Other.Matrix.yy};
  for (int i = 0; i < 6; ++i)
    if (int c = CompareFloat(mine[i], theirs[i]))
      return c;
  return 0;
}

bool vxm_CEngFontStdRastParam::operator==(const vxm_CEngFontStdRastParam& Other) const { return Compare(Other) == 0; }
bool vxm_CEngFontStdRastParam::operator<(const vxm_CEngFontStdRastParam& Other) const { return Compare(Other) < 0; }

int vxm_CEngFontStdRastParam::CalcOptOfStr(vxm_CUtilMsgHandler*, const vxm_CUtilStr&, const vxm_CUtilStr& OptStr)
{
  int opt = 0;
  if (OptStr.SearchChar('v', 0) >= 0)
    opt |= vxm_EngFontStdOptVertical;
  if (OptStr.SearchChar('s', 0) >= 0)
    opt |= vxm_EngFontStdOptOblique;
  if (OptStr.SearchChar('b', 0) >= 0)
    opt |= vxm_EngFontStdOptBold;
  if (OptStr.SearchChar('m', 0) >= 0)
    opt |= vxm_EngFontStdOptMono;
  return opt;
}

vxm_CEngFontStdRastParam vxm_CEngFontStdRastParam::CalcParamOfStr(vxm_CUtilMsgHandler* MsgHandler,
                                                                  const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc)
{
  vxm_CEngFontStdRastParam param;
  int h = Desc.SearchCharRev('#', -1);
  int c = h < 0 ? -1 : Desc.SearchChar(',', h + 1);
  if (h < 0 || c < 0) {
    vxm_UtilMsgReportError(MsgHandler,
                           vxm_CUtilMsg("eng/tex/font/eng_font_std_fontrast.paramstr_format",
                                        "Font identifier \"[1]\" does not have the format 'resource#size,options'. ",
                                        {Info, Desc}));
    return param;
  }
  vxm_CUtilStr sizeStr = Desc.GetSub(h + 1, c - h - 1);
  int size = 0;
  if (!vxm_CUtilStrUtil::ParseInt(size, sizeStr)) {
    vxm_UtilMsgReportError(MsgHandler,
                           vxm_CUtilMsg("eng/tex/font/eng_font_std_fontrast.paramstr_size",
                                        "Syntax error in size specification \"[2]\" of font identifier \"[1]\". ",
                                        {Info, Desc, sizeStr}));
    return param;
  }
  param.Name = Desc.GetSub(0, h);
  param.Size = size;
  param.Opt = CalcOptOfStr(MsgHandler, Info, Desc.GetTail(c));
  return param;
}
