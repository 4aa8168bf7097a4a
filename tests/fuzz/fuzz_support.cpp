#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>

void vxm_FuzzCheck(bool Cond, const char* What)
{
  if (Cond)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

void vxm_CFuzzMsgSink::Report(int Level, const vxm_CUtilMsg& Msg)
{
  vxm_FuzzCheck(Level >= 1 && Level <= 3, "a message level is 1, 2 or 3");
  vxm_FuzzCheck(!Msg.Key.IsEmpty(), "a message has a key");
  vxm_FuzzCheck(Msg.GetInfoCnt() >= 1, "a message has its context as info 0");
  (void)vxm_UtilMsgFormat(Msg);
  ++Cnt;
  if (Level > 1)
    ++CntAbove1;
}

std::uint8_t vxm_CFuzzInput::Byte() { return m_P < m_End ? *m_P++ : 0; }

std::string vxm_CFuzzInput::Line()
{
  const std::uint8_t* start = m_P;
  while (m_P < m_End && *m_P != '\n')
    ++m_P;
  std::string line(start, m_P);
  if (m_P < m_End)
    ++m_P;
  return line;
}

std::string vxm_CFuzzInput::Rest()
{
  std::string rest(m_P, m_End);
  m_P = m_End;
  return rest;
}

const char* const vxm_FuzzVersion = "vexmora_c164x12u";

vxm_SFuzzWorld& vxm_SFuzzWorld::Get()
{
  static vxm_SFuzzWorld* world = [] {
    auto* w = new vxm_SFuzzWorld();
    w->Sink = new vxm_CFuzzMsgSink();
    w->ResMgr = new vxm_CCompResMgr(w->Sink, VXM_FUZZ_RES_DIR);
    // The fonts folder of '@' names is the same folder.
    w->RastSuppl = new vxm_CEngFontStdRastFontSuppl(w->Sink, "fuzz", w->ResMgr, VXM_FUZZ_RES_DIR "/");
    return w;
  }();
  return *world;
}
