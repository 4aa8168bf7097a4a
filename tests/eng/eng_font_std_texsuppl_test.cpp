// The font texture supplier: the font texture string with its messages and property letters, the
// version check, the setup, and how the root supplier serves "texsuppl".
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_tex.h"
#include "eng/font/std/eng_font_std_texsuppl.h"
#include "support/test_hooks.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"

namespace {
// The version tag the suppliers accept. The refusal tests pass "vexmora_c164x11u", which differs
// from it in one digit.
const char* const kV = "vexmora_c164x12u";
const char* const kSep = "eng/font/std/eng_font_std_tex.missing_sep";
const char* const kWidth = "eng/font/std/eng_font_std_tex.width_syntax";
// Keys are compared with EXPECT_STREQ, which is case-sensitive, so the capital H must stay as the
// supplier reports it.
const char* const kHeight = "eng/font/std/eng_font_std_tex.Height_syntax";

// Two equal requests to Suppl, which must give two objects.
std::pair<vxm_CUtilPtr<vxm_CCompObj>, vxm_CUtilPtr<vxm_CCompObj>> RequestTwice(vxm_CCompSuppl* Suppl,
                                                                             vxm_CUtilMsgHandler* Handler,
                                                                             const char* Desc)
{
  // The first object is still held while the second is made, so the allocator cannot reuse its
  // address and different pointers do prove different objects.
  vxm_CUtilPtr<vxm_CCompObj> a = Suppl->SupplObj(Handler, "req", Desc, kV);
  vxm_CUtilPtr<vxm_CCompObj> b = Suppl->SupplObj(Handler, "req", Desc, kV);
  // An ASSERT macro returns without a value and so cannot stand in a function that returns a pair.
  // Callers therefore check both pointers again before using them.
  EXPECT_TRUE(a && b);
  EXPECT_NE(static_cast<vxm_CCompObj*>(a), static_cast<vxm_CCompObj*>(b));
  return {a, b};
}

// Gives a borrowed pointer that is valid only while the caller holds Obj. The result of RttiCast
// is taken as the interface asked for, vxm_CEngFontTex, and only then cast down to the concrete
// class; a direct cast would skip any address adjustment between the two. A null Obj or a refused
// cast gives null.
vxm_CEngFontStdTex* AsTex(vxm_CCompObj* Obj)
{
  if (!Obj)
    return nullptr;
  return static_cast<vxm_CEngFontStdTex*>(static_cast<vxm_CEngFontTex*>(Obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFontTex)));
}
} // namespace

TEST(FontTexSuppl, StringsThatGiveAFontTexture)
{
  // The letters after the first '|' are bits combined with OR: r is 0x02, m is 0x10, c is 0x20 and
  // d is 0x40, so "cdmr" gives 0x72. A repeated letter changes nothing, and unknown ones,
  // capitals, spaces and further '|' are skipped without a message, which is why "x|m" still gives
  // 0x10. A plus sign before a number is accepted.
  struct Case {
    const char* Param;
    int W, H, TexProp;
  } cases[] = {{"256,64|", 256, 64, 0},       {"256,64|mr", 256, 64, 0x12}, {"256,64|rmmx", 256, 64, 0x12},
               {"16,16|cdmr", 16, 16, 0x72},  {"256,64|x|m", 256, 64, 0x10}, {"1,1|c", 1, 1, 0x20},
               {"+3,4|d ", 3, 4, 0x40},       {"8,8|MCDR", 8, 8, 0},          {"8,8||||", 8, 8, 0}};
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Param);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(rec, "req", c.Param, kV);
    vxm_CEngFontStdTex* tex = AsTex(obj);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(rec->GetCnt(), 0);
    int w = 0, h = 0, d = 0;
    tex->GetSize(w, h, d);
    EXPECT_EQ(w, c.W);
    EXPECT_EQ(h, c.H);
    EXPECT_EQ(d, 1);
    EXPECT_EQ(tex->TexProp, c.TexProp);
    // The context of the request becomes the info of the font texture, and the handler of the
    // request stays attached to it for later reports.
    EXPECT_STREQ(tex->GetInfo().GetChars(), "req");
    EXPECT_EQ(static_cast<vxm_CUtilMsgHandler*>(tex->MsgHandler), static_cast<vxm_CUtilMsgHandler*>(rec));
  }
}

TEST(FontTexSuppl, StringsThatGiveNothing)
{
  // The reports, in order, each with its infos after the context "req"; then a null result.
  struct Report {
    // Text is the raw message with its placeholders still in it: [1] stands for the whole string
    // and [2] for the part at fault. Infos lists these two from info 1 on, because info 0 is the
    // context.
    const char* Key;
    const char* Text;
    std::vector<std::string> Infos;
  };
  // The string is split at the first '|', then the part before it at the first ',', so "2,3,4|"
  // has the width 2 and the bad height "3,4". A bad width does not stop the height from being
  // checked: "a,b|" gives two reports. Numbers that parse but are zero or negative give null
  // without a report, while a leading space or a value beyond int is a syntax error.
  struct Case {
    const char* Param;
    std::vector<Report> Reports;
  } cases[] = {
      {"256,64", {{kSep, "Font texture \"[1]\": Missing '|' separator. ", {"256,64"}}}},
      {"", {{kSep, "Font texture \"[1]\": Missing '|' separator. ", {""}}}},
      {"256|m", {{kSep, "Font texture \"[1]\": Missing ',' separator in \"[2]\". ", {"256|m", "256"}}}},
      {"|256,64", {{kSep, "Font texture \"[1]\": Missing ',' separator in \"[2]\". ", {"|256,64", ""}}}},
      {"0,64|m", {}},
      {"256,-1|", {}},
      {"a,b|",
       {{kWidth, "Font texture \"[1]\": Syntax error in width \"[2]\". ", {"a,b|", "a"}},
        {kHeight, "Font texture \"[1]\": Syntax error in height \"[2]\". ", {"a,b|", "b"}}}},
      {"2,3,4|", {{kHeight, "Font texture \"[1]\": Syntax error in height \"[2]\". ", {"2,3,4|", "3,4"}}}},
      {" 256,64|", {{kWidth, "Font texture \"[1]\": Syntax error in width \"[2]\". ", {" 256,64|", " 256"}}}},
      {",|", {{kWidth, "Font texture \"[1]\": Syntax error in width \"[2]\". ", {",|", ""}},
              {kHeight, "Font texture \"[1]\": Syntax error in height \"[2]\". ", {",|", ""}}}},
      {"99999999999,4|",
       {{kWidth, "Font texture \"[1]\": Syntax error in width \"[2]\". ", {"99999999999,4|", "99999999999"}}}},
  };
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Param);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    vxm_TestAllocRecorder hooks;
    EXPECT_FALSE(suppl->SupplObj(rec, "req", c.Param, kV));
    EXPECT_EQ(hooks.Live(), 0);
    // Must stop the test on a mismatch, since the loop below uses the message index to read
    // Reports.
    ASSERT_EQ(rec->GetCnt(), static_cast<int>(c.Reports.size()));
    for (int i = 0; i < rec->GetCnt(); ++i) {
      const auto& e = rec->Get(i);
      const Report& want = c.Reports[static_cast<std::size_t>(i)];
      EXPECT_EQ(e.Level, 2);
      EXPECT_STREQ(e.Msg.Key.GetChars(), want.Key);
      EXPECT_STREQ(e.Msg.Text.GetChars(), want.Text);
      ASSERT_EQ(e.Msg.GetInfoCnt(), 1 + static_cast<int>(want.Infos.size()));
      EXPECT_STREQ(e.Msg.GetInfo(0).GetChars(), "req");
      // The expected infos are std::string, so EXPECT_EQ compares the characters here and not the
      // pointers.
      for (std::size_t k = 0; k < want.Infos.size(); ++k)
        EXPECT_EQ(e.Msg.GetInfo(static_cast<int>(k) + 1).GetChars(), want.Infos[k]);
    }
  }
}

TEST(FontTexSuppl, SizesBeyondTheLargestTextureAreReportedAndGiveNothing)
{
  // Each of these would have the bitmap, and then every manager's texture, claim gigabytes at once (or
  // overflow the pixel count): a clear report, no font texture, nothing left on the heap.
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  // The bound holds for each side and not for the area: 8193 x 1 is refused although it has few
  // pixels. 46340 squared is 2147395600 and still fits an int, 46341 squared is 2147488281 and
  // does not, and 65536 squared is 2^32, which would wrap to 0 in 32 bits. A check on the int
  // product alone would miss some of these.
  for (const char* param : {"8193,1|", "1,8193|m", "46340,46340|", "46341,46341|", "65536,65536|", "2147483647,2|"}) {
    SCOPED_TRACE(param);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    vxm_TestAllocRecorder hooks;
    EXPECT_FALSE(suppl->SupplObj(rec, "req", param, kV));
    EXPECT_EQ(hooks.Live(), 0);
    ASSERT_EQ(rec->GetCnt(), 1);
    const auto& e = rec->Get(0);
    EXPECT_EQ(e.Level, 2);
    EXPECT_STREQ(e.Msg.Key.GetChars(), "eng/font/std/eng_font_std_tex.size_too_large");
    EXPECT_STREQ(e.Msg.Text.GetChars(), "Font texture \"[1]\": Size \"[2]\" is larger than 8192 x 8192 pixels. ");
    ASSERT_EQ(e.Msg.GetInfoCnt(), 3);
    EXPECT_STREQ(e.Msg.GetInfo(0).GetChars(), "req");
    EXPECT_STREQ(e.Msg.GetInfo(1).GetChars(), param);
    // Takes the characters before the '|', so "1,8193|m" must be reported with the size "1,8193",
    // without the separator and the letters.
    const std::string sizeStr(param, std::string(param).find('|'));
    EXPECT_EQ(e.Msg.GetInfo(2).GetChars(), sizeStr);
  }
  // The largest side itself is served.
  for (const char* param : {"8192,1|", "1,8192|"}) {
    SCOPED_TRACE(param);
    vxm_CUtilPtr<vxm_CCompObj> obj = suppl->SupplObj(nullptr, "req", param, kV);
    vxm_CEngFontStdTex* tex = AsTex(obj);
    ASSERT_NE(tex, nullptr);
    int w = -1, h = -1, d = -1;
    tex->GetSize(w, h, d);
    // Both strings come to 8192 pixels, so one product serves for both. Had GetSize written
    // nothing, the starting values of -1 would give 1.
    EXPECT_EQ(w * h, 8192);
  }
}

TEST(FontTex, ASizeBeyondWhatPixelsCanCountGivesAnEmptyBitmap)
{
  // Made directly, past the supplier's bound: 65536 x 65536 pixels overflow the int pixel count, and
  // the bitmap must not keep a size its pixels do not have, or clearing and drawing would write far past
  // them. Everything on the font texture then runs without touching memory.
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  for (const auto& size : {std::pair{65536, 65536}, std::pair{2147483647, 2}, std::pair{46341, 46341}}) {
    SCOPED_TRACE(size.first);
    // The constructor does not refuse the size or return null; the object exists and is usable,
    // only with a 0 x 0 bitmap.
    vxm_CUtilPtr<vxm_CEngFontStdTex> tex(new vxm_CEngFontStdTex(rec, "req", 0, size.first, size.second));
    int w = -1, h = -1, d = -1;
    tex->GetSize(w, h, d);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(tex->Bitmap->Pixels.Get(), nullptr);
    // Runs with a null pixel pointer, so it relies on the bitmap's size having been set to 0
    // together with its pixels.
    tex->Clear(vxm_CUtilVec4f(1, 1, 1, 1));
    vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(new vxm_CEngGfxMgr(new vxm_CDrvGfxEng()));
    vxm_CUtilPtr<vxm_CEngTexGfx> gfx = tex->GetTexGfx(mgr);
    ASSERT_TRUE(gfx);
    EXPECT_EQ(gfx->GetDrvTex(), nullptr); // the engine utilities refuse a 0 x 0 texture
  }
  // The recorder is shared by all three sizes, and each GetTexGfx call adds one report of the
  // texture that could not be created.
  EXPECT_EQ(rec->CountKey("eng/util/engutil_tex.create"), 3);
}

TEST(FontTexSuppl, AWrongVersionComesBeforeTheString)
{
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  // One well-formed string and two malformed ones: a single message with the version key for each
  // shows that the string is not parsed once the version is refused.
  for (const char* param : {"256,64|", "256,64", "a,b|"}) {
    SCOPED_TRACE(param);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    EXPECT_FALSE(suppl->SupplObj(rec, "req", param, "vexmora_c164x11u"));
    ASSERT_EQ(rec->GetCnt(), 1);
    EXPECT_STREQ(rec->Get(0).Msg.Key.GetChars(), "comp/comp_suppl.version");
  }
}

TEST(FontTexSuppl, WithoutAHandlerTheFirstMalformedPartThrows)
{
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  struct Case {
    const char* Param;
    const char* Key;
  } cases[] = {{"256,64", kSep}, {"256|", kSep}, {"a,b|", kWidth}, {"4,b|", kHeight}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Param);
    try {
      suppl->SupplObj(nullptr, "req", c.Param, kV);
      // Reached only if the request returns normally, which would mean that the malformed string
      // went unreported.
      ADD_FAILURE() << "nothing thrown";
    } catch (const vxm_CUtilMsg& m) {
      EXPECT_STREQ(m.Key.GetChars(), c.Key);
    }
  }
  // Silent refusals and valid strings need no handler.
  EXPECT_FALSE(suppl->SupplObj(nullptr, "req", "0,4|", kV));
  // The size "0,4" just above is well-formed but not positive, so it gives null and has no message
  // to throw.
  EXPECT_TRUE(suppl->SupplObj(nullptr, "req", "4,4|", kV));
}

TEST(FontTexSuppl, EveryRequestMakesANewFontTextureOnTheModuleHeap)
{
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  vxm_TestAllocRecorder hooks;
  auto [a, b] = RequestTwice(suppl, nullptr, "4,4|");
  ASSERT_TRUE(a && b);
  // Separate bitmaps keep drawing on one font texture from showing in another made from the same
  // string.
  EXPECT_NE(AsTex(a)->Bitmap, AsTex(b)->Bitmap);
  // Two requests with two allocations each make 4.
  EXPECT_EQ(hooks.Count(vxm_TestAllocCall::NewInfo, "src/eng/font/std/eng_font_std_tex"), 4); // each: the font texture, its bitmap
  EXPECT_STREQ(a->RttiTypeName(), "vxm_CEngFontStdTex");
}

TEST(FontTexSuppl, SetupReadsTheEnvironmentKeyAndNothingElse)
{
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  vxm_CUtilPtr<vxm_CEngFontStdTexSuppl> suppl(new vxm_CEngFontStdTexSuppl());
  vxm_CUtilQlbChunk chunk;
  // "env" is the key that the setup consumes. "foo" is there to be left over, and the single
  // message expected below is the one about it.
  chunk.Add("env", "engine_env", "setup:1");
  chunk.Add("foo", "bar", "setup:2");
  // No supplier to fetch through: the supplier asks nothing of the environment.
  suppl->SetupInit(rec, "setup", nullptr, &chunk);
  suppl->SetupDone();
  ASSERT_EQ(rec->GetCnt(), 1);
  EXPECT_STREQ(rec->Get(0).Msg.Key.GetChars(), "util/qlb/util_qlbextract.unknown_key");
  // Drops the unknown-key message of the first setup, so that the next count belongs to the setup
  // with the empty chunk.
  rec->Clear();
  vxm_CUtilQlbChunk none;
  suppl->SetupInit(rec, "setup", nullptr, &none);
  EXPECT_EQ(rec->CountKey("util/qlb/util_qlbextract.missing_key"), 1);
  // A setup that lacks its key does not disable the supplier. The tests above even request font
  // textures with no setup at all.
  EXPECT_TRUE(suppl->SupplObj(rec, "req", "4,4|", kV));

  EXPECT_STREQ(suppl->RttiTypeName(), "vxm_CEngFontStdTexSuppl");
  vxm_CEngFontStdTexSuppl* s = suppl;
  // The supplier has several interfaces as bases, which may lie at different addresses within the
  // object. Each cast must give the address of its own base, so the expected pointer is converted
  // to that base before it becomes void*.
  EXPECT_EQ(suppl->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl), static_cast<void*>(static_cast<vxm_CCompSuppl*>(s)));
  EXPECT_EQ(suppl->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup), static_cast<void*>(static_cast<vxm_CCompSetup*>(s)));
  EXPECT_EQ(suppl->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFontTex), nullptr);
}

TEST(FontTexSuppl, TheRootSupplierServesTexsupplAfterItsVersionCheck)
{
  vxm_CUtilPtr<vxm_CCompSuppl> root(new vxm_CEngFontStdCompSuppl());
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  vxm_TestAllocRecorder hooks;
  auto [a, b] = RequestTwice(root, rec, "texsuppl");
  ASSERT_TRUE(a && b);
  EXPECT_STREQ(a->RttiTypeName(), "vxm_CEngFontStdTexSuppl");
  // One allocation for each of the two requests: the root supplier makes a new texture supplier
  // every time and does not share one.
  EXPECT_EQ(hooks.Count(vxm_TestAllocCall::NewInfo, "src/eng/font/std/eng_font_std_module"), 2);
  EXPECT_FALSE(root->SupplObj(rec, "ctx", "texsuppl", "vexmora_c164x11u"));
  // The identifier must match exactly; the trailing space is not trimmed, so this counts as an
  // unknown identifier.
  EXPECT_FALSE(root->SupplObj(rec, "ctx", "texsuppl ", kV));
  EXPECT_EQ(rec->CountKey("comp/comp_suppl.version"), 1);
  EXPECT_EQ(rec->CountKey("comp/comp_suppl.unknown_ident"), 1);
  // The two refusals account for both messages, so the two successful requests before them
  // reported nothing.
  EXPECT_EQ(rec->GetCnt(), 2);
  // The supplier it gives is the one that makes font textures.
  auto* suppl = static_cast<vxm_CCompSuppl*>(a->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl));
  // The font texture is held only by a temporary that lives until the comparison is done, so the
  // pointer from AsTex must not be kept beyond this statement.
  EXPECT_NE(AsTex(suppl->SupplObj(rec, "req", "2,2|", kV)), nullptr);
}
