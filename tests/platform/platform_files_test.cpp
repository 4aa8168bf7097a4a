// The stand-in engine's file stream, Windows directory and setup-chunk extractor.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "util/base/util_ownmalloc.h"
#include "vexmora_sys/sys_win32api.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"
#include "vexmora_util/util_stream.h"

namespace {
// Binary mode keeps the bytes as given, so a test can count on exact sizes. An existing file of
// the same name is overwritten, which is why each caller passes its own name.
std::string TempFile(const char* Name, const std::string& Bytes)
{
  std::string path = std::string(VXM_TEST_BINARY_DIR) + "/" + Name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(Bytes.data(), 1, Bytes.size(), f);
  std::fclose(f);
  return path;
}
} // namespace

TEST(CachedFile, ReadsAFileGivenWithBackslashes)
{
  std::string path = TempFile("cachedfile_a.bin", "0123456789");
  std::string engine = path;
  for (char& c : engine)
    if (c == '/')
      c = '\\';
  vxm_CUtilPtr<vxm_CUtilStream> s(new vxm_CUtilCachedFile(nullptr, "", "", engine.c_str(), 10, -1));
  ASSERT_TRUE(s->IsValid());
  EXPECT_EQ(s->GetSize(), 10);
  char buf[4] = {};
  // Position 6 plus 4 bytes ends exactly at the size of 10, so this read still leaves the stream
  // valid. Only the next byte goes past the end, and moving back to 0 afterwards does not revive
  // the stream.
  s->SetPos(6);
  s->Read(4, buf);
  EXPECT_TRUE(s->IsValid());
  EXPECT_EQ(std::string(buf, 4), "6789");
  s->Read(1, buf); // past the end: the stream turns invalid for good
  EXPECT_FALSE(s->IsValid());
  s->SetPos(0);
  EXPECT_FALSE(s->IsValid());
}

TEST(CachedFile, AMissingFileGivesAnInvalidStreamAndOneReport)
{
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  vxm_CUtilPtr<vxm_CUtilStream> s(new vxm_CUtilCachedFile(rec, "ctx", "", "/nonexistent\\dir\\x.ttf", 10, -1));
  EXPECT_FALSE(s->IsValid());
  EXPECT_EQ(s->GetSize(), 0);
  ASSERT_EQ(rec->GetCnt(), 1);
  // Info 1 carries the path after its backslashes were turned into slashes, not the text passed
  // in.
  EXPECT_STREQ(rec->Get(0).Msg.GetInfo(1).GetChars(), "/nonexistent/dir/x.ttf");
  // A limit shows only the first bytes.
  std::string path = TempFile("cachedfile_b.bin", "abcdef");
  vxm_CUtilPtr<vxm_CUtilStream> l(new vxm_CUtilCachedFile(nullptr, "", "", path.c_str(), 10, 3));
  EXPECT_EQ(l->GetSize(), 3);
}

TEST(WindowsDir, ComesFromTheSettingWithADefault)
{
  const char* old = std::getenv("VXM_WINDOWS_DIR");
  // A copy is needed because setenv and unsetenv may invalidate the text that getenv returned.
  // From here on, the old pointer only tells whether the variable was set at all.
  std::string saved = old ? old : "";
  setenv("VXM_WINDOWS_DIR", "C:\\WINDOWS", 1);
  {
    vxm_CUtilOwnMalloc<char> dir(vxm_SysWin32ApiAllocWindowsDir());
    EXPECT_STREQ(static_cast<char*>(dir), "C:\\WINDOWS");
  }
  unsetenv("VXM_WINDOWS_DIR");
  {
    vxm_CUtilOwnMalloc<char> dir(vxm_SysWin32ApiAllocWindowsDir());
    EXPECT_STREQ(static_cast<char*>(dir), ".");
  }
  // When the variable was not set before, unsetenv has already restored that state.
  if (old)
    setenv("VXM_WINDOWS_DIR", saved.c_str(), 1);
}

TEST(QlbExtract, ReportsEveryKeyNobodyAskedFor)
{
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "engine_env", "setup.qlb:1");
  chunk.Add("foo", "1", "setup.qlb:2");
  chunk.Add("bar", "2", "setup.qlb:3");
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  vxm_CUtilQlbExtract ex;
  ex.Assign(rec, &chunk);
  vxm_CUtilStr info, value;
  EXPECT_TRUE(ex.ExtractStr(info, value, "env", true, ""));
  EXPECT_STREQ(value.GetChars(), "engine_env");
  EXPECT_STREQ(info.GetChars(), "setup.qlb:1");
  // An optional key that is absent yields false and the default, with no message. Asking for "env"
  // above marked it as known, so the check below finds just "foo" and "bar", in the order they
  // were added.
  EXPECT_FALSE(ex.ExtractStr(info, value, "font_suppl", false, "dflt"));
  EXPECT_STREQ(value.GetChars(), "dflt");
  EXPECT_EQ(rec->GetCnt(), 0);
  ex.CheckForUnknown();
  ASSERT_EQ(rec->GetCnt(), 2);
  EXPECT_STREQ(rec->Get(0).Msg.GetInfo(1).GetChars(), "foo");
  EXPECT_STREQ(rec->Get(1).Msg.GetInfo(1).GetChars(), "bar");
  // A required key that is missing is reported; a null chunk reads as empty.
  rec->Clear();
  // Assigning again starts afresh: "foo" and "bar" of the earlier chunk are not reported a second
  // time, so the count stays at the one missing-key message.
  ex.Assign(rec, nullptr);
  EXPECT_FALSE(ex.ExtractStr(info, value, "env", true, ""));
  EXPECT_EQ(rec->CountKey("util/qlb/util_qlbextract.missing_key"), 1);
  ex.CheckForUnknown();
  EXPECT_EQ(rec->GetCnt(), 1);
}
