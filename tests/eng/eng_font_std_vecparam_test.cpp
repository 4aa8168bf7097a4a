// Parsing vector font identifiers "resource#size,options,subdivperrad" and ordering their records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "eng/font/std/eng_font_std_vecparam.h"
#include "util/base/util_ptr.h"
#include "vexmora_util/util_msghandler.h"

namespace {
// TextOfKey tells these keys apart by address, so a case has to use the constants themselves. An
// equal string written out elsewhere could miss both tests and get the subdivision text.
const char* const kFormat = "eng/tex/font/eng_font_std_fontvec.paramstr_format";
const char* const kSize = "eng/tex/font/eng_font_std_fontvec.paramstr_size";
const char* const kSubdiv = "eng/tex/font/eng_font_std_fontvec.paramstr_subdiv_per_rad";

// The expected text still has its [1] and [2] in place: a message carries the template and the
// values separately, and the infos are checked on their own.
const char* TextOfKey(const char* Key)
{
  if (Key == kFormat)
    return "Font identifier \"[1]\" does not have the format 'resource#size,options,subdivperrad'. ";
  if (Key == kSize)
    return "Syntax error in size specification \"[2]\" of font identifier \"[1]\". ";
  return "Syntax error in subdivision-per-radiant specification \"[2]\" of font identifier \"[1]\". ";
}
} // namespace

TEST(VecParam, IdentifiersSplitAtTheLastHashAndTheTwoCommasAfterIt)
{
  // A row with a message expects an empty name and zeros throughout, even where part of the
  // identifier was readable: "font.ttf#12,s,abc" keeps neither the name nor the 12.
  struct Case {
    const char* Desc;
    const char* Key;  // the one message expected, or null
    const char* Bad;  // info [2] of a size or subdivision message
    const char* Name;
    // Opt is a sum of bits: v is 1, s is 2 and b is 4, so "vb" gives 5 and "vsbm" gives 7. A
    // repeated letter counts once, as "vvv" gives 1.
    int Size, Opt;
    float Subdiv;
  } cases[] = {
      {"font.ttf#32,vb,2.5", nullptr, nullptr, "font.ttf", 32, 5, 2.5f},
      {"font.ttf#12,,", nullptr, nullptr, "font.ttf", 12, 0, 0.0f},
      {"font.ttf#,,", nullptr, nullptr, "font.ttf", 0, 0, 0.0f}, // empty size: 0 without the parser
      {"#12,,", nullptr, nullptr, "", 12, 0, 0.0f},
      {"font.ttf#12,b", kFormat, nullptr, "", 0, 0, 0.0f},
      {"font.ttf,12,b,3", kFormat, nullptr, "", 0, 0, 0.0f},
      {"font.ttf#12", kFormat, nullptr, "", 0, 0, 0.0f},
      {"", kFormat, nullptr, "", 0, 0, 0.0f},
      {"a#b#12,s,3", nullptr, nullptr, "a#b", 12, 2, 3.0f},
      {"a,b#12,s,3", nullptr, nullptr, "a,b", 12, 2, 3.0f},
      {"font.ttf#x,s,3", kSize, "x", "", 0, 0, 0.0f},
      {"font.ttf# 12,,", kSize, " 12", "", 0, 0, 0.0f},
      {"font.ttf#x,s,abc", kSize, "x", "", 0, 0, 0.0f}, // the size is reported first, and alone
      {"font.ttf#12,s,abc", kSubdiv, "abc", "", 0, 0, 0.0f},
      {"font.ttf#12,x,3,4", kSubdiv, "3,4", "", 0, 0, 0.0f}, // later commas stay in the count
      {"font.ttf#12,b,s,3", kSubdiv, "s,3", "", 0, 0, 0.0f}, // the options end at the second comma
      {"font.ttf#12,,nan", kSubdiv, "nan", "", 0, 0, 0.0f},
      {"font.ttf#12,, 3", kSubdiv, " 3", "", 0, 0, 0.0f},
      {"font.ttf#12,SM,3", nullptr, nullptr, "font.ttf", 12, 0, 3.0f},
      {"font.ttf#12,vvv,3", nullptr, nullptr, "font.ttf", 12, 1, 3.0f},
      {"font.ttf#12,vsbm,0.5", nullptr, nullptr, "font.ttf", 12, 7, 0.5f}, // no "m" bit for vector fonts
      {"font.ttf#-4,,-1.5", nullptr, nullptr, "font.ttf", -4, 0, -1.5f},  // no range checks here
      {"font.ttf#+7,s,1e3", nullptr, nullptr, "font.ttf", 7, 2, 1000.0f},
      {"@DejaVuSans.ttf#16,b,5", nullptr, nullptr, "@DejaVuSans.ttf", 16, 4, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    // A new recorder for each row keeps the count below to that row's own messages.
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    vxm_CEngFontStdVecParam p = vxm_CEngFontStdVecParam::CalcParamOfStr(rec, "ctx", c.Desc);
    EXPECT_STREQ(p.Name.GetChars(), c.Name);
    EXPECT_EQ(p.Size, c.Size);
    EXPECT_EQ(p.Opt, c.Opt);
    // Exact comparison works because each expected value, such as 2.5 or 1000, is exactly
    // representable as a float.
    EXPECT_EQ(p.SubdivPerRad, c.Subdiv);
    if (!c.Key) {
      EXPECT_EQ(rec->GetCnt(), 0);
      continue;
    }
    // This must stop the test on a wrong count, since the lines below read message 0.
    ASSERT_EQ(rec->GetCnt(), 1);
    const vxm_CUtilMsg& m = rec->Get(0).Msg;
    EXPECT_EQ(rec->Get(0).Level, 2);
    EXPECT_STREQ(m.Key.GetChars(), c.Key);
    EXPECT_STREQ(m.Text.GetChars(), TextOfKey(c.Key));
    // Info 0 is the context and info 1 the whole identifier. Only size and subdivision messages
    // add info 2, the part that could not be read.
    ASSERT_EQ(m.GetInfoCnt(), c.Bad ? 3 : 2);
    EXPECT_STREQ(m.GetInfo(0).GetChars(), "ctx");
    EXPECT_STREQ(m.GetInfo(1).GetChars(), c.Desc);
    if (c.Bad) {
      EXPECT_STREQ(m.GetInfo(2).GetChars(), c.Bad);
    }
  }
}

TEST(VecParam, WithoutAHandlerTheMessageIsThrown)
{
  // One identifier for each of the three messages: format, size and subdivisions.
  const char* bad[] = {"font.ttf#12,b", "font.ttf#x,,", "font.ttf#12,,x"};
  for (const char* desc : bad) {
    SCOPED_TRACE(desc);
    try {
      vxm_CEngFontStdVecParam::CalcParamOfStr(nullptr, "ctx", desc);
      ADD_FAILURE() << "no throw";
    } catch (const vxm_CUtilMsg& m) {
      // 43 is the length of the prefix the three keys share, so any of them passes here.
      EXPECT_EQ(std::strncmp(m.Key.GetChars(), "eng/tex/font/eng_font_std_fontvec.paramstr_", 43), 0);
      EXPECT_STREQ(m.GetInfo(1).GetChars(), desc);
    }
  }
  // A null handler alone does not cause a throw; a well-formed identifier still parses.
  EXPECT_NO_THROW(vxm_CEngFontStdVecParam::CalcParamOfStr(nullptr, "", "font.ttf#12,,"));
}

TEST(VecParam, OptionLettersAreSearchedAnywhereAndNeverReport)
{
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  // Other characters are skipped, even the comma that would end the options in a full identifier:
  // b and v give 4 + 1 = 5.
  EXPECT_EQ(vxm_CEngFontStdVecParam::CalcOptOfStr(rec, "ctx", "x,b;v"), 5);
  EXPECT_EQ(vxm_CEngFontStdVecParam::CalcOptOfStr(rec, "ctx", "VSBm"), 0);
  EXPECT_EQ(vxm_CEngFontStdVecParam::CalcOptOfStr(nullptr, "", "sbv"), 7);
  EXPECT_EQ(vxm_CEngFontStdVecParam::CalcOptOfStr(nullptr, "", ""), 0);
  EXPECT_EQ(rec->GetCnt(), 0);
}

TEST(VecParam, RecordsOrderByNameSizeSubdivisionsThenOptions)
{
  // The fields of b are changed from the weakest to the strongest and earlier changes stay in
  // place, so each new result must overrule the one before.
  vxm_CEngFontStdVecParam a, b;
  EXPECT_EQ(a.Compare(b), 0);
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a < b);
  // Each field decides only when those before it are equal.
  b.Opt = 1;
  EXPECT_EQ(a.Compare(b), -1);
  b.SubdivPerRad = -1.0f; // smaller subdivisions outweigh the greater options
  EXPECT_EQ(a.Compare(b), 1);
  EXPECT_TRUE(b < a);
  // The size 0 of a is below 1, which overrules its greater subdivision count.
  b.Size = 1;
  EXPECT_EQ(a.Compare(b), -1);
  b.Name = "";
  a.Name = "a";
  EXPECT_EQ(a.Compare(b), 1);
  EXPECT_EQ(b.Compare(a), -1);
  // A NaN subdivision count is neither smaller nor greater: the options decide.
  vxm_CEngFontStdVecParam n1, n2;
  n1.Name = n2.Name = "f";
  n1.Size = n2.Size = 12;
  n1.SubdivPerRad = std::nanf("");
  n2.SubdivPerRad = 3.0f;
  EXPECT_TRUE(n1 == n2);
  // Unlike a bare NaN float, a record holding one equals itself.
  EXPECT_TRUE(n1 == n1);
  n2.Opt = 4;
  EXPECT_EQ(n1.Compare(n2), -1);
  EXPECT_FALSE(n1 == n2);
  // Copies carry every field; assignment returns the record.
  vxm_CEngFontStdVecParam c(n2);
  EXPECT_STREQ(c.Name.GetChars(), "f");
  EXPECT_EQ(c.Size, 12);
  EXPECT_EQ(c.SubdivPerRad, 3.0f);
  EXPECT_EQ(c.Opt, 4);
  // At this point b differs from c in all four fields, so the equality below shows that each was
  // overwritten.
  vxm_CEngFontStdVecParam* self = &(c = b);
  EXPECT_EQ(self, &c);
  EXPECT_EQ(c.Compare(b), 0);
}
