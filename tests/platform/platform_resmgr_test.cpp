// The stand-in resource manager: names stay inside its folder, recipients hear of changes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_msghandler.h"

namespace {
std::string Folder()
{
  std::string dir = std::string(VXM_TEST_BINARY_DIR) + "/resmgr_res";
  ::mkdir(dir.c_str(), 0755);
  ::mkdir((dir + "/sub").c_str(), 0755);
  return dir;
}

void Write(const std::string& Path, const std::string& Bytes)
{
  std::FILE* f = std::fopen(Path.c_str(), "wb");
  std::fwrite(Bytes.data(), 1, Bytes.size(), f);
  std::fclose(f);
}

// Counts its notifications; optionally asks for its resource again from inside the notification,
// as a font does when it reloads.
struct Watcher : vxm_CUtilNotifRecip {
  void HandleNotif() override
  {
    ++Told;
    if (Mgr) {
      Unregister();
      vxm_CUtilStr info;
      vxm_CUtilPtr<vxm_CUtilStream> s;
      bool final = false;
      Mgr->GetResStream("", Name, 1, 1, info, s, final, this);
      LastSize = s ? static_cast<int>(s->GetSize()) : -1;
    }
  }
  int Told = 0;
  int LastSize = -2;
  vxm_CCompResMgr* Mgr = nullptr;
  const char* Name = nullptr;
};
} // namespace

TEST(ResMgr, NamesThatLeaveTheFolderGiveNoStream)
{
  std::string dir = Folder();
  Write(dir + "/sub/a.bin", "abc");
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  vxm_CUtilPtr<vxm_CCompResMgr> mgr(new vxm_CCompResMgr(rec, dir.c_str()));
  for (const char* bad : {"", "/etc/passwd", "\\etc\\passwd", "..\\resmgr_res\\sub\\a.bin", "sub/../../x", "C:\\x", "sub/.."}) {
    SCOPED_TRACE(bad);
    rec->Clear();
    vxm_CUtilStr info;
    vxm_CUtilPtr<vxm_CUtilStream> s;
    bool final = true;
    Watcher w;
    mgr->GetResStream("ctx", bad, 1, 1, info, s, final, &w);
    EXPECT_EQ(static_cast<vxm_CUtilStream*>(s), nullptr);
    EXPECT_FALSE(final);
    EXPECT_FALSE(w.IsRegistered());
    EXPECT_EQ(rec->CountKey("comp/comp_resmgr.name_outside"), 1);
  }
  for (const char* good : {"sub\\a.bin", "sub/a.bin", "./sub/a.bin", "sub/..a.bin-not-there"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(vxm_CCompResMgr::IsNameInside(good));
  }
  vxm_CUtilStr info;
  vxm_CUtilPtr<vxm_CUtilStream> s;
  bool final = false;
  mgr->GetResStream("ctx", "sub\\a.bin", 1, 1, info, s, final, nullptr);
  ASSERT_NE(static_cast<vxm_CUtilStream*>(s), nullptr);
  EXPECT_TRUE(final);
  EXPECT_EQ(s->GetSize(), 3);
}

TEST(ResMgr, RecipientsHearOfChangesAndMayAskAgainWhileTold)
{
  std::string dir = Folder();
  Write(dir + "/b.bin", "12345");
  vxm_CUtilPtr<vxm_CCompResMgr> mgr(new vxm_CCompResMgr(nullptr, dir.c_str()));
  Watcher w;
  w.Mgr = mgr;
  w.Name = "b.bin";
  vxm_CUtilStr info;
  vxm_CUtilPtr<vxm_CUtilStream> s;
  bool final = false;
  mgr->GetResStream("", "b.bin", 1, 1, info, s, final, &w);
  EXPECT_TRUE(w.IsRegistered());
  EXPECT_EQ(mgr->CheckForChanges(), 0);
  Write(dir + "/b.bin", "1234567890");
  EXPECT_EQ(mgr->CheckForChanges(), 1);
  EXPECT_EQ(w.Told, 1);
  EXPECT_EQ(w.LastSize, 10);
  EXPECT_TRUE(w.IsRegistered()); // registered again from inside its own notification
  EXPECT_TRUE(mgr->NotifyChanged("b.bin"));
  EXPECT_EQ(w.Told, 2);
  EXPECT_FALSE(mgr->NotifyChanged("never-asked.bin"));
  // A resource that vanishes is a change too; the recipient then gets no stream.
  std::remove((dir + "/b.bin").c_str());
  EXPECT_EQ(mgr->CheckForChanges(), 1);
  EXPECT_EQ(w.LastSize, -1);
  // A manager that goes first leaves its recipients unregistered.
  mgr.Reset();
  EXPECT_FALSE(w.IsRegistered());
}
