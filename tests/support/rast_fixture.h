// Test support: a resource folder, a fonts folder and an engine environment for raster and vector font tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "eng/font/std/eng_font_std_rastfont.h"
#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "eng/font/std/eng_font_std_vecfont.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_util/util_msghandler.h"

// A handler that throws every error and fatal message it is handed (level 2 and above), after counting it.
struct ThrowingHandler : vxm_CUtilMsgHandler {
  void Report(int Level, const vxm_CUtilMsg& Msg) override
  {
    if (Level < 2)
      return;
    ++Errors;
    throw Msg;
  }
  int Errors = 0;
};

// Each test gets its own folders below the build tree (tests run as parallel processes):
// ResDir holds the resources (DejaVuSans.ttf and the derived test fonts by name), WinDir/FONTS the
// fonts folder (DejaVuSans.ttf). VXM_WINDOWS_DIR points at WinDir for the test's life.
class RastFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A supplier made as the root supplier makes it and set up with "env" = "engine_env".
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> MakeSuppl();
  // The font of Desc from Suppl (context "req", the module's version), or null.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> Font(vxm_CEngFontStdRastFontSuppl* Suppl, const char* Desc);
  // A vector font supplier made and set up the same way.
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> MakeVecSuppl();
  // The vector font of Desc from Suppl (context "req", the module's version), or null.
  vxm_CUtilPtr<vxm_CEngFontStdVecFont> VecFont(vxm_CEngFontStdVecFontSuppl* Suppl, const char* Desc);
  // Copies a font into the resource folder under Name: From names a file of the resource folder's
  // sources (DejaVuSans.ttf) or, with FromGen, of the derived test fonts.
  void CopyRes(const char* From, const char* Name, bool FromGen = false);
  void WriteRes(const char* Name, const std::string& Bytes);
  static std::string ReadFile(const std::string& Path);
  static void WriteFile(const std::string& Path, const std::string& Bytes);

  std::string ResDir, WinDir;
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> Rec;
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;
  vxm_CUtilPtr<vxm_CCompRegistry> Registry;

private:
  std::string m_SavedWinDir;
  bool m_HadWinDir = false;
};

// Where Debian puts DejaVu Sans.
constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
