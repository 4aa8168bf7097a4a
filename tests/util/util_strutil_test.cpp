// Number parsing and formatting and the UTF-8 codec of the stand-in utility library.
#include <gtest/gtest.h>

#include <cmath>

#include "vexmora_util/util_strutil.h"

// Tables of inputs with expected results drive the parsing and decoding tests, and each row runs
// under a trace of its input so that a failure names the row. Formatting and encoding are checked
// mostly by feeding their output back through the parser and decoder, so either half can break a
// round trip. The last test exercises searching, cutting and comparing strings directly.
TEST(StrUtil, ParseIntAcceptsPlainDecimalOnly)
{
  struct Case {
    const char* Text;
    bool Ok;
    int Value;
  } cases[] = {
      {"0", true, 0},      {"32", true, 32},    {"-7", true, -7},   {"+5", true, 5},
      {"2147483647", true, 2147483647},         {"-2147483648", true, -2147483647 - 1},
      {"2147483648", false, 0},                 {"99999999999999999999", false, 0},
      {"", false, 0},      {"-", false, 0},     {" 1", false, 0},   {"1 ", false, 0},
      {"0x10", false, 0},  {"1.5", false, 0},   {"12a", false, 0},  {"--1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // No accepted row has the value 1234, so an untouched v cannot pass for a parsed one.
    int v = 1234;
    EXPECT_EQ(vxm_CUtilStrUtil::ParseInt(v, c.Text), c.Ok);
    EXPECT_EQ(v, c.Ok ? c.Value : 1234); // a refused text leaves the value alone
  }
}

TEST(StrUtil, ParseFloatAcceptsDecimalSyntaxOnly)
{
  struct Case {
    const char* Text;
    bool Ok;
    float Value;
  } cases[] = {
      {"0", true, 0.0f},    {"1.5", true, 1.5f},   {"-0.25", true, -0.25f}, {"+2", true, 2.0f},
      {".5", true, 0.5f},   {"5.", true, 5.0f},    {"1e3", true, 1000.0f},  {"2.5E-1", true, 0.25f},
      {"", false, 0},       {".", false, 0},       {"e5", false, 0},        {"1e", false, 0},
      {" 1", false, 0},     {"1 ", false, 0},      {"inf", false, 0},       {"nan", false, 0},
      {"0x1p3", false, 0},  {"1e99", false, 0},    {"1,5", false, 0},       {"--1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    float v = 9.0f;
    EXPECT_EQ(vxm_CUtilStrUtil::ParseFloat(v, c.Text), c.Ok);
    // Exact comparison works because each accepted value, such as 0.25 or 1000, has an exact float
    // form.
    EXPECT_EQ(v, c.Ok ? c.Value : 9.0f);
  }
}

TEST(StrUtil, NumbersReadBackFromTheirText)
{
  EXPECT_STREQ(vxm_CUtilStrUtil::StrOfInt(-2147483647 - 1, 0, 0).GetChars(), "-2147483648");
  EXPECT_STREQ(vxm_CUtilStrUtil::StrOfInt(183, 0, 0).GetChars(), "183");
  // The cast must precede the shift, since 40 exceeds the width of a 32-bit int.
  EXPECT_STREQ(vxm_CUtilStrUtil::StrOfIntps(static_cast<std::intptr_t>(1) << 40, 0, 0).GetChars(), "1099511627776");
  // The sign counts toward the width of 4, so only two zeros are added before the 5.
  EXPECT_STREQ(vxm_CUtilStrUtil::StrOfInt(-5, 4, 1).GetChars(), "-005");
  // 0.1f and 1/3 have no short exact decimal, so their text must carry enough digits to give the
  // same float back.
  for (float f : {0.0f, 0.5f, 12.0f, 0.1f, 1.0f / 3.0f, -1e20f, 3.4028235e38f, 1e-45f}) {
    float back = 0;
    vxm_CUtilStr s = vxm_CUtilStrUtil::StrOfFloat(f, 0, 0, -1);
    ASSERT_TRUE(vxm_CUtilStrUtil::ParseFloat(back, s) || f < 1e-40f) << s.GetChars();
    // -1e20 slips through the tolerance above by its sign but is still compared here, while the
    // subnormal 1e-45 may be refused.
    if (f >= 1e-40f || f < 0) {
      EXPECT_EQ(back, f) << s.GetChars();
    }
  }
  EXPECT_STREQ(vxm_CUtilStrUtil::StrOfFloat(0.5f, 0, 0, -1).GetChars(), "0.5");
}

TEST(UnicodeStr, DecodesAndRefusesMalformedSequences)
{
  struct Case {
    const char* Bytes;
    // For example, E2 82 AC carries the bits 2, 02 and 2C: 2 << 12 | 2 << 6 | 0x2C = 0x20AC.
    std::vector<int> Codes; // what successive Parse calls give until the first value <= 0
  } cases[] = {
      {"Ab", {'A', 'b'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE2\x82\xAC!", {0x20AC, '!'}},
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xC0\xAF", {}},             // overlong
      {"\xE0\x80\xAF", {}},         // overlong
      {"\xED\xA0\x80", {}},         // surrogate
      {"\xF4\x90\x80\x80", {}},     // above U+10FFFF
      {"\xE2\x82", {}},             // truncated at the end
      {"\x80" "A", {}},             // stray continuation byte
      {"\xFF", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.Bytes)));
    vxm_CUtilStr s(c.Bytes);
    std::vector<int> got, got2;
    int idx = 0;
    // The end of the text and a malformed sequence both stop the loop, so the A after a stray 0x80
    // is not reached.
    for (int cp; (cp = vxm_CUtilUnicodeStr::Parse(s, idx)) > 0;)
      got.push_back(cp);
    // This overload gets no length, only a pointer that it moves forward itself.
    const char* p = c.Bytes;
    for (int cp; (cp = vxm_CUtilUnicodeStr::Parse(p)) > 0;)
      got2.push_back(cp);
    EXPECT_EQ(got, c.Codes);
    EXPECT_EQ(got2, c.Codes);
    // Even a truncated sequence must not push the index past the end.
    EXPECT_LE(idx, s.GetLen());
  }
}

TEST(UnicodeStr, ExpandIsTheInverseOfParse)
{
  // These values sit on both sides of each change in encoded length and of the surrogate range.
  for (int cp : {1, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF}) {
    vxm_CUtilStrBuf b;
    vxm_CUtilUnicodeStr::Expand(b, cp);
    vxm_CUtilStr s = b.GetStr();
    int idx = 0;
    EXPECT_EQ(vxm_CUtilUnicodeStr::Parse(s, idx), cp);
    // Reaching the end exactly shows that one sequence was written, with no bytes left over.
    EXPECT_EQ(idx, s.GetLen());
  }
  vxm_CUtilStrBuf b;
  vxm_CUtilUnicodeStr::Expand(b, 0xD800);
  vxm_CUtilUnicodeStr::Expand(b, 0x110000);
  vxm_CUtilUnicodeStr::Expand(b, -1);
  // All three refused values share one buffer, so a single stray byte from any of them would show.
  EXPECT_EQ(b.GetLen(), 0);
}

TEST(Str, SearchAndSubstrings)
{
  // Indices: a 0, # 1, b 2, # 3, c 4, comma 5, d 6; the length is 7.
  vxm_CUtilStr s("a#b#c,d");
  // A start of -1 searches back from the end.
  EXPECT_EQ(s.SearchCharRev('#', -1), 3);
  EXPECT_EQ(s.SearchCharRev('#', 2), 1);
  EXPECT_EQ(s.SearchChar(',', 4), 5);
  EXPECT_EQ(s.SearchChar('x', 0), -1);
  EXPECT_EQ(s.SearchChar('a', 1), -1);
  EXPECT_STREQ(s.GetSub(2, 3).GetChars(), "b#c");
  // The count is cut to the two characters that remain.
  EXPECT_STREQ(s.GetSub(5, 100).GetChars(), ",d");
  EXPECT_STREQ(s.GetTail(7).GetChars(), "");
  EXPECT_STREQ(s.GetTail(100).GetChars(), "");
  EXPECT_TRUE(vxm_CUtilStr("ab") < vxm_CUtilStr("b"));
  EXPECT_TRUE(vxm_CUtilStr("a") < vxm_CUtilStr("ab"));
  EXPECT_TRUE(vxm_CUtilStr("\xFF") > vxm_CUtilStr("a")); // bytes compare as unsigned
  EXPECT_TRUE(vxm_CUtilStr("") == "");
  EXPECT_FALSE(vxm_CUtilStr("rastfontsuppl ") == "rastfontsuppl");
}
