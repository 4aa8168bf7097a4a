// vxm_BenchModelSuppliers: the font supplier and the model supplier of a model benchmark's engine side.
#pragma once
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_util/util_qlb.h"

// A new vector font supplier (FreeType started) set up from Registry's "env" and added to Registry as "fonts",
// and a new model supplier of its fonts, which is returned. Reports go to Handler (not held).
inline vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> vxm_BenchModelSuppliers(vxm_CUtilMsgHandler* Handler,
                                                                      vxm_CCompRegistry* Registry)
{
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> fonts(new vxm_CEngFontStdVecFontSuppl());
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "env", "bench");
  fonts->SetupInit(Handler, "", Registry, &chunk);
  Registry->Add("fonts", fonts);
  chunk.Add("font_suppl", "fonts", "bench");
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> models(new vxm_CEngFontStdModelSuppl());
  models->SetupInit(Handler, "", Registry, &chunk);
  return models;
}
