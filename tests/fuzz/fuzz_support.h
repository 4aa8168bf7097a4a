// Shared pieces of the fuzz targets: a message sink that checks every message it gets, the check that
// turns a broken invariant into a finding, a cursor over the input bytes, and the resources and
// suppliers that every run shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/font/std/eng_font_std_rastsuppl.h"
#include "util/base/util_ptr.h"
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
// the build (VXM_FUZZ_RES_DIR) and a raster font supplier set up with both.
struct vxm_SFuzzWorld {
  vxm_CUtilPtr<vxm_CFuzzMsgSink> Sink;
  vxm_CUtilPtr<vxm_CCompResMgr> ResMgr;
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> RastSuppl;
  static vxm_SFuzzWorld& Get();
};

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
