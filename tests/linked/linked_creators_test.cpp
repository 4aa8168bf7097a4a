// A program that links the module directly, as a caller of its exported creators would: it sees only the
// module's exported functions and records, and makes suppliers and a font model through them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "eng/font/std/eng_font_std.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"

namespace {
const char* const kVersion = "vexmora_c164x12u";
const char* const kDejaVuDir = "/usr/share/fonts/truetype/dejavu";

// The object a supplier gives for Desc, cast to T through the engine's RTTI, or null.
template <class T>
T* Fetch(vxm_CCompSuppl* Suppl, vxm_CUtilMsgHandler* Handler, const char* Desc, const vxm_CUtilRttiDesc& TDesc,
         vxm_CUtilPtr<vxm_CCompObj>& Holder)
{
  Holder = vxm_CompSupplObj(Handler, "linked", Suppl, Desc, kVersion);
  return Holder ? static_cast<T*>(Holder->RttiCast(&TDesc)) : nullptr;
}

// Sets a supplier up with the chunk's keys through its setup interface.
void SetUpSuppl(vxm_CCompSuppl* Suppl, vxm_CUtilMsgHandler* Handler, vxm_CCompSuppl* Registry,
                const vxm_CUtilQlbChunk& Chunk)
{
  auto* setup = static_cast<vxm_CCompSetup*>(Suppl->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup));
  ASSERT_NE(setup, nullptr);
  setup->SetupInit(Handler, "linked", Registry, &Chunk);
  setup->SetupDone();
}

class Linked : public ::testing::Test {
protected:
  void SetUp() override
  {
    Rec = new vxm_CUtilMsgHandlerRecorder();
    ResMgr = new vxm_CCompResMgr(Rec, kDejaVuDir);
    Pool = new vxm_CUtilMemPool();
    Atoms = new vxm_CUtilAtomMgr();
    Registry = new vxm_CCompRegistry();
    Registry->Add("env", new vxm_CCompEnv(ResMgr, Pool, Atoms));
  }
  void TearDown() override { Registry->Clear(); }

  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> Rec;
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;
  vxm_CUtilPtr<vxm_CUtilMemPool> Pool;
  vxm_CUtilPtr<vxm_CUtilAtomMgr> Atoms;
  vxm_CUtilPtr<vxm_CCompRegistry> Registry;
};
} // namespace

TEST_F(Linked, EveryCallMakesANewObject)
{
  vxm_CUtilPtr<vxm_CCompSuppl> a = vxm_EngFontStdCompSupplCreate(), b = vxm_EngFontStdCompSupplCreate();
  ASSERT_TRUE(a && b);
  EXPECT_NE(static_cast<vxm_CCompSuppl*>(a), static_cast<vxm_CCompSuppl*>(b));
  vxm_CUtilPtr<vxm_CCompSuppl> t1 = vxm_EngFontStdTexSupplCreate(), t2 = vxm_EngFontStdTexSupplCreate();
  EXPECT_NE(static_cast<vxm_CCompSuppl*>(t1), static_cast<vxm_CCompSuppl*>(t2));
  vxm_CUtilPtr<vxm_CCompSuppl> m1 = vxm_EngFontStdModelSupplCreate(), m2 = vxm_EngFontStdModelSupplCreate();
  EXPECT_NE(static_cast<vxm_CCompSuppl*>(m1), static_cast<vxm_CCompSuppl*>(m2));
  EXPECT_STREQ(t1->RttiTypeName(), "vxm_CEngFontStdTexSuppl");
  EXPECT_STREQ(m1->RttiTypeName(), "vxm_CEngFontStdModelSuppl");
  // The root supplier made here serves the others as the module's own does.
  vxm_CUtilPtr<vxm_CCompObj> vec = vxm_CompSupplObj(Rec, "linked", a, "vecfontsuppl", kVersion);
  ASSERT_TRUE(vec);
  EXPECT_STREQ(vec->RttiTypeName(), "vxm_CEngFontStdVecFontSuppl");
}

TEST_F(Linked, FontSuppliersReadyWithoutASetup)
{
  vxm_CUtilPtr<vxm_CCompSuppl> rast = vxm_EngFontStdRastFontSupplCreate(Rec, "linked", ResMgr, "");
  vxm_CUtilPtr<vxm_CCompSuppl> rast2 = vxm_EngFontStdRastFontSupplCreate(Rec, "linked", ResMgr, "");
  ASSERT_TRUE(rast && rast2);
  EXPECT_NE(static_cast<vxm_CCompSuppl*>(rast), static_cast<vxm_CCompSuppl*>(rast2));
  vxm_CUtilPtr<vxm_CCompObj> holder;
  vxm_CEngFont* font = Fetch<vxm_CEngFont>(rast, Rec, "DejaVuSans.ttf#24,", vxm_UtilRttiDesc_vxm_CEngFont, holder);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->IsRasterizable());
  ASSERT_TRUE(font->GetGlyph('A'));
  EXPECT_GT(font->GetGlyph('A')->GetAdvance().x, 0.0f);

  // A vector font supplier made here has no memory pool: its fonts load, make no glyphs and say so once.
  vxm_CUtilPtr<vxm_CCompSuppl> vec = vxm_EngFontStdVecFontSupplCreate(Rec, "linked", ResMgr, "");
  vxm_CUtilPtr<vxm_CCompObj> vecHolder;
  vxm_CEngFont* vecFont =
      Fetch<vxm_CEngFont>(vec, Rec, "DejaVuSans.ttf#24,,", vxm_UtilRttiDesc_vxm_CEngFont, vecHolder);
  ASSERT_NE(vecFont, nullptr);
  EXPECT_TRUE(vecFont->IsVectorizable());
  EXPECT_GT(vecFont->GetHeight(), 0.0f);
  Rec->Clear();
  EXPECT_FALSE(vecFont->GetGlyph('A'));
  EXPECT_FALSE(vecFont->GetGlyph('B'));
  EXPECT_EQ(Rec->CountKey("mod/font/lib_font_font.no_mem_pool"), 1);
  // Set up with an environment as well, the supplier's new fonts make glyphs with outlines.
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "env", "linked");
  SetUpSuppl(vec, Rec, Registry, chunk);
  vecFont = Fetch<vxm_CEngFont>(vec, Rec, "DejaVuSans.ttf#24,,", vxm_UtilRttiDesc_vxm_CEngFont, vecHolder);
  ASSERT_NE(vecFont, nullptr);
  vxm_CUtilPtr<vxm_CEngGlyph> g = vecFont->GetGlyph('A');
  ASSERT_TRUE(g);
  vxm_CUtilMemPoolFrm frame(Pool);
  int vertCnt = 0, edgeCnt = 0, triCnt = 0;
  vxm_CUtilVec2f *points, *normals;
  float* coords;
  unsigned int *edges, *tris;
  g->GetGeometry(Pool, vertCnt, points, normals, coords, edgeCnt, edges, triCnt, tris);
  EXPECT_GT(vertCnt, 0);
  EXPECT_GT(triCnt, 0);
}

TEST_F(Linked, AFontModelFromRecordsAndFromAString)
{
  // The records built by the caller: one layer, one element with a vector font, and one usage atom.
  vxm_CUtilPtr<vxm_CCompSuppl> vec = vxm_EngFontStdVecFontSupplCreate(Rec, "linked", ResMgr, "");
  vxm_CUtilQlbChunk envChunk;
  envChunk.Add("env", "env", "linked");
  SetUpSuppl(vec, Rec, Registry, envChunk);
  vxm_CUtilPtr<vxm_CCompObj> fontHolder;
  vxm_CEngFont* font = Fetch<vxm_CEngFont>(vec, Rec, "DejaVuSans.ttf#48,,3", vxm_UtilRttiDesc_vxm_CEngFont, fontHolder);
  ASSERT_NE(font, nullptr);
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
  vxm_CEngFontStdModelLayer layer;
  for (int i = 0; i < 5; ++i)
    layer.Str[i] = vxm_CUtilStr::ByChar(static_cast<char>('a' + i));
  layers.InsertBack(layer);
  vxm_CUtilArray<vxm_CEngFontStdModelElem> elems;
  vxm_CEngFontStdModelElem elem;
  elem.Font = font;
  elem.Base = vxm_CUtilVec3f(0.0f, 0.0f, 0.0f);
  elem.Forw = vxm_CUtilVec3f(1.0f, 0.0f, 0.0f);
  elem.Up = vxm_CUtilVec3f(0.0f, 1.0f, 0.0f);
  elem.Extrude = vxm_CUtilVec3f(0.0f, 0.0f, -10.0f);
  elem.BevelWidth = 1.0f;
  elem.BevelDepth = 0.1f;
  elem.TexScale = elem.SideTexScale = 0.02f;
  elem.AlignDeltaX = elem.AlignDeltaY = 0.0f;
  elem.Text = "Vx";
  elems.InsertBack(elem);
  vxm_CUtilPtr<vxm_CUtilAtom> draw = Atoms->GetAtom("draw");
  vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>> usage;
  usage.Insert(draw);
  vxm_CUtilPtr<vxm_CEngModel> model = vxm_EngFontStdModelCreate(Rec, "linked", "by hand", Pool, usage, layers, elems);
  ASSERT_TRUE(model);
  EXPECT_STREQ(model->GetDesc().GetChars(), "by hand");
  vxm_CUtilPtr<vxm_CEngModel> again = vxm_EngFontStdModelCreate(Rec, "linked", "by hand", Pool, usage, layers, elems);
  EXPECT_NE(static_cast<vxm_CEngModel*>(model), static_cast<vxm_CEngModel*>(again));
  {
    vxm_CUtilMemPoolFrm frame(Pool);
    vxm_CEngMeshCompos compos;
    model->GetMeshCompos(0, 0, Pool, draw, 0, 0, 0.0f, 0.0f, true, compos);
    ASSERT_NE(compos.MeshData, nullptr);
    EXPECT_GT(compos.MeshData->Topol.VertCnt, 0);
    EXPECT_GT(compos.BoundExt.x, 0.0f);
  }

  // The model supplier made here, set up with the environment and the vector font supplier.
  Registry->Add("fonts", vec);
  vxm_CUtilPtr<vxm_CCompSuppl> models = vxm_EngFontStdModelSupplCreate();
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "env", "linked");
  chunk.Add("font_suppl", "fonts", "linked");
  SetUpSuppl(models, Rec, Registry, chunk);
  vxm_CUtilPtr<vxm_CCompObj> modelHolder;
  vxm_CEngModel* fromString = Fetch<vxm_CEngModel>(
      models, Rec, "draw|a,b,c,d,e|DejaVuSans.ttf#48,,3|0,0,0|1,0,0|0,1,0|0,0,-10|1,0.1|0.02,0.02|cm|Vx",
      vxm_UtilRttiDesc_vxm_CEngModel, modelHolder);
  ASSERT_NE(fromString, nullptr);
  vxm_CUtilMemPoolFrm frame(Pool);
  vxm_CEngMeshCompos compos;
  fromString->GetMeshCompos(0, 0, Pool, draw, 0, 0, 0.0f, 0.0f, true, compos);
  ASSERT_NE(compos.MeshData, nullptr);
  EXPECT_GT(compos.MeshData->Topol.VertCnt, 0);
}
