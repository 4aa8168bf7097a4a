/*
 * Reads a model string from left to right with one byte index that all steps share by reference:
 * token readers stop in front of a separator, and the steps built on Accept consume it.
 * vxm_EngFontStdModelParseHead reads the start of the string and vxm_EngFontStdModelParseElemText
 * one element, so vxm_EngFontStdModelParseDesc has to call them in that order. A missing separator
 * leaves the index where it is, and the next step carries on from the same byte. Syntax reports go
 * through ReportParse, which asks the budget, if there is one, before it builds a message.
 */
#include "eng/font/std/eng_font_std_modelstr.h"

#include "eng/font/std/eng_font_std_align.h"
#include "util/base/util_msgreport.h"
#include "vexmora_util/util_strutil.h"

namespace {
// An error of the parse with the infos Info, Desc and Info2 (made by MakeInfo2 only when needed, Info2Len bytes
// long), made with the parse at byte Idx: a budget behind MsgHandler may drop it before anything is built.
template <class MakeInfo2F>
void ReportParse(vxm_CUtilMsgHandler* MsgHandler, const char* Key, const char* Text, const vxm_CUtilStr& Info,
                 const vxm_CUtilStr& Desc, int Idx, int Info2Len, MakeInfo2F&& MakeInfo2)
{
  vxm_CEngFontStdModelReportBudget* const Budget = vxm_CEngFontStdModelReportBudget::Of(MsgHandler);
  // The cast makes the whole sum 64-bit; three int lengths added as int could overflow for very
  // long strings. With a plain or null handler Budget is null and the report is made without any
  // count.
  if (Budget && !Budget->Admit(static_cast<long long>(Info.GetLen()) + Desc.GetLen() + Info2Len, Idx))
    return;
  vxm_UtilMsgReportError(MsgHandler, vxm_CUtilMsg(Key, Text, {Info, Desc, MakeInfo2()}));
}

// The reports of the separator steps: info 2 is the rest of Desc from the character not accepted.
void ReportSeparator(vxm_CUtilMsgHandler* MsgHandler, const char* Key, const char* Text, const vxm_CUtilStr& Info,
                     const vxm_CUtilStr& Desc, int Idx)
{
  // The length is worked out without building the tail, so a dropped report copies nothing. It has
  // to match what GetTail returns: a Desc of 10 bytes with Idx 4 counts 6 bytes.
  ReportParse(MsgHandler, Key, Text, Info, Desc, Idx, Desc.GetLen() - Idx, [&] { return Desc.GetTail(Idx); });
}

// The code points from Idx up to the first stop character (',' only when StopAtComma, '|', or the end).
vxm_CUtilStr ParseTokenUpTo(const vxm_CUtilStr& Desc, int& Idx, bool StopAtComma)
{
  vxm_CUtilStrBuf Buf;
  for (;;) {
    // CurIdx looks ahead and Idx follows only once the code point is taken, so the stop character
    // stays for the separator step. From "ab,c" at 0, Idx moves to 1 and 2, and "ab" is returned
    // with Idx on the comma.
    int CurIdx = Idx;
    const int c = vxm_CUtilUnicodeStr::Parse(Desc, CurIdx);
    if (c <= 0 || c == '|' || (StopAtComma && c == ','))
      break;
    vxm_CUtilUnicodeStr::Expand(Buf, c);
    Idx = CurIdx;
  }
  return Buf.GetStr();
}

// The next code point at Idx, consumed only when it is Ch; true when it was.
bool Accept(const vxm_CUtilStr& Desc, int& Idx, int Ch)
{
  int CurIdx = Idx;
  // The end of the string gives 0 or less, which equals neither ',' nor '|', so no separate test
  // for the end is needed.
  if (vxm_CUtilUnicodeStr::Parse(Desc, CurIdx) != Ch)
    return false;
  Idx = CurIdx;
  return true;
}

// Three floats separated by commas.
vxm_CUtilVec3f ParseVec(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc, int& Idx)
{
  vxm_CUtilVec3f v;
  // The reads are separate statements because each one moves Idx; as arguments of one call their
  // order would be unspecified. "1,2,3|" read from 0 gives (1, 2, 3) and leaves Idx at 5, on the
  // bar.
  v.x = vxm_EngFontStdModelParseFloat(MsgHandler, Info, Desc, Idx);
  vxm_EngFontStdModelExpectComma(MsgHandler, Info, Desc, Idx);
  v.y = vxm_EngFontStdModelParseFloat(MsgHandler, Info, Desc, Idx);
  vxm_EngFontStdModelExpectComma(MsgHandler, Info, Desc, Idx);
  v.z = vxm_EngFontStdModelParseFloat(MsgHandler, Info, Desc, Idx);
  return v;
}

// Two floats separated by a comma.
void ParsePair(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc, int& Idx,
               float& First, float& Second)
{
  // An empty token counts as 0 without a report, so ",2" gives 0 and 2.
  First = vxm_EngFontStdModelParseFloat(MsgHandler, Info, Desc, Idx);
  vxm_EngFontStdModelExpectComma(MsgHandler, Info, Desc, Idx);
  Second = vxm_EngFontStdModelParseFloat(MsgHandler, Info, Desc, Idx);
}
} // namespace

vxm_CUtilStr vxm_EngFontStdModelParseToken(vxm_CUtilMsgHandler*, const vxm_CUtilStr&, const vxm_CUtilStr& Desc,
                                           int& Idx)
{
  return ParseTokenUpTo(Desc, Idx, true);
}

vxm_CUtilStr vxm_EngFontStdModelParseTokenToBar(vxm_CUtilMsgHandler*, const vxm_CUtilStr&, const vxm_CUtilStr& Desc,
                                                int& Idx)
{
  return ParseTokenUpTo(Desc, Idx, false);
}

float vxm_EngFontStdModelParseFloat(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                    int& Idx)
{
  const vxm_CUtilStr ValStr = vxm_EngFontStdModelParseToken(MsgHandler, Info, Desc, Idx);
  float Val = 0.0f;
  if (ValStr.IsEmpty())
    return Val;
  // Idx already stands behind the token here, so a rejected "abc," is recorded in the budget at
  // byte 3, on the comma, and the separator step that follows still finds its comma.
  if (!vxm_CUtilStrUtil::ParseFloat(Val, ValStr))
    ReportParse(MsgHandler, "eng/model/special/eng_font_std_model.syntax_float",
                "Rectangle model string: Syntax error in float \"[2]\". ", Info, Desc, Idx, ValStr.GetLen(),
                [&] { return ValStr; });
  return Val;
}

void vxm_EngFontStdModelExpectBar(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                  int& Idx)
{
  if (!Accept(Desc, Idx, '|'))
    ReportSeparator(MsgHandler, "eng/model/special/eng_model_special_rect.expect_bar",
                    "Rectangle model string: Expecting bar before \"[2]\".", Info, Desc, Idx);
}

void vxm_EngFontStdModelExpectComma(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                    int& Idx)
{
  if (!Accept(Desc, Idx, ','))
    ReportSeparator(MsgHandler, "eng/model/special/eng_model_special_rect.expect_comma",
                    "Rectangle model string: Expecting comma before \"[2]\".", Info, Desc, Idx);
}

bool vxm_EngFontStdModelCommaOrBar(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                   int& Idx)
{
  // A failed Accept leaves Idx alone, so the bar can be tried at the same byte. True is returned
  // only after a comma was consumed, which is what makes the layer loop in
  // vxm_EngFontStdModelParseHead end.
  if (Accept(Desc, Idx, ','))
    return true;
  if (!Accept(Desc, Idx, '|'))
    ReportSeparator(MsgHandler, "eng/model/special/eng_model_special_rect.expect_comma_or_bar",
                    "Rectangle model string: Expecting comma or bar before \"[2]\".", Info, Desc, Idx);
  return false;
}

bool vxm_EngFontStdModelBarOrEnd(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                 int& Idx)
{
  // True means that a bar was consumed, so a loop repeating on this result advances by at least
  // one byte each time.
  if (Accept(Desc, Idx, '|'))
    return true;
  // Only the true end is silent: a zero byte or a malformed sequence would otherwise drop the rest unseen.
  if (Idx < Desc.GetLen())
    ReportSeparator(MsgHandler, "eng/model/special/eng_model_special_rect.expect_bar_or_end",
                    "Rectangle model string: Expecting bar or end before \"[2]\".", Info, Desc, Idx);
  return false;
}

void vxm_EngFontStdModelParseUsageSet(vxm_CUtilMsgHandler*, const vxm_CUtilStr&, vxm_CUtilAtomMgr* AtomMgr,
                                      const vxm_CUtilStr& UsageSetStr,
                                      vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>>& UsageSet)
{
  UsageSet.Reset();
  const int Len = UsageSetStr.GetLen();
  int Pos = 0;
  // "a,,b" runs with Pos 0, 2 and 3 and gives "a", "" and "b"; the last End is Len, 4, so Pos
  // becomes 5 and the loop ends. For "a," Pos becomes 2, which is Len, so no empty name follows
  // the last comma.
  while (Pos < Len) {
    int End = UsageSetStr.SearchChar(',', Pos);
    if (End < 0)
      End = Len;
    const vxm_CUtilStr AtomElem = UsageSetStr.GetSub(Pos, End - Pos);
    Pos = End + 1;
    vxm_CUtilPtr<vxm_CUtilAtom> AtomAtom;
    if (AtomMgr)
      AtomAtom = AtomMgr->GetAtom(AtomElem);
    if (AtomAtom)
      UsageSet.Insert(AtomAtom);
  }
}

bool vxm_EngFontStdModelParseAlign(const vxm_CUtilStr& AlignStr, float& AlignDeltaX, float& AlignDeltaY)
{
  return vxm_EngFontStdAlignOfLetters(AlignStr, AlignDeltaX, AlignDeltaY);
}

void vxm_EngFontStdModelReportAlign(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                    const vxm_CUtilStr& AlignStr, int Idx)
{
  // Idx serves only as the position noted by the budget. In vxm_EngFontStdModelParseDesc it is
  // already behind the element's text and separator, not at the alignment letters.
  ReportParse(MsgHandler, "eng/font/std/eng_font_std_model.align_syntax",
              "[0:]Illegal alignment specification \"[2]\" in font model \"[1]\".", Info, Desc, Idx, AlignStr.GetLen(),
              [&] { return AlignStr; });
}

bool vxm_EngFontStdModelParseElemText(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, int& Idx, vxm_CEngFontStdModelElemText& Out)
{
  vxm_EngFontStdModelExpectBar(MsgHandler, Info, Desc, Idx);
  // The order of this array is the order of the vectors in the string; changing it would swap
  // vectors without any report.
  vxm_CUtilVec3f* const Vecs[] = {&Out.Base, &Out.Forw, &Out.Up, &Out.Extrude};
  for (vxm_CUtilVec3f* v : Vecs) {
    *v = ParseVec(MsgHandler, Info, Desc, Idx);
    vxm_EngFontStdModelExpectBar(MsgHandler, Info, Desc, Idx);
  }
  ParsePair(MsgHandler, Info, Desc, Idx, Out.BevelWidth, Out.BevelDepth);
  vxm_EngFontStdModelExpectBar(MsgHandler, Info, Desc, Idx);
  ParsePair(MsgHandler, Info, Desc, Idx, Out.TexScale, Out.SideTexScale);
  vxm_EngFontStdModelExpectBar(MsgHandler, Info, Desc, Idx);
  Out.AlignStr = vxm_EngFontStdModelParseToken(MsgHandler, Info, Desc, Idx);
  vxm_EngFontStdModelExpectBar(MsgHandler, Info, Desc, Idx);
  // The text ends at a comma as well as at a bar. For "a,b" Text is "a", and the next step then
  // reports ",b" and returns false, which ends the element list.
  Out.Text = vxm_EngFontStdModelParseToken(MsgHandler, Info, Desc, Idx);
  return vxm_EngFontStdModelBarOrEnd(MsgHandler, Info, Desc, Idx);
}

void vxm_EngFontStdModelParseHead(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                  int& Idx, vxm_CUtilStr& UsageSetStr,
                                  vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray)
{
  // The usage names are themselves separated by commas, so this part is read up to the bar and
  // split later by vxm_EngFontStdModelParseUsageSet.
  UsageSetStr = vxm_EngFontStdModelParseTokenToBar(MsgHandler, Info, Desc, Idx);
  vxm_EngFontStdModelExpectBar(MsgHandler, Info, Desc, Idx);
  bool more;
  do {
    vxm_CEngFontStdModelLayer Layer;
    Layer.Str[0] = vxm_EngFontStdModelParseToken(MsgHandler, Info, Desc, Idx);
    // Four commas join the five tokens of a layer; the separator after the fifth decides whether
    // another layer begins. Ten tokens joined by nine commas are therefore two layers.
    for (int k = 1; k < 5; ++k) {
      vxm_EngFontStdModelExpectComma(MsgHandler, Info, Desc, Idx);
      Layer.Str[k] = vxm_EngFontStdModelParseToken(MsgHandler, Info, Desc, Idx);
    }
    more = vxm_EngFontStdModelCommaOrBar(MsgHandler, Info, Desc, Idx);
    // Inserted before the result is tested, so a layer is kept even when the separator behind it
    // was reported.
    LayerArray.InsertBack(Layer);
  } while (more);
}

// Nothing is counted here; a report sent straight to this handler without ReportParse passes
// whatever the budget's state.
void vxm_CEngFontStdModelReportBudget::Report(int Level, const vxm_CUtilMsg& Msg) { Handler->Report(Level, Msg); }

bool vxm_CEngFontStdModelReportBudget::Admit(long long Bytes, int Idx)
{
  // The test on Dropped keeps the budget closed once it has refused a report. With Limit 100 and
  // reports of 60, 50 and 30 bytes, the 60 pass, the 50 would make 110 and are dropped, and the 30
  // are dropped too although 90 would fit. Reaching Limit exactly is still admitted.
  if (Dropped == 0 && Used + Bytes <= Limit) {
    Used += Bytes;
    return true;
  }
  // The old count is compared, so only the first drop sets the index and later ones just add to
  // the count.
  if (Dropped++ == 0)
    FirstDroppedIdx = Idx;
  return false;
}

vxm_CEngFontStdModelReportBudget* vxm_CEngFontStdModelReportBudget::Of(vxm_CUtilMsgHandler* MsgHandler)
{
  // A dynamic_cast of a null pointer gives null, so no check is needed before it.
  return dynamic_cast<vxm_CEngFontStdModelReportBudget*>(MsgHandler);
}

void vxm_EngFontStdModelReportTooMany(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, int Idx)
{
  // MsgHandler has to be the caller's own handler, as vxm_EngFontStdModelParseDesc passes it.
  // Given the spent budget instead, ReportParse would have this report refused like the others.
  ReportSeparator(MsgHandler, "eng/model/special/eng_model_special_rect.too_many_errors",
                  "Rectangle model string: Too many errors; ignoring the rest \"[2]\".", Info, Desc, Idx);
}
