// FreeType library holder (started only by a successful init, shut down once by the last owner) and
// the module's FreeType error texts.
#include <gtest/gtest.h>

#include "support/test_dies.h"

#include <string>

#include "eng/font/std/eng_font_std_freetypelib.h"
#include "support/freetype_spy.h"
#include "util/base/util_allocator.h"
#include "util/base/util_ptr.h"

namespace {

// The source name given to VXM_NEW for the holders these tests put on the heap.
const char* const kSrc = "tests/eng/eng_font_std_freetypelib_test";

// One FreeType code and the complete text expected for it.
struct ErrCase {
  int Err;
  const char* Want;
};

TEST(EngFontStdFreeTypeErrorStr, ListedCodesAndGaps)
{
  // Many rows sit on the edge of a run of codes, paired with the neighbour just outside it: 0x17
  // has its own text, 0x18 falls to the default. The default text prints the code in signed
  // decimal, so 0x18 ends in 24. The comparison is exact, so the spelling "Unknow" is part of what
  // is checked.
  const ErrCase Cases[] = {
      {0x00, "no error"},
      {0x01, "cannot open resource"},
      {0x03, "broken file"},
      {0x09, "broken offset within table"},
      {0x10, "invalid glyph index"},
      {0x17, "invalid pixel size"},
      {0x28, "invalid stream handle"},
      {0x31, "too many extensions"},
      {0x40, "out of memory"},
      {0x41, "unlisted object"},
      {0x51, "cannot open stream"},
      {0x58, "invalid frame read"},
      {0x63, "negative height while rastering"},
      {0x70, "too many registered caches"},
      {0x80, "invalid opcode"},
      {0x9A, "invalid PostScript (post) table format"},
      {0x9B, "invalid PostScript (post) table"},
      {0xA2, "ignore"},
      {0xB0, "`STARTFONT' field missing"},
      {0xB3, "`CHARS' field missing"}, // not the FONTBOUNDINGBOX entry of later FreeTypes
      {0xB6, "`BBX' field missing"},
      // Gaps, including codes that later FreeTypes define.
      {0x0A, "Unknow FreeType Error - 10"},
      {0x18, "Unknow FreeType Error - 24"},
      {0x29, "Unknow FreeType Error - 41"},
      {0x50, "Unknow FreeType Error - 80"},
      {0x64, "Unknow FreeType Error - 100"},
      {0x71, "Unknow FreeType Error - 113"},
      {0x9C, "Unknow FreeType Error - 156"},
      {0xA3, "Unknow FreeType Error - 163"},
      {0xB7, "Unknow FreeType Error - 183"},
      {-1, "Unknow FreeType Error - -1"},
      {0x100, "Unknow FreeType Error - 256"},
      {-2147483647 - 1, "Unknow FreeType Error - -2147483648"},
  };
  for (const ErrCase& C : Cases)
    EXPECT_STREQ(vxm_EngFontStdFreeTypeErrorStr(C.Err).GetChars(), C.Want) << C.Err;
}

TEST(EngFontStdFreeTypeErrorStr, HoldsExactlyTheEightyTwoCodes)
{
  const char* const Prefix = "Unknow FreeType Error - ";
  int Known = 0;
  // The range goes below zero and past one byte, so a lookup that used only the low byte would
  // show up: 0x100 would then read as code 0, "no error".
  for (int Err = -300; Err < 0x200; ++Err) {
    const vxm_CUtilStr Text = vxm_EngFontStdFreeTypeErrorStr(Err);
    // 24 is the length of Prefix including its final space; the two must change together.
    const bool Default = Text.GetSub(0, 24) == Prefix;
    // The ranges of the list, and nothing else, have their own texts.
    const bool Listed = (Err >= 0x00 && Err <= 0x09) || (Err >= 0x10 && Err <= 0x17) || (Err >= 0x20 && Err <= 0x28) ||
                        Err == 0x30 || Err == 0x31 || Err == 0x40 || Err == 0x41 || (Err >= 0x51 && Err <= 0x58) ||
                        (Err >= 0x60 && Err <= 0x63) || Err == 0x70 || (Err >= 0x80 && Err <= 0x9B) ||
                        (Err >= 0xA0 && Err <= 0xA2) || (Err >= 0xB0 && Err <= 0xB6);
    // Compared both ways: a listed code without its own text fails, and so does an unlisted code
    // that has one.
    EXPECT_EQ(!Default, Listed) << Err;
    if (!Default) {
      ++Known;
      // An empty text differs from the prefix too, so without this check it would pass as a known
      // one.
      EXPECT_FALSE(Text.IsEmpty()) << Err;
    }
  }
  // The ranges above add up in order as 10 + 8 + 9 + 2 + 2 + 8 + 4 + 1 + 28 + 3 + 7 = 82.
  EXPECT_EQ(Known, 82);
}

class EngFontStdFreeTypeLib : public ::testing::Test {
protected:
  void SetUp() override { FreeTypeSpy::Reset(); }
  // The spy is shared by every test in the process, so counts and a pending FailNextInit are
  // cleared afterwards as well.
  void TearDown() override { FreeTypeSpy::Reset(); }
  FreeTypeSpy& Spy() { return FreeTypeSpy::Get(); }
};

TEST_F(EngFontStdFreeTypeLib, StartedHolderGivesAWorkingLibraryAndShutsItDownOnce)
{
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> Lib(VXM_NEW(kSrc) vxm_CEngFontStdFreeTypeLib());
  ASSERT_EQ(Lib->Init(), 0);
  EXPECT_EQ(Spy().InitCalls, 1);
  FT_Library Handle = Lib->GetLib();
  EXPECT_EQ(Handle, Spy().LastInit);
  FT_Int Major = 0, Minor = 0, Patch = 0;
  // The three numbers start at 0, so a major version of 2 can only have come from this call.
  FT_Library_Version(Handle, &Major, &Minor, &Patch); // a live library answers
  EXPECT_EQ(Major, 2);
  Lib.Reset();
  EXPECT_EQ(Spy().DoneCalls, 1);
  // Only the handle's value is compared here; the library behind it is already shut down.
  EXPECT_EQ(Spy().LastDone, Handle);
}

TEST_F(EngFontStdFreeTypeLib, FailedInitIsDestroyedWithoutShutdown)
{
  Spy().FailNextInit = FT_Err_Out_Of_Memory;
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> Lib(VXM_NEW(kSrc) vxm_CEngFontStdFreeTypeLib());
  EXPECT_EQ(Lib->Init(), FT_Err_Out_Of_Memory); // FreeType's code, unchanged
  // The spy counts the failed attempt as well.
  EXPECT_EQ(Spy().InitCalls, 1);
  Lib.Reset();
  EXPECT_EQ(Spy().DoneCalls, 0);
}

TEST_F(EngFontStdFreeTypeLib, NeverStartedHolderIsDestroyedWithoutShutdown)
{
  vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> Lib(VXM_NEW(kSrc) vxm_CEngFontStdFreeTypeLib());
  Lib.Reset();
  // Construction alone does not start FreeType; that is left to Init.
  EXPECT_EQ(Spy().InitCalls, 0);
  EXPECT_EQ(Spy().DoneCalls, 0);
}

TEST_F(EngFontStdFreeTypeLib, SharedHolderShutsDownWhenTheLastOwnerLetsGo)
{
  // A supplier starts the holder and hands it to two fonts, which may outlive it in either order.
  for (int Order = 0; Order < 3; ++Order) {
    // SetUp runs once per test, not per round, so the counts must be cleared here for 0 and 1 to
    // hold in each order.
    FreeTypeSpy::Reset();
    vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> Suppl(VXM_NEW(kSrc) vxm_CEngFontStdFreeTypeLib());
    ASSERT_EQ(Suppl->Init(), 0);
    FT_Library Handle = Suppl->GetLib();
    vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> Font1(Suppl);
    vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib> Font2(Suppl);
    // Each row is one release order, with the supplier going first, second or last. The table
    // holds pointers to the owners because copies would be further references and keep the holder
    // alive.
    vxm_CUtilPtr<vxm_CEngFontStdFreeTypeLib>* Owners[3][3] = {
        {&Suppl, &Font1, &Font2}, {&Font1, &Suppl, &Font2}, {&Font2, &Font1, &Suppl}};
    Owners[Order][0]->Reset();
    Owners[Order][1]->Reset();
    // One owner is left at this point, so the library must still be running.
    EXPECT_EQ(Spy().DoneCalls, 0) << Order;
    Owners[Order][2]->Reset();
    EXPECT_EQ(Spy().DoneCalls, 1) << Order;
    EXPECT_EQ(Spy().LastDone, Handle) << Order;
  }
}

TEST_F(EngFontStdFreeTypeLib, GetLibOnAnUnstartedHolderAsserts)
{
  EXPECT_TRUE(vxm_TestDiesWith(
      [] {
        vxm_CEngFontStdFreeTypeLib Lib;
        Lib.GetLib();
      },
      "assertion failed: src/eng/font/std/eng_font_std_freetypelib("));
}

} // namespace
