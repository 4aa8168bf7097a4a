/*
 * Performs supplier setup as a chain: the chunk yields names, the names yield an environment, and
 * the environment yields the managers that are written into the caller's references. The fonts
 * folder and a fresh FreeType library follow. No state is kept here between calls.
 */
#include "eng/font/std/eng_font_std_setup.h"

#include "eng/font/std/eng_font_std_module.h"
#include "util/base/util_allocator.h"
#include "util/base/util_compfetch.h"
#include "util/base/util_msgreport.h"
#include "util/base/util_ownmalloc.h"
#include "vexmora_sys/sys_win32api.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_setup";

vxm_CEngFontStdSetupNames vxm_EngFontStdReadSetup(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilQlbChunk* Chunk,
                                                  bool WithFontSuppl)
{
  vxm_CEngFontStdSetupNames names;
  vxm_CUtilQlbExtract extract;
  extract.Assign(MsgHandler, Chunk);
  extract.ExtractStr(names.EnvInfo, names.EnvIdent, vxm_CUtilCoStr("env"), true, vxm_CUtilStr());
  // Without this request the key counts as unknown, so a font supplier's chunk that contains
  // "font_suppl" gets it reported below.
  if (WithFontSuppl)
    extract.ExtractStr(names.FontSupplInfo, names.FontSupplIdent, vxm_CUtilCoStr("font_suppl"), true, vxm_CUtilStr());
  // Has to follow every extraction, since keys not yet asked for are the ones reported.
  extract.CheckForUnknown();
  return names;
}

vxm_CUtilPtr<vxm_CCompEnv> vxm_EngFontStdFetchEnv(vxm_CUtilMsgHandler* MsgHandler, vxm_CCompSuppl* Suppl,
                                                  const vxm_CEngFontStdSetupNames& Names)
{
  return vxm_CompSupplObjT<vxm_CCompEnv>(MsgHandler, Names.EnvInfo, Suppl, Names.EnvIdent, vxm_EngFontStdVersionTag);
}

vxm_CUtilStr vxm_EngFontStdWindowsFontDir()
{
  // Owns the allocated buffer until return, after the result has copied its text. A directory of
  // C:\Windows gives C:\Windows\FONTS\, ready for a file name to be appended.
  vxm_CUtilOwnMalloc<char> winDir(vxm_SysWin32ApiAllocWindowsDir());
  return vxm_CUtilStr(static_cast<char*>(winDir)) + vxm_CUtilStr("\\FONTS") + vxm_CUtilStr("\\");
}

void vxm_EngFontStdStartFreeType(vxm_CUtilMsgHandler* MsgHandler, vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib>& FreeTypeLib)
{
  // The holder is the supplier's before FreeType starts in it.
  FreeTypeLib = VXM_NEW(kSrc) vxm_CEngFontStdFreeTypeLib();
  if (!FreeTypeLib)
    return;
  // The code is kept in a local because the holder is already released when the message is built.
  const int err = FreeTypeLib->Init();
  if (err != 0) {
    FreeTypeLib.Reset(); // never started: nothing to shut down
    vxm_UtilMsgReportError(MsgHandler, vxm_CUtilMsg("mod/font/lib_font_fontmgr.init",
                                                    "Initialization of FreeType library failed: [#1]",
                                                    {"", vxm_EngFontStdFreeTypeErrorStr(err)}));
  }
}

void vxm_EngFontStdSetupFontSuppl(vxm_CUtilMsgHandler* MsgHandler, vxm_CCompSuppl* Suppl,
                                  const vxm_CUtilQlbChunk* Chunk, vxm_CUtilPtr<vxm_CCompResMgr>& ResMgr,
                                  vxm_CUtilPtr<vxm_CUtilMemPool>* MemPool, vxm_CUtilStr& FontDir,
                                  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib>& FreeTypeLib)
{
  vxm_CUtilPtr<vxm_CCompEnv> env =
      vxm_EngFontStdFetchEnv(MsgHandler, Suppl, vxm_EngFontStdReadSetup(MsgHandler, Chunk, false));
  // Leaves all outputs untouched, so a repeated setup that fails here keeps the earlier manager,
  // folder and library.
  if (!env)
    return;
  // Null means that the caller wants no pool, as with the raster supplier.
  if (MemPool)
    *MemPool = env->GetMemPool();
  ResMgr = env->GetResMgr();
  FontDir = vxm_EngFontStdWindowsFontDir();
  // The new library replaces the old one; fonts made before keep theirs.
  vxm_EngFontStdStartFreeType(MsgHandler, FreeTypeLib);
}
