// vxm_CEngFontStdModelSuppl: the supplier that creates font models from model strings.
// vxm_CEngFontStdModelFontFetch: the element fonts of one model request, one fetch per distinct identifier.
// vxm_EngFontStdModelMaxFonts: the most distinct fonts one model request fetches.
#pragma once
#include "util/base/util_ptr.h"
#include "util/cont/util_map.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_mempool.h"

// The most distinct fonts that one model request fetches: 256. Each font holds its file and a FreeType face (about
// 0.75 MB for DejaVu Sans), so a model string of thousands of distinct identifiers would otherwise take gigabytes.
constexpr int vxm_EngFontStdModelMaxFonts = 256;

// The fonts of one model request by identifier: the first element that names an identifier fetches its font
// from FontSuppl (a failed fetch gives null and is not tried again); every later element with the same
// identifier shares that font, so the model holds and registers with it once. Once MaxFonts identifiers have
// given a font, an element with a new identifier gets null without a fetch; the first such element reports
// too_many_fonts (error level; without a handler it throws). One request; not copyable.
class vxm_CEngFontStdModelFontFetch {
public:
  vxm_CEngFontStdModelFontFetch(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                                vxm_CCompSuppl* FontSuppl, int MaxFonts = vxm_EngFontStdModelMaxFonts);
  vxm_CEngFontStdModelFontFetch(const vxm_CEngFontStdModelFontFetch&) = delete;
  vxm_CEngFontStdModelFontFetch& operator=(const vxm_CEngFontStdModelFontFetch&) = delete;

  // The font of FontIdent (fetched at the module's version on its first request), or null.
  vxm_CUtilPtr<vxm_CEngFont> Fetch(const vxm_CUtilStr& FontIdent);

  vxm_CUtilMsgHandler* MsgHandler;        // not held: the request's
  vxm_CUtilStr Info;                      // the request's context
  vxm_CUtilStr Desc;                      // the model string, named by the report
  vxm_CUtilPtr<vxm_CCompSuppl> FontSuppl; // may be null
  int MaxFonts;
  int FontCnt = 0;                                                // identifiers that gave a font
  bool BoundReported = false;                                     // too_many_fonts is reported once per request
  vxm_CUtilMap<vxm_CUtilStr, vxm_CUtilPtr<vxm_CEngFont>> FontMap; // identifier to font; failures as null
};

// Set up with the environment ("env": atom manager and memory pool) and the supplier of the element fonts
// ("font_suppl"). Every request parses a model string, fetches each element's font from the font supplier
// at the module's version (once per distinct identifier, vxm_CEngFontStdModelFontFetch) and creates a new, independent
// model; nothing of a request is kept. Reference counted; also the setup side (vxm_CCompSetup).
class vxm_CEngFontStdModelSuppl : public vxm_CCompSuppl, public vxm_CCompSetup {
public:
  vxm_CEngFontStdModelSuppl(); // the three parts null
  ~vxm_CEngFontStdModelSuppl() override;

  // Reads "env" and "font_suppl" (reporting other keys), fetches the environment through Suppl and takes
  // its atom manager and memory pool, then fetches the font supplier (null when that fails). Without a
  // usable environment nothing changes, so an earlier setup stays in force.
  void SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                 const vxm_CUtilQlbChunk* Chunk) override;
  void SetupDone() override; // nothing
  // A new model of the model string Desc with context Info, whatever Version says; null for an empty Desc
  // (silent) or when the supplier has no memory pool for the model to build in (reported: no_mem_pool).
  // Syntax faults, fonts that cannot be fetched, fonts past vxm_EngFontStdModelMaxFonts (too_many_fonts, once)
  // and fonts that are not vectorizable (cannot_vec, then sic_cannot_vec) are reported and the model is still
  // created; without a handler the first report throws.
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;
  const char* RttiTypeName() override;                    // "vxm_CEngFontStdModelSuppl"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the supplier part, then the setup part

  vxm_CUtilPtr<vxm_CUtilAtomMgr> AtomMgr; // turns usage names into atoms
  vxm_CUtilPtr<vxm_CUtilMemPool> MemPool; // every model's scratch pool
  vxm_CUtilPtr<vxm_CCompSuppl> FontSuppl; // where the element fonts come from
};
