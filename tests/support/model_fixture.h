// Test support: ModelFixture, the resource folder and engine environment of RastFixture with a vector font supplier
// ("vecfonts") and a model supplier over it, and vxm_TestElemStr, one element of a model string.
#pragma once
#include <string>

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelsuppl.h"
#include "support/rast_fixture.h"
#include "vexmora_util/util_qlb.h"

// Text in FontIdent at the base point (X, 0, 0): Forw (1, 0, 0), Up (0, 1, 0), Extrude (0, 0, -4), bevel 1, 0.2,
// texture scales 0.1, aligned left.
inline std::string vxm_TestElemStr(const std::string& FontIdent, const std::string& Text, int X = 0)
{
  return FontIdent + "|" + std::to_string(X) + ",0,0|1,0,0|0,1,0|0,0,-4|1,0.2|0.1,0.1|l|" + Text;
}

class ModelFixture : public RastFixture {
protected:
  void SetUp() override
  {
    RastFixture::SetUp();
    Registry->Add("vecfonts", MakeVecSuppl());
  }
  // A model supplier set up with "env" = "engine_env" and "font_suppl" = FontSuppl.
  vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> ModelSuppl(const char* FontSuppl = "vecfonts")
  {
    vxm_CUtilPtr<vxm_CEngFontStdModelSuppl> s(new vxm_CEngFontStdModelSuppl());
    vxm_CUtilQlbChunk chunk;
    chunk.Add("env", "engine_env", "test setup");
    chunk.Add("font_suppl", FontSuppl, "test setup");
    s->SetupInit(Rec, "", Registry, &chunk);
    return s;
  }
  // The model of the string Desc (context "req") reported to Handler, or null.
  vxm_CUtilPtr<vxm_CEngFontStdModel> Model(const std::string& Desc, vxm_CUtilMsgHandler* Handler,
                                           const char* FontSuppl = "vecfonts")
  {
    vxm_CUtilPtr<vxm_CCompObj> obj = ModelSuppl(FontSuppl)->SupplObj(Handler, "req", Desc.c_str(), "");
    if (!obj)
      return vxm_CUtilPtr<vxm_CEngFontStdModel>();
    return vxm_CUtilPtr<vxm_CEngFontStdModel>(static_cast<vxm_CEngFontStdModel*>(
        static_cast<vxm_CEngModel*>(obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel))));
  }
  // The same with the fixture's recorder and the usage and layer "draw|a,b,c,d,e|" in front of Elems.
  vxm_CUtilPtr<vxm_CEngFontStdModel> Model(const std::string& Elems) { return Model("draw|a,b,c,d,e|" + Elems, Rec); }
};
