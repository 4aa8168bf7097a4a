/*
 * Creates font models from model strings. SetupInit fills the atom manager, memory pool and font
 * supplier, and SupplObj needs the pool before it does any work. SupplObj then runs
 * vxm_EngFontStdModelParseDesc with two callbacks, one that gets an element's font through
 * vxm_CEngFontStdModelFontFetch and one that tests it, and passes the collected layers, elements
 * and usage atoms to a new model. The parse results and the font map are locals of SupplObj, so
 * requests share only the three parts from the setup.
 */
#include "eng/font/std/eng_font_std_modelsuppl.h"

#include "eng/font/std/eng_font_std_model.h"
#include "eng/font/std/eng_font_std_modelstr.h"
#include "eng/font/std/eng_font_std_module.h"
#include "eng/font/std/eng_font_std_setup.h"
#include "util/base/util_allocator.h"
#include "util/base/util_compfetch.h"
#include "util/base/util_msgreport.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_model";

vxm_CEngFontStdModelFontFetch::vxm_CEngFontStdModelFontFetch(vxm_CUtilMsgHandler* NewMsgHandler,
                                                             const vxm_CUtilStr& NewInfo, const vxm_CUtilStr& NewDesc,
                                                             vxm_CCompSuppl* NewFontSuppl, int NewMaxFonts)
    : MsgHandler(NewMsgHandler), Info(NewInfo), Desc(NewDesc), FontSuppl(NewFontSuppl), MaxFonts(NewMaxFonts)
{
}

vxm_CUtilPtr<vxm_CEngFont> vxm_CEngFontStdModelFontFetch::Fetch(const vxm_CUtilStr& FontIdent)
{
  vxm_CUtilPtr<vxm_CEngFont> Font;
  // A stored null is a hit too, which is how a failed fetch is not repeated. The lookup has to
  // come before the bound: with MaxFonts 2 and the identifiers A, B, C, A, where A and B gave
  // fonts, C gets null but the second A still gets its font.
  if (FontMap.Find(FontIdent, Font))
    return Font;
  if (FontCnt >= MaxFonts) {
    // Not remembered: the map stays within the bound too, and a later element of this identifier is left out
    // the same way.
    if (!BoundReported) {
      // Set before the report, which throws when there is no handler.
      BoundReported = true;
      vxm_UtilMsgReportError(
          MsgHandler, vxm_CUtilMsg("eng/model/special/eng_font_std_model.too_many_fonts",
                                   "The model \"[1]\" names more than [2] fonts; the elements of the font \"[3]\" and "
                                   "of every further font are left out. ",
                                   {Info, Desc, vxm_CUtilStrUtil::StrOfInt(MaxFonts, 0, 0), FontIdent}));
    }
    return Font;
  }
  Font =
      vxm_CompSupplObjT<vxm_CEngFont>(MsgHandler, Info, FontSuppl, FontIdent, vxm_CUtilStr(vxm_EngFontStdVersionTag));
  FontMap.Set(FontIdent, Font);
  // A failed fetch is remembered but takes up none of MaxFonts.
  if (Font)
    ++FontCnt;
  return Font;
}

vxm_CEngFontStdModelSuppl::vxm_CEngFontStdModelSuppl() = default;

vxm_CEngFontStdModelSuppl::~vxm_CEngFontStdModelSuppl()
{
  // The explicit resets fix the order: the font supplier is released while this object still holds
  // the pool and the atom manager.
  FontSuppl.Reset();
  MemPool.Reset();
  AtomMgr.Reset();
}

void vxm_CEngFontStdModelSuppl::SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr&, vxm_CCompSuppl* Suppl,
                                          const vxm_CUtilQlbChunk* Chunk)
{
  const vxm_CEngFontStdSetupNames names = vxm_EngFontStdReadSetup(MsgHandler, Chunk, true);
  vxm_CUtilPtr<vxm_CCompEnv> env = vxm_EngFontStdFetchEnv(MsgHandler, Suppl, names);
  if (!env)
    return;
  AtomMgr = env->GetAtomMgr();
  MemPool = env->GetMemPool();
  // This comes after the other two parts are replaced, so a failed fetch leaves the new atom
  // manager and pool with a null font supplier, not with the earlier one.
  FontSuppl = vxm_CompSupplObjT<vxm_CCompSuppl>(MsgHandler, names.FontSupplInfo, Suppl, names.FontSupplIdent,
                                                vxm_EngFontStdVersionTag);
}

void vxm_CEngFontStdModelSuppl::SetupDone() {}

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngFontStdModelSuppl::SupplObj(vxm_CUtilMsgHandler* MsgHandler,
                                                               const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                                               const vxm_CUtilStr&)
{
  if (Desc.IsEmpty())
    return vxm_CUtilPtr<vxm_CCompObj>();
  // A model builds in its pool while it is constructed, so there is no model without one; the request
  // ends before any font is fetched.
  if (!MemPool) {
    vxm_UtilMsgReportError(MsgHandler,
                           vxm_CUtilMsg("eng/model/special/eng_font_std_model.no_mem_pool",
                                        "The model \"[1]\" cannot be created: its supplier has no memory pool "
                                        "(it was not set up with an environment). ",
                                        {Info, Desc}));
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  vxm_CUtilStr UsageSetStr;
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> LayerArray;
  vxm_CUtilArray<vxm_CEngFontStdModelElem> ElemArray;
  // Must outlive the parse, since the fetch callback refers to it. Its map also holds the fetched
  // fonts until the request ends.
  vxm_CEngFontStdModelFontFetch Fonts(MsgHandler, Info, Desc, FontSuppl);
  vxm_EngFontStdModelParseDesc(
      MsgHandler, Info, Desc, UsageSetStr, LayerArray, ElemArray,
      [&](const vxm_CUtilStr& FontIdent) { return Fonts.Fetch(FontIdent); },
      [&](vxm_CEngFont* Font) {
        // Null is passed over here because there is no font to ask. The test runs for each element
        // and its result is not stored, so a font that is not vectorizable and is shared by three
        // elements is reported three times. These reports go to MsgHandler directly and do not
        // count towards the parse's budget.
        if (!Font || Font->IsVectorizable())
          return;
        const vxm_CUtilStr FontInfo = Font->GetInfo();
        const vxm_CUtilStr FontDesc = Font->GetDesc();
        vxm_UtilMsgReportError(MsgHandler, vxm_CUtilMsg("eng/tex/font/eng_font_std_tex.cannot_vec",
                                                        "The font \"[2]\" of \"[1]\" is not vectorizable. ",
                                                        {Info, FontInfo, FontDesc}));
        // The first two infos are swapped against the report above: there the request's Info comes
        // first, here the font's own info does, so [1] now names the user of the font.
        vxm_UtilMsgReportError(MsgHandler, vxm_CUtilMsg("eng/tex/font/eng_font_std_tex.sic_cannot_vec",
                                                        "Sic: This font \"[2]\" used for \"[1]\" is not vectorizable. ",
                                                        {FontInfo, Info, FontDesc}));
      });
  vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>> UsageSet;
  // Has to follow the parse, which fills UsageSetStr. With a null AtomMgr the set stays empty and
  // the model is still created.
  vxm_EngFontStdModelParseUsageSet(MsgHandler, Info, AtomMgr, UsageSetStr, UsageSet);
  return vxm_CUtilPtr<vxm_CCompObj>(
      VXM_NEW(kSrc) vxm_CEngFontStdModel(MsgHandler, Info, Desc, MemPool, UsageSet, LayerArray, ElemArray));
}

const char* vxm_CEngFontStdModelSuppl::RttiTypeName() { return "vxm_CEngFontStdModelSuppl"; }

void* vxm_CEngFontStdModelSuppl::RttiCast(const vxm_CUtilRttiDesc* D)
{
  // Each base does its own cast because the two base parts lie at different addresses in the
  // object; the pointer it returns has to be passed on as it is, not replaced by this.
  if (void* p = vxm_CCompSuppl::RttiCast(D))
    return p;
  return vxm_CCompSetup::RttiCast(D);
}
