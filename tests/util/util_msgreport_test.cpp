// The three report levels with and without a handler, and the handler's placeholder substitution.
#include <gtest/gtest.h>

#include "util/base/util_msgreport.h"
#include "util/base/util_ptr.h"
#include "vexmora_util/util_msghandler.h"

namespace {
// The first info is the context, index 0, so "[1]" in the text stands for "one" and "[2]" for
// "two".
vxm_CUtilMsg MakeMsg()
{
  vxm_CUtilMsg m;
  m.Key = "util/test.key";
  m.Text = "Value \"[1]\" and [2].";
  m.AddInfo("ctx");
  m.AddInfo("one");
  m.AddInfo(vxm_CUtilStr("two"));
  return m;
}

// A differing info count ends this helper at the ASSERT, before the loop could ask b for an info
// it lacks. The calling test still goes on.
void ExpectSameMsg(const vxm_CUtilMsg& a, const vxm_CUtilMsg& b)
{
  EXPECT_EQ(a.Key, b.Key);
  EXPECT_EQ(a.Text, b.Text);
  ASSERT_EQ(a.GetInfoCnt(), b.GetInfoCnt());
  for (int i = 0; i < a.GetInfoCnt(); ++i)
    EXPECT_EQ(a.GetInfo(i), b.GetInfo(i));
}

// A container-style exception type derived from the message.
struct DerivedMsg : vxm_CUtilMsg {
  // Lives only in the derived part, so it would be lost if the message were thrown as a plain
  // vxm_CUtilMsg.
  int Extra = 42;
};

// A handler that checks it receives the caller's own object, not a copy.
struct IdentityHandler : vxm_CUtilMsgHandler {
  void Report(int Level, const vxm_CUtilMsg& Msg) override
  {
    LastLevel = Level;
    Last = &Msg;
  }
  int LastLevel = 0;
  // Kept for comparing addresses only; it is valid no longer than the reported message.
  const vxm_CUtilMsg* Last = nullptr;
};
} // namespace

TEST(MsgReport, NoteWithoutHandlerIsDropped) { EXPECT_NO_THROW(vxm_UtilMsgReportNote(nullptr, MakeMsg())); }

TEST(MsgReport, LevelsWithAHandlerReportTheCallersObject)
{
  vxm_CUtilPtr<IdentityHandler> h(new IdentityHandler());
  vxm_CUtilMsg m = MakeMsg();
  vxm_UtilMsgReportNote(h, m);
  EXPECT_EQ(h->LastLevel, 1);
  EXPECT_EQ(h->Last, &m);
  vxm_UtilMsgReportError(h, m); // the caller goes on
  EXPECT_EQ(h->LastLevel, 2);
  EXPECT_EQ(h->Last, &m);
  try {
    vxm_UtilMsgThrow(static_cast<vxm_CUtilMsgHandler*>(h), m);
    // Reached only if the call above returned; FAIL records the failure and leaves the test
    // without throwing.
    FAIL() << "fatal did not throw";
  } catch (const vxm_CUtilMsg& thrown) {
    EXPECT_EQ(h->LastLevel, 3); // reported first, then thrown
    // The exception object is a copy with its own address, so it is compared by content.
    EXPECT_NE(&thrown, &m);
    ExpectSameMsg(thrown, m);
  }
}

TEST(MsgReport, ErrorWithoutHandlerThrowsACopy)
{
  vxm_CUtilMsg m = MakeMsg();
  try {
    vxm_UtilMsgReportError(nullptr, m);
    FAIL() << "no exception";
  } catch (const vxm_CUtilMsg& thrown) {
    ExpectSameMsg(thrown, m);
  }
}

TEST(MsgReport, DerivedTypeIsCaughtAsItselfAndAsMessage)
{
  DerivedMsg d;
  d.Key = "util/cont/util_array.idx_out_of_range";
  d.AddInfo("");
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  // The explicit template argument sets the type thrown; the next line catches the same type
  // through its base.
  EXPECT_THROW(vxm_UtilMsgThrow<DerivedMsg>(nullptr, d), DerivedMsg);
  EXPECT_THROW(vxm_UtilMsgThrow<DerivedMsg>(rec, d), vxm_CUtilMsg);
  try {
    vxm_UtilMsgThrow<DerivedMsg>(nullptr, d);
  } catch (const DerivedMsg& e) {
    EXPECT_EQ(e.Extra, 42);
  }
  // Of the three throws above only one was given the recorder, hence a single entry, at the fatal
  // level 3.
  ASSERT_EQ(rec->GetCnt(), 1);
  EXPECT_EQ(rec->Get(0).Level, 3);
}

TEST(MsgFormat, PlaceholdersAreFilledAndMissingOnesStay)
{
  // Infos[0] is the context, so in the first case "[1]" gives "a.ttf" and "[#3]" gives "broken
  // file". "[0:]" writes the context followed by a colon and a space, or nothing if the context is
  // empty. The last case has a number too large for a 32-bit int, and it stays in the text
  // unchanged.
  struct Case {
    const char* Text;
    std::vector<const char*> Infos;
    const char* Want;
  } cases[] = {
      {"Font \"[1]\". Context [2]. Error: [#3]", {"ctx", "a.ttf", "FT_Load_Glyph", "broken file"},
       "Font \"a.ttf\". Context FT_Load_Glyph. Error: broken file"},
      {"[0:]Illegal alignment \"[2]\" in \"[1]\".", {"model", "m1", "x"}, "model: Illegal alignment \"x\" in \"m1\"."},
      {"[0:]Illegal alignment \"[2]\".", {"", "m1", "x"}, "Illegal alignment \"x\"."},
      {"[1] [2] [3]", {"ctx", "one"}, "one [2] [3]"},           // missing infos stay as they are
      {"[#9] [x] [] [1", {"ctx", "one"}, "[#9] [x] [] [1"},     // malformed or missing forms stay
      {"[0] [1:]", {"ctx", "one"}, "ctx [1:]"},                 // only the context takes the colon form
      {"no placeholders", {}, "no placeholders"},
      {"[99999999999]", {"ctx"}, "[99999999999]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // A new message for each case, as AddInfo appends and earlier infos would shift the numbering.
    vxm_CUtilMsg m;
    m.Text = c.Text;
    for (const char* i : c.Infos)
      m.AddInfo(i);
    EXPECT_STREQ(vxm_UtilMsgFormat(m).GetChars(), c.Want);
  }
}
