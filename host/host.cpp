// The host plays the engine: it loads the font module through its entrance, prints what the module
// says of itself, creates the root supplier and asks it for the suppliers named on the command line.
#include <cstdio>
#include <cstring>
#include <vector>

#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_modulelib.h"
#include "vexmora_util/util_msghandler.h"

namespace {
const char* const kVersion = "vexmora_c164x12u";

void PrintHelp()
{
  std::printf(
      "usage: host [--module FILE] [--info TEXT] [SUPPLIER...]\n"
      "\n"
      "Loads the standard font module (by default the one built beside this host) through its entrance,\n"
      "prints its compatibility tag, name and build identification, creates its root supplier (the credits\n"
      "note appears on standard error) and asks it, at version %s, for each SUPPLIER named\n"
      "(rastfontsuppl, vecfontsuppl, texsuppl, modelsuppl). Messages go to standard error, one per line.\n"
      "Exit status: 0 when the module loaded, 1 when it did not, 2 on bad usage.\n",
      kVersion);
}
} // namespace

int main(int argc, char** argv)
{
  const char* modulePath = VXM_HOST_MODULE_PATH;
  const char* info = "host";
  std::vector<const char*> suppls;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      PrintHelp();
      return 0;
    } else if (!std::strcmp(argv[i], "--module") && i + 1 < argc) {
      modulePath = argv[++i];
    } else if (!std::strcmp(argv[i], "--info") && i + 1 < argc) {
      info = argv[++i];
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      std::fprintf(stderr, "host: unknown or incomplete option %s (try --help)\n", argv[i]);
      return 2;
    } else {
      suppls.push_back(argv[i]);
    }
  }

  vxm_CUtilPtr<vxm_CUtilMsgHandler> handler(new vxm_CUtilMsgHandlerStderr());
  vxm_CCompModuleLib module;
  if (!module.Load(handler, info, modulePath))
    return 1;
  {
    vxm_CCompModuleCover* cover = module.GetCover();
    std::printf("compatibility tag: %s\n", module.GetTag().GetChars());
    std::printf("module name: %s\n", cover->GetName().GetChars());
    std::printf("build identification: %s\n", cover->GetBuildIdent().GetChars());
    std::fflush(stdout);
    vxm_CUtilPtr<vxm_CCompSuppl> root = cover->CreateSuppl(handler, info, "");
    if (!root) {
      std::fprintf(stderr, "host: the module gave no root supplier\n");
      return 1;
    }
    for (const char* ident : suppls) {
      vxm_CUtilPtr<vxm_CCompObj> obj = vxm_CompSupplObj(handler, info, root, ident, kVersion);
      if (obj) {
        std::printf("supplier %s: %s\n", ident, obj->RttiTypeName());
      } else {
        std::printf("supplier %s: none\n", ident);
      }
    }
    // Everything the module made is released here, before the module is unloaded.
  }
  module.Unload();
  return 0;
}
