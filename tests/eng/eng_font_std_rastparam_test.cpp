// Parsing raster font identifiers "resource#size,options" and ordering their records.
#include <gtest/gtest.h>

#include <cmath>

#include "eng/font/std/eng_font_std_rastparam.h"
#include "util/base/util_ptr.h"
#include "vexmora_util/util_msghandler.h"

namespace {
// These tests pin down how an identifier such as "serif#16,b" becomes a record of name, size and
// option bits, and how such records compare. The table test parses each identifier with its own
// recording handler, then checks the record and the message, if one is expected. The next test
// repeats both kinds of failure with a null handler, where the message is thrown instead. The last
// builds records by hand, so ordering and copying are checked without the parser.
const char* const kFormat = "eng/tex/font/eng_font_std_fontrast.paramstr_format";
const char* const kSize = "eng/tex/font/eng_font_std_fontrast.paramstr_size";
} // namespace

TEST(RastParam, IdentifiersSplitAtTheLastHashAndTheFollowingComma)
{
  struct Case {
    const char* Desc;
    const char* Key; // the one message expected, or null
    const char* Name;
    // Opt is a bit mask: b is 1, s is 2, v is 4 and m is 8, so "vm" gives 9. Repeated letters set
    // the same bit again ("mmm" stays 8), while unknown or upper-case ones add nothing and raise
    // no message.
    int Size, Opt;
  } cases[] = {
      {"x#12", kFormat, "", 0, 0},
      {"x#12,", nullptr, "x", 12, 0},
      {"a#b#20,vm", nullptr, "a#b", 20, 9},
      {"a,b#20,s", nullptr, "a,b", 20, 2},
      {"serif#16,b,x,v", nullptr, "serif", 16, 5},
      {"serif#16,BM", nullptr, "serif", 16, 0},
      {"#12,", nullptr, "", 12, 0},
      {"serif#1x,b", kSize, "", 0, 0},
      {"serif#,b", kSize, "", 0, 0},       // the empty size text is refused by the integer parser
      {"serif#+7,mmm", nullptr, "serif", 7, 8},
      {"serif#-3,", nullptr, "serif", -3, 0},
      {"serif# 3,", kSize, "", 0, 0},
      {"no hash, here", kFormat, "", 0, 0},
      {"", kFormat, "", 0, 0},
      {"DejaVuSans.ttf#32,", nullptr, "DejaVuSans.ttf", 32, 0},
      {"@serif.ttf#16,vsbm", nullptr, "@serif.ttf", 16, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    vxm_CEngFontStdRastParam p = vxm_CEngFontStdRastParam::CalcParamOfStr(rec, "ctx", c.Desc);
    EXPECT_STREQ(p.Name.GetChars(), c.Name);
    EXPECT_EQ(p.Size, c.Size);
    EXPECT_EQ(p.Opt, c.Opt);
    EXPECT_EQ(p.Delta.x, 0.0f);
    EXPECT_EQ(p.Delta.y, 0.0f);
    EXPECT_FALSE(p.Matrix != vxm_CUtilMat2x2f(1.0f));
    if (!c.Key) {
      EXPECT_EQ(rec->GetCnt(), 0);
      continue;
    }
    // ASSERT leaves the whole test here, so Get(0) is not reached without a recorded message.
    ASSERT_EQ(rec->GetCnt(), 1);
    const vxm_CUtilMsg& m = rec->Get(0).Msg;
    EXPECT_EQ(rec->Get(0).Level, 2);
    EXPECT_STREQ(m.Key.GetChars(), c.Key);
    EXPECT_STREQ(m.GetInfo(0).GetChars(), "ctx");
    EXPECT_STREQ(m.GetInfo(1).GetChars(), c.Desc);
    // Comparing pointers is enough, because the table stores kSize itself.
    if (c.Key == kSize) {
      ASSERT_EQ(m.GetInfoCnt(), 3);
      vxm_CUtilStr desc(c.Desc);
      int h = desc.SearchCharRev('#', -1);
      // For "serif#1x,b" the hash is at 5 and the comma at 8, so 8 - 5 - 1 = 2 characters, "1x",
      // are expected.
      EXPECT_EQ(m.GetInfo(2), desc.GetSub(h + 1, desc.SearchChar(',', h) - h - 1));
      EXPECT_STREQ(m.Text.GetChars(), "Syntax error in size specification \"[2]\" of font identifier \"[1]\". ");
    } else {
      EXPECT_EQ(m.GetInfoCnt(), 2);
      EXPECT_STREQ(m.Text.GetChars(), "Font identifier \"[1]\" does not have the format 'resource#size,options'. ");
    }
  }
}

TEST(RastParam, WithoutAHandlerTheMessageIsThrown)
{
  EXPECT_THROW(vxm_CEngFontStdRastParam::CalcParamOfStr(nullptr, "", "serif#12"), vxm_CUtilMsg);
  EXPECT_THROW(vxm_CEngFontStdRastParam::CalcParamOfStr(nullptr, "", "serif#x,"), vxm_CUtilMsg);
  EXPECT_NO_THROW(vxm_CEngFontStdRastParam::CalcParamOfStr(nullptr, "", "serif#12,"));
}

TEST(RastParam, RecordsOrderFieldByField)
{
  vxm_CEngFontStdRastParam a, b;
  EXPECT_EQ(a.Compare(b), 0);
  EXPECT_TRUE(a == b);
  b.Delta.y = 0.5f; // only the y of the offset differs
  EXPECT_EQ(a.Compare(b), -1);
  EXPECT_EQ(b.Compare(a), 1);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(a == b);
  // The name decides before everything else, the size before the options.
  vxm_CEngFontStdRastParam n1, n2;
  n1.Name = "a";
  n1.Size = 99;
  n2.Name = "b";
  EXPECT_EQ(n1.Compare(n2), -1);
  n2.Name = "a";
  n2.Opt = 1;
  // The names now tie, so size 99 decides although n2 has the option bit.
  EXPECT_EQ(n1.Compare(n2), 1);
  // A NaN pair is neither smaller nor greater: the next field decides.
  vxm_CEngFontStdRastParam q1, q2;
  q1.Delta.x = std::nanf("");
  q2.Delta.x = 1.0f;
  EXPECT_EQ(q1.Compare(q2), 0);
  q2.Matrix.yy = 2.0f;
  EXPECT_EQ(q1.Compare(q2), -1);
  // Copies carry every field.
  vxm_CEngFontStdRastParam c(q2);
  // q2 holds no NaN, which would tie with any value and could hide a field that was not copied.
  EXPECT_EQ(c.Compare(q2), 0);
  c = n1;
  // A Delta.x or Matrix.yy left over from q2 would make this nonzero.
  EXPECT_EQ(c.Compare(n1), 0);
}
