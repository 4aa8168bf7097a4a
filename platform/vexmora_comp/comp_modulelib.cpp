/*
 * Load opens a library, finds its entrance, compares its tag and only then keeps its cover. Each
 * failure after the opening goes through Unload, so a failed Load leaves no handle, entrance or
 * cover behind. The cover comes from the library and must not be used after Unload.
 */
#include "vexmora_comp/comp_modulelib.h"

#include <dlfcn.h>

#include <vector>

const char* const vxm_CompModuleTag = "vexmora_c164x12u_fwin32vc7x1debug";

namespace {
void ReportLoad(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const char* Reason, const char* Text,
                const vxm_CUtilStr& Path, const vxm_CUtilStr& Detail)
{
  // Placeholders count from 0, so [1] is the path and [2] the detail.
  vxm_UtilMsgReportIfHandler(MsgHandler, 2,
                             vxm_CUtilMsg(vxm_CUtilStr("comp/comp_modulelib.") + Reason, Text, {Info, Path, Detail}));
}
} // namespace

vxm_CCompModuleLib::vxm_CCompModuleLib() : m_Handle(nullptr), m_Entrance(nullptr), m_Cover(nullptr) {}

vxm_CCompModuleLib::~vxm_CCompModuleLib() { Unload(); }

bool vxm_CCompModuleLib::Load(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Path,
                              const vxm_CUtilStr& ExpectedTag)
{
  Unload();
  // RTLD_NOW makes unresolved functions fail here instead of at their first call.
  m_Handle = dlopen(Path.GetChars(), RTLD_NOW | RTLD_LOCAL);
  if (!m_Handle) {
    const char* err = dlerror();
    ReportLoad(MsgHandler, Info, "open", "Cannot open module file \"[1]\": [2]", Path, err ? err : "");
    return false;
  }
  void* sym = dlsym(m_Handle, "Vexmora_Module_Entrance");
  if (!sym) {
    ReportLoad(MsgHandler, Info, "no_entrance", "Module file \"[1]\" has no entrance.", Path, "");
    Unload();
    return false;
  }
  m_Entrance = reinterpret_cast<vxm_CompModuleEntranceFunc>(sym);
  int len = 0;
  // The entrance is called twice: first for the tag's length alone, then with a buffer of that
  // size.
  m_Entrance(&len, 0, nullptr, nullptr);
  if (len <= 0 || len > 4096) {
    ReportLoad(MsgHandler, Info, "tag", "Module \"[1]\" hands out no usable compatibility tag.", Path, "");
    Unload();
    return false;
  }
  // The extra zero byte ends the string even if the module fills all len bytes.
  std::vector<char> buf(static_cast<std::size_t>(len) + 1, 0);
  vxm_CCompModuleCover* cover = nullptr;
  m_Entrance(nullptr, len, buf.data(), &cover);
  m_Tag = vxm_CUtilStr(buf.data());
  if (!(m_Tag == ExpectedTag)) {
    ReportLoad(MsgHandler, Info, "tag", "Module \"[1]\" has the compatibility tag \"[2]\", which this engine does not accept.",
               Path, m_Tag);
    Unload();
    return false;
  }
  if (!cover) {
    ReportLoad(MsgHandler, Info, "no_cover", "Module \"[1]\" hands out no module cover.", Path, "");
    Unload();
    return false;
  }
  m_Cover = cover;
  return true;
}

void vxm_CCompModuleLib::Unload()
{
  // Also runs when nothing is loaded, as at the start of Load and in the destructor.
  m_Cover = nullptr;
  m_Entrance = nullptr;
  if (m_Handle)
    dlclose(m_Handle);
  m_Handle = nullptr;
}
