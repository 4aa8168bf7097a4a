/*
 * Turns the text of a raster font identifier into a record and puts such records in order. Parsing
 * splits the text first, then reads the size, and only then fills the record, so both failures
 * report an error and return the default record. Equality and less-than both rest on the one
 * comparison, so they cannot disagree.
 */
#include "eng/font/std/eng_font_std_rastparam.h"

#include "util/base/util_msgreport.h"
#include "vexmora_util/util_strutil.h"

const char vxm_EngFontStdParamSizeText[] = "Syntax error in size specification \"[2]\" of font identifier \"[1]\". ";

int vxm_EngFontStdParamCompare(const vxm_CUtilStr& A, const vxm_CUtilStr& B)
{
  if (A < B)
    return -1;
  if (A > B)
    return 1;
  return 0;
}

int vxm_EngFontStdParamCompare(int A, int B) { return A < B ? -1 : A > B ? 1 : 0; }

int vxm_EngFontStdParamCompare(float A, float B) { return A < B ? -1 : A > B ? 1 : 0; }

int vxm_EngFontStdParamOptOfStr(const vxm_CUtilStr& OptStr, int Letters)
{
  static const struct {
    char Letter;
    int Bit;
  } letters[] = {{'v', vxm_EngFontStdOptVertical},
                 {'s', vxm_EngFontStdOptOblique},
                 {'b', vxm_EngFontStdOptBold},
                 {'m', vxm_EngFontStdOptMono}};
  int opt = 0;
  // Each letter is searched on its own, so order and repetition do not matter: ",bvb" gives 4 | 1
  // = 5. A letter whose bit is not in Letters is passed over even when present.
  for (const auto& l : letters)
    if ((Letters & l.Bit) && OptStr.SearchChar(l.Letter, 0) >= 0)
      opt |= l.Bit;
  return opt;
}

bool vxm_EngFontStdParamSplit(const vxm_CUtilStr& Desc, int CommaCnt, int* Pos)
{
  // Only the last '#' splits, so a name may contain '#'; the commas are searched after it, so a name
  // may contain ',' as well.
  Pos[0] = Desc.SearchCharRev('#', -1);
  if (Pos[0] < 0)
    return false;
  // Pos must have room for CommaCnt + 1 indices. Each search starts just past the previous hit, so
  // the indices strictly rise; after a failure the entries beyond the failed one stay unset.
  for (int k = 1; k <= CommaCnt; ++k) {
    Pos[k] = Desc.SearchChar(',', Pos[k - 1] + 1);
    if (Pos[k] < 0)
      return false;
  }
  return true;
}

void vxm_EngFontStdParamReportError(vxm_CUtilMsgHandler* MsgHandler, const char* Key, const char* Text,
                                    const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc, const vxm_CUtilStr* BadText)
{
  vxm_CUtilMsg msg;
  msg.Key = Key;
  msg.Text = Text;
  // The order of the infos matters, because the texts refer to them by number from 0: Info is 0,
  // Desc is [1] and BadText is [2].
  msg.AddInfo(Info);
  msg.AddInfo(Desc);
  if (BadText)
    msg.AddInfo(*BadText);
  vxm_UtilMsgReportError(MsgHandler, msg);
}

vxm_CEngFontStdRastParam::vxm_CEngFontStdRastParam() : Size(0), Opt(0), Delta(0.0f), Matrix(1.0f) {}

vxm_CEngFontStdRastParam::vxm_CEngFontStdRastParam(const vxm_CEngFontStdRastParam& Other) = default;
vxm_CEngFontStdRastParam& vxm_CEngFontStdRastParam::operator=(const vxm_CEngFontStdRastParam& Other) = default;
vxm_CEngFontStdRastParam::~vxm_CEngFontStdRastParam() = default;

int vxm_CEngFontStdRastParam::Compare(const vxm_CEngFontStdRastParam& Other) const
{
  // The first nonzero result decides, so a later field counts only when all earlier ones compare
  // equal: with the same name, size 12 sorts before size 20 whatever the options.
  if (int c = vxm_EngFontStdParamCompare(Name, Other.Name))
    return c;
  if (int c = vxm_EngFontStdParamCompare(Size, Other.Size))
    return c;
  if (int c = vxm_EngFontStdParamCompare(Opt, Other.Opt))
    return c;
  const float mine[] = {Delta.x, Delta.y, Matrix.xx, Matrix.xy, Matrix.yx, Matrix.yy};
  const float theirs[] = {Other.Delta.x, Other.Delta.y, Other.Matrix.xx, Other.Matrix.xy, Other.Matrix.yx, Other.Matrix.yy};
  for (int i = 0; i < 6; ++i)
    if (int c = vxm_EngFontStdParamCompare(mine[i], theirs[i]))
      return c;
  return 0;
}

bool vxm_CEngFontStdRastParam::operator==(const vxm_CEngFontStdRastParam& Other) const { return Compare(Other) == 0; }
bool vxm_CEngFontStdRastParam::operator<(const vxm_CEngFontStdRastParam& Other) const { return Compare(Other) < 0; }

// Unknown letters are ignored rather than reported, so the handler and the context go unused.
int vxm_CEngFontStdRastParam::CalcOptOfStr(vxm_CUtilMsgHandler*, const vxm_CUtilStr&, const vxm_CUtilStr& OptStr)
{
  return vxm_EngFontStdParamOptOfStr(OptStr, vxm_EngFontStdOptVertical | vxm_EngFontStdOptOblique |
                                                 vxm_EngFontStdOptBold | vxm_EngFontStdOptMono);
}

vxm_CEngFontStdRastParam vxm_CEngFontStdRastParam::CalcParamOfStr(vxm_CUtilMsgHandler* MsgHandler,
                                                                  const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc)
{
  vxm_CEngFontStdRastParam param;
  int pos[2]; // the last '#', the first ',' after it
  if (!vxm_EngFontStdParamSplit(Desc, 1, pos)) {
    vxm_EngFontStdParamReportError(MsgHandler, "eng/tex/font/eng_font_std_fontrast.paramstr_format",
                                   "Font identifier \"[1]\" does not have the format 'resource#size,options'. ",
                                   Info, Desc, nullptr);
    return param;
  }
  const int h = pos[0], c = pos[1];
  // For "a#b,c#20,m" h is 5 and c is 8, so the size text starts at 6, has 8 - 5 - 1 = 2 characters
  // and reads "20".
  vxm_CUtilStr sizeStr = Desc.GetSub(h + 1, c - h - 1);
  int size = 0;
  // The empty size text goes to the integer parser too, which refuses it.
  if (!vxm_CUtilStrUtil::ParseInt(size, sizeStr)) {
    vxm_EngFontStdParamReportError(MsgHandler, "eng/tex/font/eng_font_std_fontrast.paramstr_size",
                                   vxm_EngFontStdParamSizeText, Info, Desc, &sizeStr);
    return param;
  }
  // The record is filled only from here on, after both checks have passed, so the error returns
  // above never carry a half-parsed identifier.
  param.Name = Desc.GetSub(0, h);
  param.Size = size;
  // The options text is the whole tail, its leading comma included.
  param.Opt = CalcOptOfStr(MsgHandler, Info, Desc.GetTail(c));
  return param;
}
