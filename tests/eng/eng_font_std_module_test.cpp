// The module's entrance, cover and root supplier, in the module's own objects and through the built
// module file loaded as the engine loads it.
#include <gtest/gtest.h>

#include <cstring>

#include "eng/font/std/eng_font_std_module.h"
#include "support/test_hooks.h"
#include "vexmora_comp/comp_modulelib.h"
#include "vexmora_util/util_msghandler.h"

namespace {
// The tag is the 16-character version string followed by a 17-character suffix. That makes 33
// characters, so the entrance reports 34 once the terminator is counted.
const char* const kTag = "vexmora_c164x12u_fwin32vc7x1debug";
const char* const kVersion = "vexmora_c164x12u";
const char* const kSrc = "src/eng/font/std/eng_font_std_module";

vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> Recorder() { return new vxm_CUtilMsgHandlerRecorder(); }

} // namespace

TEST(ModuleEntrance, EveryArgumentIsOptional)
{
  // Each output is tested by itself after this call, which passes none of them and has to return
  // without writing through a null pointer.
  Vexmora_Module_Entrance(nullptr, 0, nullptr, nullptr);
  int len = 0;
  Vexmora_Module_Entrance(&len, 0, nullptr, nullptr);
  EXPECT_EQ(len, 34);
  EXPECT_EQ(static_cast<std::size_t>(len), std::strlen(kTag) + 1);

  char buf[64];
  // The filler makes an untouched byte recognisable: an 'x' that is still there afterwards was not
  // written by the entrance.
  std::memset(buf, 'x', sizeof buf);
  Vexmora_Module_Entrance(nullptr, 0, buf, nullptr); // size 0: nothing copied
  EXPECT_EQ(buf[0], 'x');
  Vexmora_Module_Entrance(nullptr, 64, nullptr, nullptr); // no buffer: nothing copied, no crash
  Vexmora_Module_Entrance(nullptr, 64, buf, nullptr);
  EXPECT_STREQ(buf, kTag);
  // The full copy above left the tag's 'c' at index 8, so the buffer is filled again; otherwise
  // the last check could not tell an overrun from old contents.
  std::memset(buf, 'x', sizeof buf);
  // Size 8 counts the terminator, so seven characters fit: "vexmora" fills 0 to 6, the zero goes
  // to 7, and index 8 must keep its filler.
  Vexmora_Module_Entrance(nullptr, 8, buf, nullptr); // bounded copy, terminated
  EXPECT_STREQ(buf, "vexmora");
  EXPECT_EQ(buf[8], 'x');
}

TEST(ModuleEntrance, TheCoverIsOneObject)
{
  vxm_CCompModuleCover* a = nullptr;
  vxm_CCompModuleCover* b = nullptr;
  Vexmora_Module_Entrance(nullptr, 0, nullptr, &a);
  Vexmora_Module_Entrance(nullptr, 0, nullptr, &b);
  // Two null pointers would also compare equal, so this has to hold before the comparison means
  // anything and before the cover is dereferenced.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_STREQ(a->GetName().GetChars(), "eng_font_std");
  EXPECT_STREQ(a->GetBuildIdent().GetChars(),
               "vexmora_v5x0x6_t164x12u_c164x12u_ulmaris_win32_vc7x1_debug_fwin32vc7x1debug");
}

TEST(ModuleCover, EveryRootSupplierComesAfterTheCreditsNote)
{
  vxm_CCompModuleCover* cover = nullptr;
  Vexmora_Module_Entrance(nullptr, 0, nullptr, &cover);
  auto rec = Recorder();
  // The second round shows that the credits note is repeated for each supplier and not limited to
  // the first. The recorder is shared by both rounds, so its total equals the round number and the
  // newest entry sits at round - 1.
  for (int round = 1; round <= 2; ++round) {
    // A new guard in each round keeps the counts apart: one construction attributed to kSrc is
    // expected per round, not two after the second.
    vxm_TestHookGuard hooks;
    vxm_CUtilPtr<vxm_CCompSuppl> root = cover->CreateSuppl(rec, "engine ctx", "");
    ASSERT_NE(static_cast<vxm_CCompSuppl*>(root), nullptr);
    // The cover keeps no reference of its own, so the caller's pointer alone decides how long the
    // supplier lives.
    EXPECT_EQ(root->RefCnt(), 1);
    EXPECT_EQ(hooks.CountNewInfo(kSrc), 1);
    ASSERT_EQ(rec->GetCnt(), round);
    const auto& e = rec->Get(round - 1);
    EXPECT_EQ(e.Level, 1);
    EXPECT_STREQ(e.Msg.Key.GetChars(), "src/mod/font/mod_font.credits");
    ASSERT_EQ(e.Msg.GetInfoCnt(), 1);
    EXPECT_STREQ(e.Msg.GetInfo(0).GetChars(), "engine ctx");
    const char* t = e.Msg.Text.GetChars();
    // 38 is the length of the compared opening, bracket included. The text between it and the tail
    // is only searched for the site name.
    EXPECT_EQ(std::strncmp(t, "The font module is based on FreeType (", 38), 0);
    EXPECT_NE(std::strstr(t, "freetype.org"), nullptr);
    const char* tail = "). Thanks to the FreeType team for this cool piece of software. ";
    // Without this check a shorter text would make the subtraction below point before the start of
    // the string.
    ASSERT_GE(std::strlen(t), std::strlen(tail));
    EXPECT_STREQ(t + std::strlen(t) - std::strlen(tail), tail);
    EXPECT_EQ(std::strchr(t, '['), nullptr); // no placeholders
  }
  // Without a handler the note is dropped and the supplier still comes.
  EXPECT_NE(static_cast<vxm_CCompSuppl*>(cover->CreateSuppl(nullptr, "", "")), nullptr);
}

TEST(RootSupplier, AnswersAsTheFrameworksSupplier)
{
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  // The object is created as vxm_CEngFontStdCompSuppl but gives the name of its framework base, so
  // callers can't tell the module's class by its type name.
  EXPECT_STREQ(root->RttiTypeName(), "vxm_CCompSuppl");
  // RttiCast returns an untyped address. The expected pointer is converted to the same base before
  // it becomes void*, because a base subobject may lie at another address than the whole object.
  EXPECT_EQ(root->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl), static_cast<void*>(static_cast<vxm_CCompSuppl*>(root)));
  EXPECT_EQ(root->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup), nullptr);
}

TEST(RootSupplier, RefusedVersionGivesNullAndConstructsNothing)
{
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  auto rec = Recorder();
  // The guard starts after the root supplier exists, so the zero at the end speaks for the refused
  // requests.
  vxm_TestHookGuard hooks;
  // One differing digit, an empty string and a trailing blank are all refused: the version must
  // match exactly, with no trimming and no notion of a compatible one.
  for (const char* version : {"vexmora_c164x11u", "", "vexmora_c164x12u "}) {
    SCOPED_TRACE(version);
    rec->Clear();
    vxm_CUtilPtr<vxm_CCompObj> obj = root->SupplObj(rec, "ctx", "rastfontsuppl", version);
    EXPECT_EQ(static_cast<vxm_CCompObj*>(obj), nullptr);
    // Only the framework's own version report, nothing of the module's.
    ASSERT_EQ(rec->GetCnt(), 1);
    EXPECT_STREQ(rec->Get(0).Msg.Key.GetChars(), "comp/comp_suppl.version");
  }
  EXPECT_EQ(hooks.CountNewInfo(kSrc), 0);
}

TEST(RootSupplier, UnknownIdentifiersAreReportedOnce)
{
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  // These near misses show that identifiers are compared whole and with case: a blank at either
  // end, capitals or a mere ending of "rastfontsuppl" do not match.
  for (const char* ident : {"rastfontsuppl ", "", "RASTFONTSUPPL", "fontsuppl", " texsuppl"}) {
    SCOPED_TRACE(ident);
    auto rec = Recorder();
    vxm_CUtilPtr<vxm_CCompObj> obj = root->SupplObj(rec, "ctx", ident, kVersion);
    EXPECT_EQ(static_cast<vxm_CCompObj*>(obj), nullptr);
    ASSERT_EQ(rec->GetCnt(), 1);
    EXPECT_STREQ(rec->Get(0).Msg.Key.GetChars(), "comp/comp_suppl.unknown_ident");
    EXPECT_STREQ(rec->Get(0).Msg.GetInfo(0).GetChars(), "ctx");
    // The identifier is reported exactly as it was passed, so stray blanks remain visible in the
    // message.
    EXPECT_STREQ(rec->Get(0).Msg.GetInfo(1).GetChars(), ident);
  }
  // Without a handler the framework's report is dropped; the result is still null.
  EXPECT_EQ(static_cast<vxm_CCompObj*>(root->SupplObj(nullptr, "", "nothing", kVersion)), nullptr);
}

TEST(ModuleFile, LoadsThroughItsEntranceAsTheEngineDoes)
{
  auto rec = Recorder();
  vxm_CCompModuleLib lib;
  // The recorder is asked for its first message only when it has one, since a load could fail
  // without reporting anything.
  ASSERT_TRUE(lib.Load(rec, "test", VXM_TEST_MODULE_PATH)) << (rec->GetCnt() ? vxm_UtilMsgFormat(rec->Get(0).Msg).GetChars() : "");
  EXPECT_STREQ(lib.GetTag().GetChars(), kTag);
  vxm_CCompModuleCover* cover = lib.GetCover();
  ASSERT_NE(cover, nullptr);
  // The file's cover is its own static object, not the one linked into this test program.
  vxm_CCompModuleCover* linked = nullptr;
  Vexmora_Module_Entrance(nullptr, 0, nullptr, &linked);
  EXPECT_NE(cover, linked);
  EXPECT_STREQ(cover->GetName().GetChars(), "eng_font_std");
  {
    // The inner block releases the root supplier before Unload. Its code lives in the loaded file,
    // so dropping the last reference after unloading would call into memory that is gone.
    vxm_CUtilPtr<vxm_CCompSuppl> root = cover->CreateSuppl(rec, "test", "");
    ASSERT_NE(static_cast<vxm_CCompSuppl*>(root), nullptr);
    EXPECT_EQ(rec->CountKey("src/mod/font/mod_font.credits"), 1);
    EXPECT_EQ(static_cast<vxm_CCompObj*>(vxm_CompSupplObj(rec, "test", root, "nosuchsuppl", kVersion)), nullptr);
    EXPECT_EQ(rec->CountKey("comp/comp_suppl.unknown_ident"), 1);
  }
  lib.Unload();
}

TEST(ModuleFile, TheLoaderRefusesAnotherTagAndAMissingFile)
{
  auto rec = Recorder();
  vxm_CCompModuleLib lib;
  // The last argument replaces the tag the loader expects. The file opens and gives its own tag,
  // and the mismatch alone causes the refusal.
  EXPECT_FALSE(lib.Load(rec, "test", VXM_TEST_MODULE_PATH, "vexmora_c164x12u_flinux"));
  EXPECT_EQ(rec->CountKey("comp/comp_modulelib.tag"), 1);
  EXPECT_EQ(lib.GetCover(), nullptr);
  // The same library object is used again, so a refused load must leave it ready for another
  // attempt. This one fails earlier, at opening, and has its own key.
  EXPECT_FALSE(lib.Load(rec, "test", "/nonexistent/libnothing.so"));
  EXPECT_EQ(rec->CountKey("comp/comp_modulelib.open"), 1);
}
