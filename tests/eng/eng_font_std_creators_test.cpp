// The exported creators as the module's own code sees them: what they allocate and give back, and how long the
// objects they make live.
#include <gtest/gtest.h>

#include "eng/font/std/eng_font_std.h"
#include "support/freetype_spy.h"
#include "support/rast_fixture.h"
#include "support/test_hooks.h"

namespace {
const char* const kCreatorSrc = "src/eng/font/std/eng_font_std";
}

TEST_F(RastFixture, CreatorsAllocateOnBehalfOfTheModulesMainFile)
{
  vxm_TestAllocRecorder rec;
  vxm_CUtilPtr<vxm_CCompSuppl> suppls[] = {vxm_EngFontStdCompSupplCreate(),
                                           vxm_EngFontStdRastFontSupplCreate(Rec, "", ResMgr, ""),
                                           vxm_EngFontStdVecFontSupplCreate(Rec, "", ResMgr, ""),
                                           vxm_EngFontStdTexSupplCreate(), vxm_EngFontStdModelSupplCreate()};
  for (const auto& s : suppls)
    EXPECT_TRUE(s);
  EXPECT_EQ(rec.Count(vxm_TestAllocCall::NewInfo, kCreatorSrc), 5);
  EXPECT_EQ(rec.Live(kCreatorSrc), 5);
  for (auto& s : suppls)
    s.Reset();
  EXPECT_EQ(rec.Live(kCreatorSrc), 0);
}

// Dropping the only reference destroys the supplier at once; its FreeType library goes with it unless a font
// still holds the library.
TEST_F(RastFixture, ACreatedRasterSupplierGoesWithItsLastReference)
{
  FreeTypeSpy::Reset();
  vxm_CUtilPtr<vxm_CCompSuppl> alone = vxm_EngFontStdRastFontSupplCreate(Rec, "", ResMgr, "");
  EXPECT_EQ(FreeTypeSpy::Get().InitCalls, 1);
  alone.Reset();
  EXPECT_EQ(FreeTypeSpy::Get().DoneCalls, 1);

  vxm_CUtilPtr<vxm_CCompSuppl> withFont = vxm_EngFontStdRastFontSupplCreate(Rec, "", ResMgr, "");
  vxm_CUtilPtr<vxm_CCompObj> font = withFont->SupplObj(Rec, "req", "DejaVuSans.ttf#16,", "vexmora_c164x12u");
  ASSERT_TRUE(font);
  withFont.Reset();
  EXPECT_EQ(FreeTypeSpy::Get().DoneCalls, 1); // the font holds the library
  font.Reset();
  EXPECT_EQ(FreeTypeSpy::Get().DoneCalls, 2);
}

// A constructor that throws (without a handler, a failed FreeType start is thrown from the supplier's
// constructor) leaves no allocation behind: the block goes back through the matching delete.
TEST_F(RastFixture, AThrowingConstructorLeavesNoAllocationBehind)
{
  for (bool vector : {false, true}) {
    SCOPED_TRACE(vector ? "vector" : "raster");
    FreeTypeSpy::Reset();
    FreeTypeSpy::Get().FailNextInit = FT_Err_Out_Of_Memory;
    vxm_TestAllocRecorder rec;
    bool thrown = false;
    try {
      if (vector)
        vxm_EngFontStdVecFontSupplCreate(nullptr, "", ResMgr, "");
      else
        vxm_EngFontStdRastFontSupplCreate(nullptr, "", ResMgr, "");
    } catch (const vxm_CUtilMsg& m) {
      thrown = true;
      EXPECT_STREQ(m.Key.GetChars(), "mod/font/lib_font_fontmgr.init");
    }
    EXPECT_TRUE(thrown);
    const std::vector<vxm_TestAllocCall> news = rec.Calls(vxm_TestAllocCall::NewInfo, kCreatorSrc);
    ASSERT_EQ(news.size(), 1u);
    const std::vector<vxm_TestAllocCall> frees = rec.Frees(news[0].P);
    ASSERT_EQ(frees.size(), 1u);
    EXPECT_EQ(frees[0].What, vxm_TestAllocCall::DeleteInfo); // the delete that matches the new with file and line
    EXPECT_EQ(frees[0].File, kCreatorSrc);
    EXPECT_EQ(frees[0].Line, news[0].Line);
    EXPECT_EQ(rec.Live(), 0);
  }
}

// A heap that gives nothing: no constructor runs and the result is null.
TEST_F(RastFixture, ANullBlockGivesANullResult)
{
  vxm_TestAllocRecorder rec;
  rec.FailNext(vxm_TestAllocCall::NewInfo);
  EXPECT_FALSE(vxm_EngFontStdTexSupplCreate());
  rec.FailNext(vxm_TestAllocCall::NewInfo);
  FreeTypeSpy::Reset();
  EXPECT_FALSE(vxm_EngFontStdRastFontSupplCreate(Rec, "", ResMgr, ""));
  EXPECT_EQ(FreeTypeSpy::Get().InitCalls, 0);
}
