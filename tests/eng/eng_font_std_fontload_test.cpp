// What raster and vector fonts share: fonts-folder names, reading the file, the face and its metrics.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "eng/font/std/eng_font_std_fontload.h"
#include "support/rast_fixture.h"

TEST(FontsFolderName, OnlyNamesThatStayInsideTheFolder)
{
  struct Case {
    const char* Name;
    bool Inside;
  } cases[] = {
      {"DejaVuSans.ttf", true},
      {"sub/DejaVuSans.ttf", true},
      {"sub\\DejaVuSans.ttf", true},
      {"a/b\\c.ttf", true},
      {"..x.ttf", true},
      {"x..", true},
      {"./x.ttf", true},
      {"", true},
      {"..", false},
      {"../x.ttf", false},
      {"..\\x.ttf", false},
      {"sub/../x.ttf", false},
      {"sub\\..\\..\\x.ttf", false},
      {"sub/..", false},
      {"/etc/passwd", false},
      {"\\\\server\\x.ttf", false},
      {"\\x.ttf", false},
      {"C:\\x.ttf", false},
      {"c:x.ttf", false},
      {"1:x.ttf", true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(vxm_EngFontStdIsFontsFolderName(k.Name), k.Inside) << k.Name;
}

// Raster and vector fonts reach the fonts folder by the same rule: sub-folders inside it are read, names that
// leave it are refused with one report and read nothing.
TEST_F(RastFixture, FontsFolderNamesOfBothFontKinds)
{
  ::mkdir((WinDir + "/FONTS/sub").c_str(), 0755);
  WriteFile(WinDir + "/FONTS/sub/DejaVuSans.ttf", ReadFile(kDejaVuSans));
  WriteFile(ResDir + "/DejaVuSans.ttf", ReadFile(kDejaVuSans)); // reachable from the resources only
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> rs = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vs = MakeVecSuppl();
  struct Case {
    const char* Name;
    bool Read;
  } cases[] = {
      {"@sub/DejaVuSans.ttf", true},     {"@sub\\DejaVuSans.ttf", true},
      {"@DejaVuSans.ttf", true},         {"@..", false},
      {"@../res/DejaVuSans.ttf", false}, {"@sub\\..\\..\\res\\DejaVuSans.ttf", false},
      {"@/etc/passwd", false},           {"@C:\\DejaVuSans.ttf", false},
  };
  for (const Case& k : cases) {
    for (bool vector : {false, true}) {
      SCOPED_TRACE(std::string(k.Name) + (vector ? " vector" : " raster"));
      Rec->Clear();
      const std::string desc = std::string(k.Name) + (vector ? "#16,," : "#16,");
      vxm_CUtilPtr<vxm_CEngFont> f;
      if (vector)
        f = static_cast<vxm_CEngFontStdVecFont*>(VecFont(vs, desc.c_str()));
      else
        f = static_cast<vxm_CEngFontStdRastFont*>(Font(rs, desc.c_str()));
      ASSERT_TRUE(f);
      EXPECT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.font_file_name"), k.Read ? 0 : 1);
      EXPECT_EQ(Rec->CountKey("mod/font/lib_font_fontmgr.loading_font_file"), k.Read ? 1 : 0);
      EXPECT_EQ(f->GetHeight() > 0.0f, k.Read);
      EXPECT_EQ(static_cast<bool>(f->GetGlyph('A')), k.Read);
    }
  }
}
