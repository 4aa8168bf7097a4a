// Parsing model strings: tokens, separators and their reports, layers, elements, usage sets and alignment letters,
// and strings a user may type by mistake or on purpose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_modelstr.h"
#include "support/model_support.h"
#include "support/test_child.h"
#include "vexmora_util/util_msghandler.h"

namespace {
// Short names of the report keys, as the tables below list them.
const char* ShortOfKey(const vxm_CUtilStr& Key)
{
  struct {
    const char* Key;
    const char* Short;
  } const keys[] = {
      {"eng/model/special/eng_model_special_rect.expect_bar", "B"},
      {"eng/model/special/eng_model_special_rect.expect_comma", "C"},
      {"eng/model/special/eng_model_special_rect.expect_comma_or_bar", "CB"},
      {"eng/model/special/eng_model_special_rect.expect_bar_or_end", "E"},
      {"eng/model/special/eng_font_std_model.syntax_float", "F"},
      {"eng/font/std/eng_font_std_model.align_syntax", "A"},
      {"eng/model/special/eng_model_special_rect.too_many_errors", "T"},
  };
  for (const auto& k : keys)
    if (Key == k.Key)
      return k.Short;
  return "?";
}

// What one parse produced: the fields and the reports, keys shortened and joined by blanks.
struct Parsed {
  std::string Usage;
  std::vector<std::vector<std::string>> Layers;
  vxm_CUtilArray<vxm_CEngFontStdModelElem> Elems;
  std::vector<std::string> FontIdents; // in the order of the fetches
  std::string Keys;
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> Rec = new vxm_CUtilMsgHandlerRecorder();

  vxm_CEngFontStdModelElem& Elem(int I) { return Elems.RefAt(I); }
  const vxm_CUtilMsg& Msg(int I) const { return Rec->Get(I).Msg; }
};

void Parse(Parsed& P, const std::string& Desc, vxm_CEngFont* Font = nullptr)
{
  vxm_CUtilStr usage;
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
  vxm_EngFontStdModelParseDesc(
      P.Rec, "ctx", vxm_CUtilStr(Desc.data(), static_cast<int>(Desc.size())), usage, layers, P.Elems,
      [&](const vxm_CUtilStr& Ident) {
        P.FontIdents.emplace_back(Ident.GetChars(), Ident.GetLen());
        return vxm_CUtilPtr<vxm_CEngFont>(Font);
      },
      [](vxm_CEngFont*) {});
  P.Usage.assign(usage.GetChars(), usage.GetLen());
  for (int i = 0; i < layers.GetCnt(); ++i) {
    P.Layers.emplace_back();
    for (const vxm_CUtilStr& s : layers.RefAt(i).Str)
      P.Layers.back().emplace_back(s.GetChars(), s.GetLen());
  }
  for (int i = 0; i < P.Rec->GetCnt(); ++i) {
    EXPECT_EQ(P.Rec->Get(i).Level, 2);
    P.Keys += (i ? " " : "") + std::string(ShortOfKey(P.Msg(i).Key));
  }
}

std::string Repeat(const std::string& S, int N)
{
  std::string r;
  for (int i = 0; i < N; ++i)
    r += S;
  return r;
}

void ExpectVec(const vxm_CUtilVec3f& V, float X, float Y, float Z)
{
  EXPECT_EQ(V.x, X);
  EXPECT_EQ(V.y, Y);
  EXPECT_EQ(V.z, Z);
}

const std::string kElem = "f#12,,|0,0,0|1,0,0|0,1,0|0,0,-1|0,0|1,1||"; // an element up to its text
// The reports of an element read at the end of the string: a bar after the font, the four vectors with their
// two commas and bar each, the two pairs with their comma and bar each, the bar after the alignment.
const std::string kEmptyElemKeys = "B C C B C C B C C B C C B C B C B B";

// The reports that reach a handler, without their messages: a parse that hands out megabytes stays small. Info 2
// of each report is kept only when KeepRests is set.
struct Tally : vxm_CUtilMsgHandler {
  bool KeepRests = false;
  std::vector<std::string> Keys;  // short keys, in order
  std::vector<long long> Bytes;   // bytes of the infos of each report
  std::vector<std::string> Rests; // info 2 of each report, when kept
  std::string LastRest;           // info 2 of the last report
  void Report(int Level, const vxm_CUtilMsg& Msg) override
  {
    EXPECT_EQ(Level, 2);
    Keys.push_back(ShortOfKey(Msg.Key));
    long long bytes = 0;
    for (int i = 0; i < Msg.GetInfoCnt(); ++i)
      bytes += Msg.GetInfo(i).GetLen();
    Bytes.push_back(bytes);
    LastRest.assign(Msg.GetInfo(2).GetChars(), Msg.GetInfo(2).GetLen());
    if (KeepRests)
      Rests.push_back(LastRest);
  }
  int Count(const char* Short) const
  {
    int n = 0;
    for (const std::string& k : Keys)
      n += k == Short;
    return n;
  }
};

// One parse whose reports go to a Tally through a budget of Limit bytes.
struct Budgeted {
  vxm_CUtilPtr<Tally> Sink = new Tally();
  int Layers = 0;
  vxm_CUtilArray<vxm_CEngFontStdModelElem> Elems;
  std::vector<std::string> FontIdents; // in the order of the fetches

  Budgeted(const std::string& Desc, long long Limit, bool KeepRests = false)
  {
    Sink->KeepRests = KeepRests;
    vxm_CUtilStr usage;
    vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
    vxm_EngFontStdModelParseDesc(
        Sink, "ctx", vxm_CUtilStr(Desc.data(), static_cast<int>(Desc.size())), usage, layers, Elems,
        [&](const vxm_CUtilStr& Ident) {
          FontIdents.emplace_back(Ident.GetChars(), Ident.GetLen());
          return vxm_CUtilPtr<vxm_CEngFont>();
        },
        [](vxm_CEngFont*) {}, Limit);
    Layers = layers.GetCnt();
  }
};

constexpr long long kNoLimit = 1LL << 62;

// Every field of every element, and the fonts asked for, are the same in both parses.
void ExpectSameElems(Budgeted& A, Budgeted& B)
{
  EXPECT_EQ(A.Layers, B.Layers);
  EXPECT_EQ(A.FontIdents, B.FontIdents);
  ASSERT_EQ(A.Elems.GetCnt(), B.Elems.GetCnt());
  for (int i = 0; i < A.Elems.GetCnt(); ++i) {
    SCOPED_TRACE(i);
    vxm_CEngFontStdModelElem& a = A.Elems.RefAt(i);
    vxm_CEngFontStdModelElem& b = B.Elems.RefAt(i);
    for (auto [va, vb] : {std::pair{&a.Base, &b.Base}, {&a.Forw, &b.Forw}, {&a.Up, &b.Up}, {&a.Extrude, &b.Extrude}})
      ExpectVec(*va, vb->x, vb->y, vb->z);
    using E = vxm_CEngFontStdModelElem;
    for (float E::*f :
         {&E::BevelWidth, &E::BevelDepth, &E::TexScale, &E::SideTexScale, &E::AlignDeltaX, &E::AlignDeltaY})
      EXPECT_EQ(a.*f, b.*f);
    EXPECT_TRUE(a.Text == b.Text);
    EXPECT_EQ(static_cast<vxm_CEngFont*>(a.Font), static_cast<vxm_CEngFont*>(b.Font));
  }
}

// Count elements, each with the alignment "xq" (rejected) and its own base and text; with Faults, the even ones
// also miss the base's third float (one expect_comma) and every third one has a float that does not parse.
std::string BadlyAligned(int Count, bool Faults)
{
  std::string d = "u|a,b,c,d,e";
  for (int i = 0; i < Count; ++i) {
    const std::string n = std::to_string(i);
    const std::string base = Faults && i % 2 == 0 ? n + ",0" : n + ",0,0";
    const std::string up = Faults && i % 3 == 1 ? "0,z,0" : "0,1,0";
    d += "|f" + n + "#12,,|" + base + "|1,0,0|" + up + "|0,0,-1|0.5,0.25|1,1|xq|text" + n;
  }
  return d;
}
} // namespace

TEST(ModelStr, TheFullExampleParsesWithoutAReport)
{
  Parsed p;
  Parse(p, "main|a,b,c,d,e|fonts/sans.ttf#48,,5|0,0,0|1,0,0|0,1,0|0,0,-0.5|0.05,0.25|1,1|cm|Hi");
  EXPECT_EQ(p.Keys, "");
  EXPECT_EQ(p.Usage, "main");
  ASSERT_EQ(p.Layers.size(), 1u);
  EXPECT_EQ(p.Layers[0], (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  ASSERT_EQ(p.Elems.GetCnt(), 1);
  EXPECT_EQ(p.FontIdents, std::vector<std::string>{"fonts/sans.ttf#48,,5"});
  vxm_CEngFontStdModelElem& e = p.Elem(0);
  ExpectVec(e.Base, 0, 0, 0);
  ExpectVec(e.Forw, 1, 0, 0);
  ExpectVec(e.Up, 0, 1, 0);
  ExpectVec(e.Extrude, 0, 0, -0.5f);
  EXPECT_EQ(e.BevelWidth, 0.05f);
  EXPECT_EQ(e.BevelDepth, 0.25f);
  EXPECT_EQ(e.TexScale, 1.0f);
  EXPECT_EQ(e.SideTexScale, 1.0f);
  EXPECT_EQ(e.AlignDeltaX, 0.5f);
  EXPECT_EQ(e.AlignDeltaY, 0.5f);
  EXPECT_STREQ(e.Text.GetChars(), "Hi");
}

TEST(ModelStr, ElementsTakeTheirFontsInOrder)
{
  bool gone = false;
  vxm_TestModelFont* font = new vxm_TestModelFont(&gone);
  {
    Parsed p;
    Parse(p, "u|a,b,c,d,e|" + kElem + "one|" + "g#1,," + kElem.substr(6) + "two", font);
    EXPECT_EQ(p.Keys, "");
    ASSERT_EQ(p.Elems.GetCnt(), 2);
    EXPECT_EQ(p.FontIdents, (std::vector<std::string>{"f#12,,", "g#1,,"}));
    EXPECT_EQ(static_cast<vxm_CEngFont*>(p.Elem(1).Font), font);
    EXPECT_STREQ(p.Elem(1).Text.GetChars(), "two");
    EXPECT_EQ(font->RefCnt(), 2);
  }
  EXPECT_TRUE(gone);
}

// Each case: the string, the reports in order, the layer count, the element count and the last element's text.
TEST(ModelStr, FaultsAreReportedAndTheParseGoesOn)
{
  struct Case {
    std::string Desc;
    std::string Keys;
    size_t Layers;
    int Elems;
    const char* LastText;
  } const cases[] = {
      {"u|a,b,c,d,e,f,g,h,i,j|" + kElem + "x", "", 2, 1, "x"},
      // Seven tokens: the second layer is f, g and three empty tokens, missing three commas.
      {"u|a,b,c,d,e,f,g|" + kElem + "x", "C C C", 2, 1, "x"},
      // A trailing bar reads one more element at the end of the string.
      {"u|a,b,c,d,e|" + kElem + "x|", kEmptyElemKeys, 1, 2, ""},
      // A comma in the text ends the element list with the rest left unread.
      {"u|a,b,c,d,e|" + kElem + "Hello, world", "E", 1, 1, "Hello"},
      // The layer list without its closing bar: one layer, then one element read at the end.
      {"main|a,b,c,d,e", "CB " + kEmptyElemKeys, 1, 1, ""},
      {"", "B C C C C CB " + kEmptyElemKeys, 1, 1, ""},
      {"u|a,b,c,d,e|f#12,,|0,0,0|1,0,0|0,1,0|0,0,-1|0,0|1,1|cl|x", "A", 1, 1, "x"},
      // A vector one float short, then one float long: the fields shift until the element ends at a comma.
      {"u|a,b,c,d,e|f#12,,|0,0|1,0,0,7|0,1,0|0,0,-1|0,0|1,1||x", "C B C B B E A", 1, 1, ""},
      {"u|a,b,c,d,e|f#12,,|0,0,0|1,0,0|0,1,0|0,0,-1| 1,1e|x,1|t|x", "F F F", 1, 1, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    Parsed p;
    Parse(p, c.Desc);
    EXPECT_EQ(p.Keys, c.Keys);
    EXPECT_EQ(p.Layers.size(), c.Layers);
    ASSERT_EQ(p.Elems.GetCnt(), c.Elems);
    EXPECT_STREQ(p.Elem(c.Elems - 1).Text.GetChars(), c.LastText);
  }
}

TEST(ModelStr, LayerTokensAndEmptyElementsAfterMissingSeparators)
{
  Parsed p;
  Parse(p, "u|a,b,c,d,e,f,g|" + kElem + "x|");
  ASSERT_EQ(p.Layers.size(), 2u);
  EXPECT_EQ(p.Layers[1], (std::vector<std::string>{"f", "g", "", "", ""}));
  // Each missing comma is reported before the bar that the list then ends at.
  for (int i = 0; i < 3; ++i)
    EXPECT_STREQ(p.Msg(i).GetInfo(2).GetChars(), ("|" + kElem + "x|").c_str());
  vxm_CEngFontStdModelElem& e = p.Elem(1);
  EXPECT_EQ(p.FontIdents.back(), "");
  for (const vxm_CUtilVec3f* v : {&e.Base, &e.Forw, &e.Up, &e.Extrude})
    ExpectVec(*v, 0, 0, 0);
  for (float f : {e.BevelWidth, e.BevelDepth, e.TexScale, e.SideTexScale, e.AlignDeltaX, e.AlignDeltaY})
    EXPECT_EQ(f, 0.0f);
  EXPECT_TRUE(e.Text.IsEmpty());
  // The rest of the string after the trailing bar is empty in every report of the last element.
  for (int i = 3; i < p.Rec->GetCnt(); ++i)
    EXPECT_STREQ(p.Msg(i).GetInfo(2).GetChars(), "");
}

TEST(ModelStr, ReportsCarryContextStringAndRest)
{
  const std::string desc = "u|a,b,c,d,e|f#12,,|0,0,0|1,0,0|0,1,0|0,0,-1|0.5;1|1,1|rb x|Hi|";
  Parsed p;
  Parse(p, desc);
  // "0.5;1" is one float token that the parser rejects; the comma after it is then missing.
  ASSERT_EQ(p.Keys, "F C A " + kEmptyElemKeys);
  struct {
    const char* Text;
    const char* Info2;
  } const want[] = {
      {"Rectangle model string: Syntax error in float \"[2]\". ", "0.5;1"},
      {"Rectangle model string: Expecting comma before \"[2]\".", "|1,1|rb x|Hi|"},
      {"[0:]Illegal alignment specification \"[2]\" in font model \"[1]\".", "rb x"},
      {"Rectangle model string: Expecting bar before \"[2]\".", ""},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const vxm_CUtilMsg& m = p.Msg(i);
    EXPECT_STREQ(m.Text.GetChars(), want[i].Text);
    ASSERT_EQ(m.GetInfoCnt(), 3);
    EXPECT_STREQ(m.GetInfo(0).GetChars(), "ctx");
    EXPECT_STREQ(m.GetInfo(1).GetChars(), desc.c_str());
    EXPECT_STREQ(m.GetInfo(2).GetChars(), want[i].Info2);
  }
  // A rejected float keeps what the float parser left: nothing, so 0.
  EXPECT_EQ(p.Elem(0).BevelWidth, 0.0f);
  EXPECT_EQ(p.Elem(0).BevelDepth, 0.0f); // an empty token in front of the bar
  EXPECT_EQ(p.Elem(0).TexScale, 1.0f);
  EXPECT_EQ(p.Elem(0).AlignDeltaX, 0.0f);

  Parsed q;
  Parse(q, "u|a,b,c,d,e|" + kElem + "Hello, world");
  EXPECT_STREQ(q.Msg(0).Text.GetChars(), "Rectangle model string: Expecting bar or end before \"[2]\".");
  EXPECT_STREQ(q.Msg(0).GetInfo(2).GetChars(), ", world");
  Parsed r;
  Parse(r, "main|a,b,c,d,e");
  EXPECT_STREQ(r.Msg(0).Text.GetChars(), "Rectangle model string: Expecting comma or bar before \"[2]\".");
}

TEST(ModelStr, FloatTokens)
{
  struct Case {
    const char* Token;
    float Val;
    bool Reported;
  } const cases[] = {
      {"", 0.0f, false},    {"1.5", 1.5f, false}, {"-2e-1", -0.2f, false},  {"+3", 3.0f, false},
      {" 1", 0.0f, true},   {"1 ", 0.0f, true},   {"1e", 0.0f, true},       {"nan", 0.0f, true},
      {"1e39", 0.0f, true}, {"0x10", 0.0f, true}, {"\xc3\xa9", 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Token);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    const std::string desc = std::string(c.Token) + ",rest";
    int idx = 0;
    EXPECT_EQ(vxm_EngFontStdModelParseFloat(rec, "ctx", desc.c_str(), idx), c.Val);
    EXPECT_EQ(idx, static_cast<int>(std::string(c.Token).size())); // stops on the comma
    ASSERT_EQ(rec->GetCnt(), c.Reported ? 1 : 0);
    if (c.Reported) {
      EXPECT_STREQ(rec->Get(0).Msg.GetInfo(2).GetChars(), c.Token);
    }
  }
  // Vectors written as two commas alone are (0, 0, 0) without a report.
  Parsed p;
  Parse(p, "u|a,b,c,d,e|f|,,|,,|,,|,,|,|,||x");
  EXPECT_EQ(p.Keys, "");
  ExpectVec(p.Elem(0).Up, 0, 0, 0);
}

TEST(ModelStr, SeparatorStepsMoveOnlyPastWhatTheyAccept)
{
  struct Case {
    const char* Desc;
    int Start;
    int Step; // 0 bar, 1 comma, 2 comma or bar, 3 bar or end
    bool Result;
    int End;
    bool Reported;
  } const cases[] = {
      {"|x", 0, 0, true, 1, false},    {",x", 0, 0, true, 0, true},   {"", 0, 0, true, 0, true},
      {",x", 0, 1, true, 1, false},    {"|x", 0, 1, true, 0, true},   {",x", 0, 2, true, 1, false},
      {"|x", 0, 2, false, 1, false},   {"x", 0, 2, false, 0, true},   {"", 0, 2, false, 0, true},
      {"|x", 0, 3, true, 1, false},    {"ab", 2, 3, false, 2, false}, {"a,", 1, 3, false, 1, true},
      {"a\xff", 1, 3, false, 1, true}, // a malformed byte is no end of the string
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    SCOPED_TRACE(c.Step);
    vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
    int idx = c.Start;
    bool result = true;
    switch (c.Step) {
    case 0:
      vxm_EngFontStdModelExpectBar(rec, "", c.Desc, idx);
      break;
    case 1:
      vxm_EngFontStdModelExpectComma(rec, "", c.Desc, idx);
      break;
    case 2:
      result = vxm_EngFontStdModelCommaOrBar(rec, "", c.Desc, idx);
      break;
    default:
      result = vxm_EngFontStdModelBarOrEnd(rec, "", c.Desc, idx);
      break;
    }
    EXPECT_EQ(result, c.Result);
    EXPECT_EQ(idx, c.End);
    EXPECT_EQ(rec->GetCnt(), c.Reported ? 1 : 0);
  }
}

TEST(ModelStr, TokensKeepCodePointsAndStopAtSeparators)
{
  struct Case {
    const char* Desc;
    bool ToBar;
    const char* Token;
  } const cases[] = {
      {"a b,c", false, "a b"},
      {"a,b|c", true, "a,b"},
      {"|a", false, ""},
      {"\xc3\xa9t\xc3\xa9|", false, "\xc3\xa9t\xc3\xa9"},
      {"\xf0\x9f\x98\x80,", false, "\xf0\x9f\x98\x80"},
      {"ab\xffz", false, "ab"},
      {"ab\xc3", true, "ab"},
      {"ab\xed\xa0\x80", false, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    int idx = 0;
    const vxm_CUtilStr t = c.ToBar ? vxm_EngFontStdModelParseTokenToBar(nullptr, "", c.Desc, idx)
                                   : vxm_EngFontStdModelParseToken(nullptr, "", c.Desc, idx);
    EXPECT_STREQ(t.GetChars(), c.Token);
    EXPECT_EQ(idx, t.GetLen());
  }
  // A zero byte inside the string stops a token as the end does, and the element list reports what it cut off.
  Parsed p;
  Parse(p, "u|a,b,c,d,e|" + kElem + std::string("ab\0cd", 5));
  EXPECT_EQ(p.Keys, "E");
  EXPECT_STREQ(p.Elem(0).Text.GetChars(), "ab");
}

TEST(ModelStr, WithoutAHandlerTheFirstFaultThrows)
{
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
  vxm_CUtilArray<vxm_CEngFontStdModelElem> elems;
  vxm_CUtilStr usage;
  int fetches = 0;
  auto fetch = [&](const vxm_CUtilStr&) {
    ++fetches;
    return vxm_CUtilPtr<vxm_CEngFont>();
  };
  auto check = [](vxm_CEngFont*) {};
  try {
    vxm_EngFontStdModelParseDesc(nullptr, "ctx", ("u|a,b,c,d|" + kElem + "x").c_str(), usage, layers, elems, fetch,
                                 check);
    ADD_FAILURE() << "no throw";
  } catch (const vxm_CUtilMsg& m) {
    EXPECT_STREQ(m.Key.GetChars(), "eng/model/special/eng_model_special_rect.expect_comma");
  }
  EXPECT_EQ(fetches, 0);
  EXPECT_EQ(elems.GetCnt(), 0);
  EXPECT_NO_THROW(vxm_EngFontStdModelParseDesc(nullptr, "ctx", ("u|a,b,c,d,e|" + kElem + "x").c_str(), usage, layers,
                                               elems, fetch, check));
  EXPECT_EQ(elems.GetCnt(), 1);
}

TEST(ModelStr, TheFontIsFetchedBeforeTheAlignmentReportAndCheckedAfterIt)
{
  std::vector<std::string> log;
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
  vxm_CUtilArray<vxm_CEngFontStdModelElem> elems;
  vxm_CUtilStr usage;
  struct Handler : vxm_CUtilMsgHandler {
    std::vector<std::string>* Log;
    void Report(int, const vxm_CUtilMsg& Msg) override { Log->push_back(ShortOfKey(Msg.Key)); }
  };
  vxm_CUtilPtr<Handler> h(new Handler);
  h->Log = &log;
  vxm_EngFontStdModelParseDesc(
      h, "", "u|a,b,c,d,e|f|0,0,0|1,0,0|0,1,0|0,0,-1|0,0|1,1|X|x,", usage, layers, elems,
      [&](const vxm_CUtilStr&) {
        log.push_back("fetch");
        return vxm_CUtilPtr<vxm_CEngFont>();
      },
      [&](vxm_CEngFont*) { log.push_back("check"); });
  EXPECT_EQ(log, (std::vector<std::string>{"E", "fetch", "A", "check"}));
}

// A usage set that counts its elements.
struct CountedSet : vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>> {
  int Cnt() const
  {
    int n = 0;
    for (auto* node = m_Tree.GetFirst(); node; node = node->GetNext())
      ++n;
    return n;
  }
};

TEST(ModelStr, UsageSets)
{
  vxm_CUtilPtr<vxm_CUtilAtomMgr> mgr(new vxm_CUtilAtomMgr());
  struct Case {
    const char* Str;
    std::vector<const char*> Names;
  } const cases[] = {
      {"main,shadow", {"main", "shadow"}},
      {"main,main", {"main"}},
      {"", {}},
      {"a,", {"a"}},
      {",a", {"", "a"}},
      {"a,,b", {"a", "", "b"}},
      {" a , b", {" a ", " b"}},
      {",", {""}},
      {",,,", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Str);
    CountedSet set;
    set.Insert(mgr->GetAtom("stale")); // emptied first
    vxm_EngFontStdModelParseUsageSet(nullptr, "", mgr, c.Str, set);
    EXPECT_EQ(set.Cnt(), static_cast<int>(c.Names.size()));
    for (const char* name : c.Names)
      EXPECT_TRUE(set.Contains(mgr->GetAtom(name))) << name;
  }
  CountedSet set;
  vxm_EngFontStdModelParseUsageSet(nullptr, "", nullptr, "main,shadow", set);
  EXPECT_EQ(set.Cnt(), 0);
}

TEST(ModelStr, AlignmentLetters)
{
  struct Case {
    const char* Str;
    bool Ok;
    float X, Y;
  } const cases[] = {
      {"", true, 0, 0},           {"l", true, 0, 0},    {"c", true, 0.5f, 0}, {"r", true, 1, 0},
      {"b", true, 0, 0},          {"m", true, 0, 0.5f}, {"t", true, 0, 1},    {"cm", true, 0.5f, 0.5f},
      {"mc", true, 0.5f, 0.5f},   {"ll", true, 0, 0},   {"lb", true, 0, 0},   {"rt", true, 1, 1},
      {"rrttr", true, 1, 1},      {"lr", false, 0, 0},  {"cl", false, 0, 0},  {"rc", false, 0, 0},
      {"tm", false, 0, 0},        {"bt", false, 0, 0},  {"mb", false, 0, 0},  {"rtb", false, 1, 0},
      {"cmb", false, 0.5f, 0},    {"x", false, 0, 0},   {"C", false, 0, 0},   {"r x", false, 0, 0},
      {"c\xc3\xa9", false, 0, 0}, {"rlt", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Str);
    float x = 7.0f, y = 7.0f;
    EXPECT_EQ(vxm_EngFontStdModelParseAlign(c.Str, x, y), c.Ok);
    EXPECT_EQ(x, c.X);
    EXPECT_EQ(y, c.Y);
  }
  // The element keeps what the rejected alignment left.
  Parsed p;
  Parse(p, "u|a,b,c,d,e|f|0,0,0|1,0,0|0,1,0|0,0,-1|0,0|1,1|rtb|x");
  EXPECT_EQ(p.Keys, "A");
  EXPECT_EQ(p.Elem(0).AlignDeltaX, 1.0f);
  EXPECT_EQ(p.Elem(0).AlignDeltaY, 0.0f);
}

// Strings no one should write: every one yields layers and elements with reports, in time and memory that grow
// with the string. Run under the sanitizers as well.
TEST(ModelStr, HostileStringsEndWithAResult)
{
  std::string bytes;
  for (int i = 0; i < 4096; ++i)
    bytes += static_cast<char>((i * 131 + 7) % 256);
  const std::string cases[] = {
      bytes,
      "\xff\xfe\xfd",
      "u|\xc3|\xe2\x82|\xf0\x9f\x98|\xed\xa0\x80|\xc0\xaf|\xf8\x88\x80\x80\x80",
      "u|a,b,c,d,e|" + kElem + "\x80\x80",
      std::string(1 << 20, 'x'),
      "u|a,b,c,d,e|" + kElem + std::string(1 << 20, 'y'),
      Repeat("|", 10000),
      Repeat(",", 10000),
      "u|" + Repeat(",", 10000),
      "u|a,b,c,d,e|" + Repeat(",", 10000),
      "u|a,b,c,d,e|" + Repeat("|,", 5000),
      Repeat("u|a,b,c,d,e|" + kElem + "x|", 2000),
      std::string(1000, '\0'),
  };
  for (const std::string& desc : cases) {
    SCOPED_TRACE(desc.substr(0, 40));
    Parsed p;
    Parse(p, desc);
    EXPECT_GE(p.Layers.size(), 1u);
    ASSERT_GE(p.Elems.GetCnt(), 1);
    int bars = 0;
    for (char ch : desc)
      bars += ch == '|';
    EXPECT_LE(p.Elems.GetCnt(), bars + 1);
    EXPECT_EQ(p.Keys.find('?'), std::string::npos);
    EXPECT_EQ(p.Keys.find('T'), std::string::npos); // far from the budget
    for (int i = 0; i < p.Elems.GetCnt(); ++i) {
      const vxm_CUtilStr& t = p.Elem(i).Text;
      EXPECT_EQ(t.SearchChar(','), -1);
      EXPECT_EQ(t.SearchChar('|'), -1);
      EXPECT_TRUE(p.Elem(i).Forw.IsFinite()); // the float parser takes finite values only
    }
  }
}

// A megabyte of bars would report a million times, each report carrying the megabyte: the parse passes on reports
// up to its budget of infos, drops the rest before their messages are made, reads every element all the same and
// ends with one report of its own.
TEST(ModelStr, FloodsOfFaultsDropReportsButReadEveryElement)
{
  // Within the budget, bars alone make one element of every nine, and one more at the end.
  for (int n : {0, 1, 8, 9, 10, 100, 1000}) {
    Budgeted small("u|a,b,c,d,e|" + std::string(n, '|'), vxm_CEngFontStdModelReportBudget::kBudget);
    EXPECT_EQ(small.Elems.GetCnt(), n / 9 + 1) << n;
    EXPECT_EQ(small.Sink->Count("T"), 0);
  }
  const int bars = 1 << 20;
  const std::string desc = "u|a,b,c,d,e|" + std::string(bars, '|');
  Budgeted flood(desc, vxm_CEngFontStdModelReportBudget::kBudget);
  const Tally& sink = *flood.Sink;
  EXPECT_EQ(flood.Layers, 1);
  EXPECT_EQ(flood.Elems.GetCnt(), bars / 9 + 1);
  EXPECT_EQ(static_cast<int>(flood.FontIdents.size()), flood.Elems.GetCnt());
  // What was passed on stays within the budget, but for the closing report, which comes once and last.
  ASSERT_GE(sink.Keys.size(), 2u);
  EXPECT_EQ(sink.Count("T"), 1);
  EXPECT_EQ(sink.Keys.back(), "T");
  long long passed = 0;
  for (size_t i = 0; i + 1 < sink.Bytes.size(); ++i)
    passed += sink.Bytes[i];
  EXPECT_LE(passed, vxm_CEngFontStdModelReportBudget::kBudget);
  // The next report would have passed the budget: it carries the string and most of it again.
  EXPECT_GT(passed + static_cast<long long>(2 * desc.size()), vxm_CEngFontStdModelReportBudget::kBudget);
  // The closing report gives the rest of the string from the first report dropped.
  EXPECT_LT(sink.LastRest.size(), desc.size() - 12);
  EXPECT_EQ(desc.compare(desc.size() - sink.LastRest.size(), std::string::npos, sink.LastRest), 0);

  // The flood takes memory for its elements, not for its reports.
  const vxm_TestChildEnd end = vxm_TestRunInCappedChild(1L << 30, [&] {
    Budgeted again(desc, vxm_CEngFontStdModelReportBudget::kBudget);
    return again.Elems.GetCnt() == bars / 9 + 1 && again.Sink->Count("T") == 1 ? 0 : 3;
  });
  ASSERT_TRUE(end.Exited);
  EXPECT_EQ(end.Status, 0);
#if !defined(__SANITIZE_ADDRESS__)
  // (AddressSanitizer keeps freed blocks in quarantine, so the figure means little there.)
  EXPECT_LT(end.PeakKb, 400L * 1024) << "peak resident memory in KB";
#endif
}

// Wherever the budget runs out, the reports passed on are those of the parse without a budget up to that point,
// one closing report follows, and the elements are those of the parse without a budget.
TEST(ModelStr, ABudgetSpentAnywhereKeepsEveryElementAndClosesWithOneReport)
{
  const int count = 30;
  const std::string desc = BadlyAligned(count, true);
  Budgeted whole(desc, kNoLimit, true);
  const Tally& ref = *whole.Sink;
  ASSERT_EQ(ref.Count("T"), 0);
  ASSERT_EQ(ref.Count("A"), count);
  ASSERT_EQ(ref.Keys.front(), "C");  // the first report is one of a separator
  ASSERT_EQ(ref.Keys.back(), "A");   // and the last one is the last element's alignment
  std::vector<long long> upTo(1, 0); // bytes of the first k reports
  for (long long b : ref.Bytes)
    upTo.push_back(upTo.back() + b);
  const size_t all = ref.Keys.size();
  struct Case {
    const char* What;
    long long Limit;
    size_t Passed; // the reports passed on before the closing one
  } const cases[] = {
      {"nothing", 0, 0},
      {"the first report alone", upTo[1], 1},
      {"one byte short of the second report", upTo[2] - 1, 1},
      {"half of the reports", upTo[all / 2], all / 2},
      {"all but the last element's alignment", upTo[all] - 1, all - 1},
      {"every report", upTo[all], all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Budgeted p(desc, c.Limit, true);
    const Tally& got = *p.Sink;
    ExpectSameElems(p, whole);
    const bool dropped = c.Passed < all;
    ASSERT_EQ(got.Keys.size(), c.Passed + (dropped ? 1 : 0));
    for (size_t i = 0; i < c.Passed; ++i) {
      EXPECT_EQ(got.Keys[i], ref.Keys[i]);
      EXPECT_EQ(got.Rests[i], ref.Rests[i]);
    }
    EXPECT_EQ(got.Count("T"), dropped ? 1 : 0);
    if (!dropped)
      continue;
    EXPECT_EQ(got.Keys.back(), "T");
    // The rest from where the first report was dropped: a separator's own rest, the end after the last element.
    if (ref.Keys[c.Passed] == "C") {
      EXPECT_EQ(got.LastRest, ref.Rests[c.Passed]);
    }
    if (c.Passed == all - 1) {
      EXPECT_EQ(got.LastRest, "");
    }
    EXPECT_EQ(desc.compare(desc.size() - got.LastRest.size(), std::string::npos, got.LastRest), 0);
  }
}

// 3,000 elements of about 60 bytes, each with an alignment that is rejected: every report carries the 180 KB
// string, so about half of them fit the budget. Every element is read as without a budget.
TEST(ModelStr, ThreeThousandBadAlignmentsKeepEveryElement)
{
  const std::string desc = BadlyAligned(3000, false);
  ASSERT_GT(desc.size(), 180000u);
  Budgeted budgeted(desc, vxm_CEngFontStdModelReportBudget::kBudget);
  Budgeted whole(desc, kNoLimit);
  ASSERT_EQ(whole.Elems.GetCnt(), 3000);
  ExpectSameElems(budgeted, whole);
  EXPECT_EQ(whole.Sink->Count("A"), 3000);
  const Tally& got = *budgeted.Sink;
  EXPECT_LT(got.Count("A"), 3000);
  EXPECT_GT(got.Count("A"), 1000);
  EXPECT_EQ(got.Count("T"), 1);
  EXPECT_EQ(got.Keys.back(), "T");
  EXPECT_EQ(got.Keys.size(), static_cast<size_t>(got.Count("A") + 1));
}
