/*
 * Holds a message as key, text and ordered infos, and turns it into readable text in one
 * left-to-right scan. The report helpers hand the message to the handler unformatted, so filling
 * in placeholders is up to whoever calls vxm_UtilMsgFormat. An inserted info goes straight to the
 * output and is not scanned again, so brackets inside it stay literal.
 */
#include "vexmora_util/util_msg.h"

vxm_CUtilMsg::vxm_CUtilMsg() = default;

vxm_CUtilMsg::vxm_CUtilMsg(const vxm_CUtilStr& Key_, const vxm_CUtilStr& Text_,
                           std::initializer_list<vxm_CUtilStr> Infos)
    : Key(Key_), Text(Text_), m_Infos(Infos)
{
}
vxm_CUtilMsg::vxm_CUtilMsg(const vxm_CUtilMsg& Other) = default;
vxm_CUtilMsg& vxm_CUtilMsg::operator=(const vxm_CUtilMsg& Other) = default;
vxm_CUtilMsg::~vxm_CUtilMsg() = default;

void vxm_CUtilMsg::AddInfo(const vxm_CUtilStr& Info) { m_Infos.push_back(Info); }
void vxm_CUtilMsg::AddInfo(const char* Info) { m_Infos.emplace_back(Info); }

void vxm_CUtilMsg::Reset()
{
  Key = vxm_CUtilStr();
  Text = vxm_CUtilStr();
  m_Infos.clear();
}

int vxm_CUtilMsg::GetInfoCnt() const { return static_cast<int>(m_Infos.size()); }
const vxm_CUtilStr& vxm_CUtilMsg::GetInfo(int Idx) const { return m_Infos[static_cast<std::size_t>(Idx)]; }

vxm_CUtilMsgHandler::~vxm_CUtilMsgHandler() = default;

vxm_CUtilStr vxm_UtilMsgFormat(const vxm_CUtilMsg& Msg)
{
  const vxm_CUtilStr& t = Msg.Text;
  const int len = t.GetLen();
  vxm_CUtilStrBuf out;
  int i = 0;
  while (i < len) {
    if (t[i] == '[') {
      int j = i + 1;
      bool hash = j < len && t[j] == '#';
      if (hash)
        ++j;
      int num = 0, digits = 0;
      // Nine digits at most keep num within an int; a tenth digit then stands where ']' is needed,
      // so the bracket stays literal.
      while (j < len && t[j] >= '0' && t[j] <= '9' && digits < 9)
        num = num * 10 + (t[j++] - '0'), ++digits;
      bool colon = !hash && digits > 0 && j < len && t[j] == ':';
      if (colon)
        ++j;
      // The colon form holds for info 0 alone: "[0:]Bad [1]" with infos "f" and "x" gives "f: Bad
      // x", while "[1:]" stays as text.
      if (digits > 0 && j < len && t[j] == ']' && num < Msg.GetInfoCnt() && (!colon || num == 0)) {
        const vxm_CUtilStr& info = Msg.GetInfo(num);
        out.AppendChars(info.GetChars(), info.GetLen());
        if (colon && !info.IsEmpty())
          out.AppendChars(": ", 2);
        i = j + 1;
        continue;
      }
    }
    // After a failed match only the '[' is copied and the scan resumes right behind it, so "[[1]"
    // still fills in info 1.
    out.AppendChar(t[i]);
    ++i;
  }
  return out.GetStr();
}

void vxm_UtilMsgReportIfHandler(vxm_CUtilMsgHandler* MsgHandler, int Level, const vxm_CUtilMsg& Msg)
{
  if (MsgHandler)
    MsgHandler->Report(Level, Msg);
}

void vxm_UtilMsgReportIfHandler(vxm_CUtilMsgHandler* MsgHandler, int Level, const char* Key, const char* Text,
                                std::initializer_list<vxm_CUtilStr> Infos)
{
  if (MsgHandler)
    MsgHandler->Report(Level, vxm_CUtilMsg(Key, Text, Infos));
}
