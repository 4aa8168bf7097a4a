/*
 * Builds a separate engine environment for each test, partly on disk and partly in memory, and
 * takes it down afterwards. SetUp writes the folders and fonts, redirects VXM_WINDOWS_DIR, then
 * registers an environment object as "engine_env". The supplier makers pass that same name in
 * their setup chunk, so the strings must agree. Tests then ask a supplier for a font by
 * description and get it back as its concrete class.
 */
#include "support/rast_fixture.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "vexmora_util/util_qlb.h"

// A file that cannot be opened reads as an empty string, the same as an empty file, so callers
// test empty() to notice a missing font.
std::string RastFixture::ReadFile(const std::string& Path)
{
  std::ifstream in(Path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RastFixture::WriteFile(const std::string& Path, const std::string& Bytes)
{
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

void RastFixture::SetUp()
{
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite A and test B get the folder rast/A.B. mkdir makes one level at a time, so parents come
  // first; its result is ignored, so folders left by an earlier run are reused.
  std::string base = std::string(VXM_TEST_BINARY_DIR) + "/rast/" + t->test_suite_name() + "." + t->name();
  ::mkdir((std::string(VXM_TEST_BINARY_DIR) + "/rast").c_str(), 0755);
  ::mkdir(base.c_str(), 0755);
  ResDir = base + "/res";
  WinDir = base + "/win";
  ::mkdir(ResDir.c_str(), 0755);
  ::mkdir(WinDir.c_str(), 0755);
  ::mkdir((WinDir + "/FONTS").c_str(), 0755);
  const std::string dejavu = ReadFile(kDejaVuSans);
  ASSERT_FALSE(dejavu.empty()) << kDejaVuSans << " is missing: install fonts-dejavu-core";
  WriteFile(ResDir + "/DejaVuSans.ttf", dejavu);
  WriteFile(WinDir + "/FONTS/DejaVuSans.ttf", dejavu);
  CopyRes("tiny.otf", "tiny.otf", true);

  const char* old = std::getenv("VXM_WINDOWS_DIR");
  // An unset variable and one set to an empty string are different states; the flag lets TearDown
  // restore either.
  m_HadWinDir = old != nullptr;
  m_SavedWinDir = old ? old : "";
  setenv("VXM_WINDOWS_DIR", WinDir.c_str(), 1);

  Rec = new vxm_CUtilMsgHandlerRecorder();
  ResMgr = new vxm_CCompResMgr(Rec, ResDir.c_str());
  Registry = new vxm_CCompRegistry();
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_CUtilAtomMgr> atoms(new vxm_CUtilAtomMgr());
  Registry->Add("engine_env", new vxm_CCompEnv(ResMgr, pool, atoms));
}

void RastFixture::TearDown()
{
  Registry->Clear();
  if (m_HadWinDir)
    setenv("VXM_WINDOWS_DIR", m_SavedWinDir.c_str(), 1);
  else
    unsetenv("VXM_WINDOWS_DIR");
}

vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> RastFixture::MakeSuppl()
{
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "test setup");
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s(new vxm_CEngFontStdRastFontSuppl());
  s->SetupInit(Rec, "", Registry, &chunk);
  s->SetupDone();
  return s;
}

vxm_CUtilPtr<vxm_CEngFontStdRastFont> RastFixture::Font(vxm_CEngFontStdRastFontSuppl* Suppl, const char* Desc)
{
  vxm_CUtilPtr<vxm_CCompObj> obj = Suppl->SupplObj(Rec, "req", Desc, "vexmora_c164x12u");
  if (!obj)
    return vxm_CUtilPtr<vxm_CEngFontStdRastFont>();
  // p addresses the vxm_CEngFont part of the object, so it has to be cast to exactly that type
  // before going down to the concrete class. The downcast is unchecked and relies on Suppl making
  // raster fonts.
  void* p = obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont);
  return vxm_CUtilPtr<vxm_CEngFontStdRastFont>(
      static_cast<vxm_CEngFontStdRastFont*>(static_cast<vxm_CEngFont*>(p)));
}

vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> RastFixture::MakeVecSuppl()
{
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "test setup");
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s(new vxm_CEngFontStdVecFontSuppl());
  s->SetupInit(Rec, "", Registry, &chunk);
  s->SetupDone();
  return s;
}

vxm_CUtilPtr<vxm_CEngFontStdVecFont> RastFixture::VecFont(vxm_CEngFontStdVecFontSuppl* Suppl, const char* Desc)
{
  vxm_CUtilPtr<vxm_CCompObj> obj = Suppl->SupplObj(Rec, "req", Desc, "vexmora_c164x12u");
  if (!obj)
    return vxm_CUtilPtr<vxm_CEngFontStdVecFont>();
  // The same two-step cast as in Font, here relying on Suppl making vector fonts.
  void* p = obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont);
  return vxm_CUtilPtr<vxm_CEngFontStdVecFont>(static_cast<vxm_CEngFontStdVecFont*>(static_cast<vxm_CEngFont*>(p)));
}

void RastFixture::CopyRes(const char* From, const char* Name, bool FromGen)
{
  // Without FromGen the source is already in ResDir, so the call makes a second copy of it under
  // another name.
  std::string src = FromGen ? std::string(VXM_TEST_FONTS_DIR) + "/" + From : ResDir + "/" + From;
  std::string bytes = ReadFile(src);
  ASSERT_FALSE(bytes.empty()) << src;
  WriteFile(ResDir + "/" + Name, bytes);
}

void RastFixture::WriteRes(const char* Name, const std::string& Bytes) { WriteFile(ResDir + "/" + Name, Bytes); }
