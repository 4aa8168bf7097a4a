// Shared pieces of the fuzz targets: a message sink that checks every message it gets, the check that
// turns a broken invariant into a finding, a cursor over the input bytes, and the resources and
// suppliers that every run shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "eng/font/std/eng_font_std_vecsuppl.h"
#include "vexmora_comp/comp_env.h"
#include "util/base/util_ptr.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_comp/comp_resmgr.h"
#include "vexmora_util/util_msg.h"

// Reports What and stops the run as a crash (a finding) when Cond is false.
void vxm_FuzzCheck(bool Cond, const char* What);

// Takes every message: checks its level (1 to 3) and key (not empty), fills in its text as a handler
// would, and counts it. Keeps nothing, so that long runs do not grow.
class vxm_CFuzzMsgSink : public vxm_CUtilMsgHandler {
public:
  void Report(int Level, const vxm_CUtilMsg& Msg) override;
  int Cnt = 0;       // messages so far
  int CntAbove1 = 0; // errors and fatal messages so far
};

// Reads the input front to back; every Take gives something (0 or empty past the end).
class vxm_CFuzzInput {
public:
  vxm_CFuzzInput(const std::uint8_t* Data, std::size_t Size) : m_P(Data), m_End(Data + Size) {}
  std::uint8_t Byte(); // the next byte, or 0 at the end
  std::string Line();  // bytes up to the next '\n' (dropped) or the end
  std::string Rest();  // every byte left
  static vxm_CUtilStr Str(const std::string& S) { return vxm_CUtilStr(S.data(), static_cast<int>(S.size())); }

private:
  const std::uint8_t* m_P;
  const std::uint8_t* m_End;
};

// Lives for the whole fuzzing process: the message sink, a resource manager over the fonts folder of
// the build (VXM_FUZZ_RES_DIR), a raster font supplier set up with both, and a registry holding the
// environment "env" (that resource manager, a memory pool, an atom manager) and a vector font supplier
// set up from it as "vecfonts".
struct vxm_SFuzzWorld {
  vxm_CUtilPtr<vxm_CFuzzMsgSink> Sink;
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> RastSuppl;
  vxm_CUtilPtr<vxm_CUtilMemPool> MemPool;
  vxm_CUtilPtr<vxm_CCompRegistry> Registry;
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> VecSuppl;
  static vxm_SFuzzWorld& Get();
};

// A vector font supplier reporting to Sink, set up through Registry, which gets the environment "env" of
// ResMgr, MemPool and a new atom manager; its fonts folder for '@' names is FontDir (ending in a separator).
vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vxm_FuzzMakeVecSuppl(vxm_CFuzzMsgSink* Sink, vxm_CCompRegistry* Registry,
                                                               vxm_CCompResMgr* ResMgr, vxm_CUtilMemPool* MemPool,
                                                               const char* FontDir);

// The engine font of a supplier's answer, or null.
vxm_CUtilPtr<vxm_CEngFont> vxm_FuzzFontOf(vxm_CCompObj* Obj);

// A resource folder of this process alone (several fuzzing processes may run at once), removed at exit,
// and the one resource "f" in it that the font bytes targets write.
const std::string& vxm_FuzzResDir();
void vxm_FuzzWriteRes(const std::string& Bytes);

// The version every request of the targets asks for.
extern const char* const vxm_FuzzVersion;

// Parses Desc with the record's CalcParamOfStr twice: without a handler, where a malformed identifier
// must be thrown as a message under KeyPrefix, and with the sink, where it must be reported once under
// the same key and give the default record. Checks that the record equals itself and its copy, and
// returns it.
template <class Param> Param vxm_FuzzParse(const vxm_CUtilStr& Desc, const char* KeyPrefix)
{
  vxm_SFuzzWorld& w = vxm_SFuzzWorld::Get();
  vxm_CUtilStr thrownKey;
  bool thrown = false;
  try {
    (void)Param::CalcParamOfStr(nullptr, "fuzz", Desc);
  } catch (const vxm_CUtilMsg& m) {
    thrown = true;
    thrownKey = m.Key;
    vxm_FuzzCheck(std::string(m.Key.GetChars()).rfind(KeyPrefix, 0) == 0, "a thrown key has the parser's prefix");
    vxm_FuzzCheck(m.GetInfoCnt() >= 2 && m.GetInfo(0) == "fuzz" && m.GetInfo(1) == Desc,
                  "a parse message carries the context and the identifier");
  }
  const int before = w.Sink->Cnt;
  const Param p = Param::CalcParamOfStr(w.Sink, "fuzz", Desc);
  vxm_FuzzCheck(w.Sink->Cnt - before == (thrown ? 1 : 0), "a malformed identifier is reported once, else never");
  if (thrown)
    vxm_FuzzCheck(p == Param() && p.Name.IsEmpty(), "a malformed identifier gives the default record");
  const Param copy(p);
  vxm_FuzzCheck(p == p && p.Compare(copy) == 0 && !(p < copy), "a record equals itself and its copy");
  vxm_FuzzCheck((p.Opt & ~15) == 0, "only the option letters set bits");
  return p;
}

// The font bytes targets' run after the font is made over the resource "f" holding Bytes: UseFont (what the
// font gave, comparable), the same bytes again (the font reloads and must give the same), then half of them
// and nothing, each followed by UseFont.
template <class Use> void vxm_FuzzReloads(vxm_CCompResMgr* ResMgr, const std::string& Bytes, Use UseFont)
{
  const auto first = UseFont();
  vxm_FuzzCheck(ResMgr->NotifyChanged("f"), "the font watches its resource");
  vxm_FuzzCheck(UseFont() == first, "reloading the same bytes gives the same glyphs");
  vxm_FuzzWriteRes(Bytes.substr(0, Bytes.size() / 2));
  ResMgr->NotifyChanged("f");
  (void)UseFont();
  vxm_FuzzWriteRes("");
  ResMgr->NotifyChanged("f");
  (void)UseFont();
}

// A few letters and the first 16 code points of Face's character map (null: the letters alone).
std::vector<int> vxm_FuzzCodesOf(FT_Face Face);

// What one vector glyph gave: absent, or its counts, start and advance.
struct vxm_SFuzzVecGlyphSeen {
  bool Present;
  int VertCnt, OutlineIdxCnt, InteriorIdxCnt;
  float StartX, StartY, AdvX, AdvY;
  bool operator==(const vxm_SFuzzVecGlyphSeen&) const = default;
};

// Takes the glyphs of a few letters and of the first code points of the face's character map from Font (a
// vector font) and the geometry of each into a pool frame, checking what every glyph must satisfy: counts that
// fit the index lists, indices below the vertex count, arc lengths that never decrease. What each glyph was.
// Stops once the glyphs taken hold vxm_FuzzVecVertBudget vertices: a glyph close to the font's vertex bound (at
// thousands of steps per radian, or from a damaged font's thousands of curves) takes seconds to triangulate in
// the fuzz build, by design, and a run must stay within libFuzzer's timeout.
constexpr int vxm_FuzzVecVertBudget = 32768;
std::vector<vxm_SFuzzVecGlyphSeen> vxm_FuzzUseVecFont(vxm_CEngFont* Font);

// True for a vector font identifier whose subdivision count makes glyphs of tens of thousands of vertices (more
// than 256 steps per radian, short of 1e6, where glyphs with curves are refused at once): a model builds every
// glyph of its texts, so the model target leaves such fonts out, and the identifier target takes no glyphs of them.
bool vxm_FuzzVecDescIsSlow(const vxm_CUtilStr& Desc);
