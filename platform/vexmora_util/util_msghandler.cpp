/*
 * Gives messages two destinations: a line on standard error, or a list in memory that can be
 * counted and searched. The first formats the text and builds the whole line before writing it;
 * the second stores the message unformatted, so its key and infos can still be examined.
 */
#include "vexmora_util/util_msghandler.h"

#include <cstdio>

#include "vexmora_util/util_strutil.h"

vxm_CUtilStr vxm_UtilMsgLevelName(int Level)
{
  switch (Level) {
  case 1: return "note";
  case 2: return "error";
  case 3: return "fatal";
  default: return vxm_CUtilStr("level ") + vxm_CUtilStrUtil::StrOfInt(Level, 0, 0);
  }
}

void vxm_CUtilMsgHandlerStderr::Report(int Level, const vxm_CUtilMsg& Msg)
{
  vxm_CUtilStr text = vxm_UtilMsgFormat(Msg);
  vxm_CUtilStrBuf line;
  vxm_CUtilStr level = vxm_UtilMsgLevelName(Level);
  line.AppendChars(level.GetChars(), level.GetLen());
  line.AppendChar(' ');
  line.AppendChars(Msg.Key.GetChars(), Msg.Key.GetLen());
  line.AppendChars(": ", 2);
  // Blanks replace line breaks after formatting, so breaks that came in through an info are caught
  // too.
  for (int i = 0; i < text.GetLen(); ++i)
    line.AppendChar((text[i] == '\n' || text[i] == '\r') ? ' ' : text[i]);
  line.AppendChar('\n');
  vxm_CUtilStr s = line.GetStr();
  std::fwrite(s.GetChars(), 1, static_cast<std::size_t>(s.GetLen()), stderr);
}

vxm_CUtilMsgHandlerRecorder::vxm_CUtilMsgHandlerRecorder() = default;
vxm_CUtilMsgHandlerRecorder::~vxm_CUtilMsgHandlerRecorder() = default;
// The entry holds its own copy because the reported message may be a temporary. Growing the vector
// can move the entries, so a reference from Get is good only until the next Report or Clear.
void vxm_CUtilMsgHandlerRecorder::Report(int Level, const vxm_CUtilMsg& Msg) { m_Entries.push_back(Entry{Level, Msg}); }
int vxm_CUtilMsgHandlerRecorder::GetCnt() const { return static_cast<int>(m_Entries.size()); }
const vxm_CUtilMsgHandlerRecorder::Entry& vxm_CUtilMsgHandlerRecorder::Get(int Idx) const
{
  return m_Entries[static_cast<std::size_t>(Idx)];
}
int vxm_CUtilMsgHandlerRecorder::CountKey(const char* Key) const
{
  int n = 0;
  for (const Entry& e : m_Entries)
    n += e.Msg.Key == Key;
  return n;
}
void vxm_CUtilMsgHandlerRecorder::Clear() { m_Entries.clear(); }
