// Font file bytes through a vector font. The input is one byte choosing the size, one byte of option bits (v,
// s, b) and the choice of a subdivision count, then the font file. The font is loaded from a resource, its
// glyphs are created and their geometry taken into a pool; the resource changes to the same bytes (the font
// reloads and must give the same glyphs), then to half of them and to nothing, each time followed by taking the
// glyphs again.
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_vecfont.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  // A supplier of its own over the process's resource folder, with the world's memory pool.
  static vxm_CUtilPtr<vxm_CCompRegistry> reg(new vxm_CCompRegistry());
  static vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> suppl = vxm_FuzzMakeVecSuppl(
      w.Sink, reg, new vxm_CCompResMgr(w.Sink, vxm_FuzzResDir().c_str()), w.MemPool, (vxm_FuzzResDir() + "/").c_str());
  vxm_CFuzzInput in(Data, Size);
  static const int kSizes[] = {0, 1, 7, 12, 16, 33, 64, 200};
  const int size = kSizes[in.Byte() % 8];
  const int opt = in.Byte();
  std::string letters = ",";
  for (int bit = 0; bit < 3; ++bit)
    if (opt & (1 << bit))
      letters += "vsb"[bit];
  static const char* const kSubdivs[] = {"", "1", "5", "0.5", "40", "1e30", "-3", "0"};
  const std::string bytes = in.Rest();
  vxm_FuzzWriteRes(bytes);
  const std::string desc = "f#" + std::to_string(size) + letters + "," + kSubdivs[(opt >> 3) % 8];
  vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(w.Sink, "fuzz", desc.c_str(), vxm_FuzzVersion);
  vxm_FuzzCheck(obj, "a font comes for every file");
  vxm_CUtilPtr<vxm_CEngFont> font = vxm_FuzzFontOf(obj);
  vxm_FuzzCheck(font, "a vector font is a font");
  vxm_FuzzReloads(suppl->ResMgr, bytes, [&] { return vxm_FuzzUseVecFont(font); });
  return 0;
}
