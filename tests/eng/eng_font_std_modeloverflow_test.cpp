// Finite model strings whose sums overflow the float range: the mesh is whole and finite, or empty with one report
// per own build; and bounds of finite points near the top of the range.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "support/model_fixture.h"
#include "support/model_mesh_support.h"

namespace {
const char* const kNotFinite = "eng/model/special/eng_font_std_model.mesh_not_finite";

// The part of an element after its font identifier.
std::string Placement(const char* Base, const char* Forw, const char* Up, const char* Extrude, const char* Bevel,
                      const char* TexScales)
{
  return std::string("|") + Base + "|" + Forw + "|" + Up + "|" + Extrude + "|" + Bevel + "|" + TexScales + "|cm|AB";
}

// The mesh of a request into a pool of its own; checks the invariants every mesh keeps.
struct Request {
  vxm_CUtilMemPool Pool;
  vxm_CUtilMemPoolFrm Frm{&Pool};
  vxm_CEngMeshData Mesh;

  explicit Request(vxm_CEngFontStdModel* M) { M->BuildMeshData(&Pool, nullptr, &Mesh, nullptr); }
};
} // namespace

class ModelOverflowFixture : public ModelFixture {
protected:
  void SetUp() override
  {
    ModelFixture::SetUp();
    CopyRes("tiny.ttf", "changing.ttf", true);
  }
};

TEST_F(ModelOverflowFixture, SumsBeyondTheFloatRangeGiveTheEmptyMeshWithOneReportPerBuild)
{
  struct Case {
    const char* What;
    std::string Elem;
    bool Empty;
  } cases[] = {
      {"an ordinary text", Placement("0,0,0", "1,0,0", "0,1,0", "0,0,-4", "1,0.2", "1,1"), false},
      {"vectors of 1e38", Placement("0,0,0", "1e38,0,0", "0,1e38,0", "0,0,-4", "1,0.2", "1,1"), true},
      {"1e30 in every field",
       Placement("1e30,1e30,1e30", "1e30,1e30,1e30", "1e30,1e30,1e30", "1e30,1e30,1e30", "1e30,1e30", "1e30,1e30"),
       true},
      {"texture scales of 1e38", Placement("0,0,0", "1,0,0", "0,1,0", "0,0,-4", "1,0.2", "1e38,1e38"), true},
      {"a base point of 3e38", Placement("3e38,3e38,3e38", "1,0,0", "0,1,0", "0,0,-4", "1,0.2", "1,1"), false},
      {"a base point of -3e38", Placement("-3e38,-3e38,-3e38", "1,0,0", "0,1,0", "0,0,-4", "0,0", "1,1"), false},
      {"an extrusion across the range", Placement("-3e38,0,0", "1,0,0", "0,1,0", "3.4e38,0,0", "0,0", "1,1"), false},
      // Far wider than any stroke: every glyph is built without inset, so nothing overflows.
      {"a bevel width of 1e38", Placement("0,0,0", "1,0,0", "0,1,0", "0,0,-4", "1e38,0.2", "1,1"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Rec->Clear();
    vxm_CUtilPtr<vxm_CEngFontStdModel> m = Model("changing.ttf#24,,2" + c.Elem);
    ASSERT_TRUE(m);
    const int reports = c.Empty ? 1 : 0;
    EXPECT_EQ(Rec->CountKey(kNotFinite), reports);
    EXPECT_EQ(Rec->GetCnt(), 1 + reports) << "the font's loading note and that";
    vxm_CUtilVec3f cen, ext;
    m->GetBound(cen, ext);
    EXPECT_TRUE(cen.IsFinite() && ext.IsFinite());
    {
      Request r(m);
      const vxm_TestMeshView v(r.Mesh);
      EXPECT_EQ(v.Pos.empty(), c.Empty);
      EXPECT_EQ(v.Packets.size(), 5u);
      for (std::size_t i = 0; i < v.Pos.size(); ++i)
        ASSERT_TRUE(v.Pos[i].IsFinite() && v.Normal[i].IsFinite() && vxm_EngFontStdModelIsFinite(v.Tex[i])) << i;
      EXPECT_TRUE(r.Mesh.BoundCen.IsFinite() && r.Mesh.BoundExt.IsFinite());
      // The box holds every point.
      for (const vxm_CUtilVec3f& p : v.Pos) {
        const vxm_CUtilVec3f lo = cen - ext, hi = cen + ext;
        ASSERT_TRUE(p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z);
      }
    }
    EXPECT_EQ(Rec->CountKey(kNotFinite), reports); // the request says nothing

    // A changed font file builds the model again, with other outlines (whether a wide bevel overflows depends on
    // the sharpest corner): one more report exactly when that mesh is empty.
    WriteRes("changing.ttf", ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/tiny.otf"));
    ASSERT_TRUE(ResMgr->NotifyChanged("changing.ttf"));
    Request again(m);
    const vxm_TestMeshView v(again.Mesh);
    for (std::size_t i = 0; i < v.Pos.size(); ++i)
      ASSERT_TRUE(v.Pos[i].IsFinite() && v.Normal[i].IsFinite() && vxm_EngFontStdModelIsFinite(v.Tex[i])) << i;
    EXPECT_EQ(Rec->CountKey(kNotFinite), reports + (v.Pos.empty() ? 1 : 0));
    CopyRes("tiny.ttf", "changing.ttf", true);
  }
}

TEST_F(ModelOverflowFixture, TheBoxOfOrdinaryPointsIsTheHalfSumAndHalfDifferenceAsBefore)
{
  // Where the sum of the extremes stays finite the box is (max + min) * 0.5 and (max - min) * 0.5 to the bit; where
  // it would overflow, the halves are added instead.
  for (const char* base : {"0,0,0", "-17.3,4.1e-3,2e5", "3e38,3e38,3e38", "-3.3e38,1e38,-3.4e38"}) {
    SCOPED_TRACE(base);
    vxm_CUtilPtr<vxm_CEngFontStdModel> m =
        Model("DejaVuSans.ttf#24,,2" + Placement(base, "1,0,0", "0,0.7,0.7", "0,0,-4", "1,0.2", "1,1"));
    ASSERT_TRUE(m);
    Request r(m);
    const vxm_TestMeshView v(r.Mesh);
    ASSERT_FALSE(v.Pos.empty());
    vxm_CUtilVec3f lo(FLT_MAX), hi(-FLT_MAX);
    for (const vxm_CUtilVec3f& p : v.Pos) {
      lo.AssignMin(p);
      hi.AssignMax(p);
    }
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    const float c[3] = {r.Mesh.BoundCen.x, r.Mesh.BoundCen.y, r.Mesh.BoundCen.z};
    const float e[3] = {r.Mesh.BoundExt.x, r.Mesh.BoundExt.y, r.Mesh.BoundExt.z};
    for (int k = 0; k < 3; ++k) {
      const float sum = (h[k] + l[k]) * 0.5f, diff = (h[k] - l[k]) * 0.5f;
      EXPECT_EQ(c[k], vxm_UtilFloatIsFinite(sum) ? sum : h[k] * 0.5f + l[k] * 0.5f) << k;
      EXPECT_EQ(e[k], vxm_UtilFloatIsFinite(diff) ? diff : h[k] * 0.5f - l[k] * 0.5f) << k;
      EXPECT_TRUE(vxm_UtilFloatIsFinite(c[k]) && vxm_UtilFloatIsFinite(e[k]));
    }
  }
}
