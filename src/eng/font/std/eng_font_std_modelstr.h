// The model string "usage|layers|font|base|forw|up|extrude|bevel|texscale|align|text[|font|...]": its token
// readers, separator steps, usage set and alignment letters (vxm_EngFontStdModelParse...), and
// vxm_EngFontStdModelParseDesc, which runs them over a whole string.
#pragma once
#include "eng/font/std/eng_font_std_modelrec.h"
#include "util/base/util_ptr.h"
#include "util/cont/util_array.h"
#include "util/cont/util_set.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_str.h"

// Every reader and step below reads Desc (UTF-8) code point by code point from the byte index Idx and moves
// Idx only past what it accepts; a code point of 0 or less (the end, a zero byte, a malformed sequence) stops
// every reader as the end does. No blank is skipped. Reports are errors (level 2) with Info as context and
// Desc as info 1: with a handler the parse goes on, without one the first report throws it as vxm_CUtilMsg.

// The code points up to, not including, the first ',' or '|' or the end; never reports.
vxm_CUtilStr vxm_EngFontStdModelParseToken(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                           const vxm_CUtilStr& Desc, int& Idx);
// The code points up to, not including, the first '|' or the end; never reports.
vxm_CUtilStr vxm_EngFontStdModelParseTokenToBar(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                const vxm_CUtilStr& Desc, int& Idx);
// A plain token read as a float: 0 for an empty token; a token that vxm_CUtilStrUtil::ParseFloat rejects is
// reported (syntax_float, info 2 the token) and gives what the parser left, 0.
float vxm_EngFontStdModelParseFloat(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                    int& Idx);
// Consumes a '|'; anything else, the end included, is reported (expect_bar, info 2 the rest of Desc).
void vxm_EngFontStdModelExpectBar(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                  int& Idx);
// Consumes a ','; anything else, the end included, is reported (expect_comma, info 2 the rest of Desc).
void vxm_EngFontStdModelExpectComma(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                    int& Idx);
// After a layer: ',' is consumed and gives true (another layer), '|' is consumed and gives false (the list
// ends); anything else, the end included, is reported (expect_comma_or_bar) and gives false.
bool vxm_EngFontStdModelCommaOrBar(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                   int& Idx);
// After an element: '|' is consumed and gives true (another element); the end of Desc gives false silently;
// anything else is reported (expect_bar_or_end, info 2 the rest of Desc) and gives false. A zero byte or a
// malformed sequence before the end counts as anything else, so that the rest it cuts off is reported.
bool vxm_EngFontStdModelBarOrEnd(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                 int& Idx);

// UsageSet emptied, then one atom of AtomMgr per comma-separated name of UsageSetStr (an empty name between
// two commas or before the first one included, none after a last comma), each at most once. A null
// AtomMgr, or an atom it cannot make, adds nothing. Never reports.
void vxm_EngFontStdModelParseUsageSet(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      vxm_CUtilAtomMgr* AtomMgr, const vxm_CUtilStr& UsageSetStr,
                                      vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>>& UsageSet);
// The letters l, c, r (AlignDeltaX 0, 0.5, 1) and b, m, t (AlignDeltaY 0, 0.5, 1), each any number of times
// in any order. False at once, with both factors 0, for any other byte; false for two different letters of
// one axis, the horizontal one being settled first (so "rtb" leaves AlignDeltaX 1). "" gives 0, 0, true.
bool vxm_EngFontStdModelParseAlign(const vxm_CUtilStr& AlignStr, float& AlignDeltaX, float& AlignDeltaY);

// Report of an alignment that vxm_EngFontStdModelParseAlign rejected (align_syntax, info 2 AlignStr), made with the
// parse at byte Idx of Desc.
void vxm_EngFontStdModelReportAlign(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                    const vxm_CUtilStr& AlignStr, int Idx);

// The fields of one element as the string gives them, before its font is fetched and its alignment read.
struct vxm_CEngFontStdModelElemText {
  vxm_CUtilStr FontIdent;                               // vector font identifier (may hold commas)
  vxm_CUtilVec3f Base, Forw, Up, Extrude;               // the four vectors, three floats each
  float BevelWidth, BevelDepth, TexScale, SideTexScale; // the two pairs of floats
  vxm_CUtilStr AlignStr;                                // the alignment letters, unread
  vxm_CUtilStr Text;                                    // the text (no ',' or '|')
};
// One element after its font identifier: the bar after it, the vectors, floats, alignment token and text with
// their separators, then vxm_EngFontStdModelBarOrEnd, whose result it returns (true: another element follows).
bool vxm_EngFontStdModelParseElemText(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, int& Idx, vxm_CEngFontStdModelElemText& Out);
// The usage part and its bar, then the layer list up to its closing bar, appended to LayerArray (at least one
// layer, also when the separators are missing).
void vxm_EngFontStdModelParseHead(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                  int& Idx, vxm_CUtilStr& UsageSetStr,
                                  vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray);

// The reports of one parse, passed on to a handler until the infos handed out would pass a budget; from then on
// every report of the parse is dropped before its message is built. Every report carries the whole model string,
// so that a long string made of separators alone (a megabyte of bars) would otherwise build a hundred thousand
// messages of a megabyte each. The parse itself goes on to the end: the budget costs reports, never elements.
// The budget, 256 MiB of infos, is far beyond any string written by hand; only such floods reach it. Lives on the
// stack of the parse.
class vxm_CEngFontStdModelReportBudget : public vxm_CUtilMsgHandler {
public:
  static constexpr long long kBudget = 1LL << 28; // bytes of infos passed on, at most

  // NewLimit is kBudget but where a test needs another.
  explicit vxm_CEngFontStdModelReportBudget(vxm_CUtilMsgHandler* NewHandler, long long NewLimit = kBudget)
      : Handler(NewHandler), Limit(NewLimit)
  {
  }
  // Passes Msg on: reports reach it only once Admit has let them through.
  void Report(int Level, const vxm_CUtilMsg& Msg) override;
  // Whether a report whose infos take Bytes, made with the parse at byte Idx, is to be built and passed on. The
  // first one that would take the infos passed on beyond Limit is dropped, and every one after it.
  bool Admit(long long Bytes, int Idx);
  // The budget behind MsgHandler, or null when MsgHandler is a plain handler (or null).
  static vxm_CEngFontStdModelReportBudget* Of(vxm_CUtilMsgHandler* MsgHandler);

  vxm_CUtilMsgHandler* Handler; // not null; not owned
  long long Limit;              // bytes of infos passed on, at most
  long long Used = 0;           // bytes of infos passed on so far
  long long Dropped = 0;        // reports dropped
  int FirstDroppedIdx = -1;     // byte of Desc at which the first report was dropped; -1 while none was
};
// The report that ends a parse whose budget dropped reports (too_many_errors, info 2 the rest of Desc from Idx,
// where the first report was dropped).
void vxm_EngFontStdModelReportTooMany(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, int Idx);

// The whole parse of Desc from byte 0: usage part, layers, then every element, each appended to ElemArray (at
// least one). For each element, after its text and separator: Font = FetchFont(FontIdent) (a
// vxm_CUtilPtr<vxm_CEngFont>, may be null); then the alignment (reported when rejected); then
// CheckFont(Font) (the caller's vectorizable test, which reports to the caller's handler and keeps the font).
// The usage set is left to the caller (vxm_EngFontStdModelParseUsageSet on UsageSetStr). Every repetition
// consumes a separator, so the parse ends after at most one element per '|' of Desc. The parse's own reports go
// through a vxm_CEngFontStdModelReportBudget of ReportLimit bytes (kBudget but in tests): once it is spent they
// are dropped, the parse goes on to the end as before, and one too_many_errors report follows the last element.
template <class FetchF, class CheckF>
void vxm_EngFontStdModelParseDesc(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                  vxm_CUtilStr& UsageSetStr, vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray,
                                  vxm_CUtilArray<vxm_CEngFontStdModelElem>& ElemArray, FetchF&& FetchFont,
                                  CheckF&& CheckFont, long long ReportLimit = vxm_CEngFontStdModelReportBudget::kBudget)
{
  // Without a handler the first report throws, so there is nothing to budget.
  vxm_CEngFontStdModelReportBudget Budget(MsgHandler, ReportLimit);
  vxm_CUtilMsgHandler* const Reports = MsgHandler ? &Budget : nullptr;
  int Idx = 0;
  vxm_EngFontStdModelParseHead(Reports, Info, Desc, Idx, UsageSetStr, LayerArray);
  bool more;
  do {
    vxm_CEngFontStdModelElemText e;
    e.FontIdent = vxm_EngFontStdModelParseTokenToBar(Reports, Info, Desc, Idx);
    more = vxm_EngFontStdModelParseElemText(Reports, Info, Desc, Idx, e);
    vxm_CUtilPtr<vxm_CEngFont> Font = FetchFont(e.FontIdent);
    float AlignDeltaX = 0.0f, AlignDeltaY = 0.0f;
    if (!vxm_EngFontStdModelParseAlign(e.AlignStr, AlignDeltaX, AlignDeltaY))
      vxm_EngFontStdModelReportAlign(Reports, Info, Desc, e.AlignStr, Idx);
    CheckFont(Font);
    vxm_CEngFontStdModelElem Elem;
    Elem.Font = Font;
    Elem.Base = e.Base;
    Elem.Forw = e.Forw;
    Elem.Up = e.Up;
    Elem.Extrude = e.Extrude;
    Elem.BevelWidth = e.BevelWidth;
    Elem.BevelDepth = e.BevelDepth;
    Elem.TexScale = e.TexScale;
    Elem.SideTexScale = e.SideTexScale;
    Elem.AlignDeltaX = AlignDeltaX;
    Elem.AlignDeltaY = AlignDeltaY;
    Elem.Text = e.Text;
    ElemArray.InsertBack(Elem);
  } while (more);
  if (Budget.Dropped > 0)
    vxm_EngFontStdModelReportTooMany(MsgHandler, Info, Desc, Budget.FirstDroppedIdx);
}
