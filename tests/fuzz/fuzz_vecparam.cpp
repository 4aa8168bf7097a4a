// Vector font identifiers: parsed with and without a handler and parsed again from their own parts.
#include "eng/font/std/eng_font_std_vecparam.h"
#include "fuzz/fuzz_support.h"
#include "vexmora_util/util_strutil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_CFuzzInput in(Data, Size);
  const vxm_CUtilStr desc = vxm_CFuzzInput::Str(in.Rest());
  const vxm_CEngFontStdVecParam p = vxm_FuzzParse<vxm_CEngFontStdVecParam>(desc, "eng/tex/font/eng_font_std_fontvec.");
  vxm_FuzzCheck((p.Opt & ~7) == 0, "a vector identifier sets no monochrome bit");
  if (!p.Name.IsEmpty()) {
    // The name and the size with empty options and subdivisions keep the name and the size.
    const vxm_CUtilStr again = p.Name + "#" + vxm_CUtilStrUtil::StrOfInt(p.Size, 0, 0) + ",,";
    const vxm_CEngFontStdVecParam q = vxm_CEngFontStdVecParam::CalcParamOfStr(nullptr, "fuzz", again);
    vxm_FuzzCheck(q.Name == p.Name && q.Size == p.Size && q.Opt == 0 && q.SubdivPerRad == 0.0f,
                  "an identifier made of a record's parts gives those parts");
  }
  return 0;
}
