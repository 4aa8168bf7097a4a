// Messages (key, text with placeholders, ordered infos), message handlers and placeholder substitution.
#pragma once
#include <initializer_list>
#include <vector>

#include "vexmora_util/util_ptrbase.h"
#include "vexmora_util/util_str.h"

// A message; also the type thrown for errors. Info 0 is the context, infos 1.. fill "[1]", "[2]", ...
class vxm_CUtilMsg {
public:
  vxm_CUtilMsg();
  // The message of Key and Text with Infos appended in order (info 0 the context).
  vxm_CUtilMsg(const vxm_CUtilStr& Key, const vxm_CUtilStr& Text, std::initializer_list<vxm_CUtilStr> Infos);
  vxm_CUtilMsg(const vxm_CUtilMsg& Other);
  vxm_CUtilMsg& operator=(const vxm_CUtilMsg& Other);
  virtual ~vxm_CUtilMsg();

  void AddInfo(const vxm_CUtilStr& Info);        // appends the next info
  void AddInfo(const char* Info);
  void Reset();                                  // empties key, text and infos
  int GetInfoCnt() const;
  const vxm_CUtilStr& GetInfo(int Idx) const;    // Idx in [0, GetInfoCnt()), unchecked

  vxm_CUtilStr Key;  // "source/path.identifier"
  vxm_CUtilStr Text; // English text with placeholders

private:
  std::vector<vxm_CUtilStr> m_Infos;
};

// The sink that receives messages; reference counted. Report must return.
class vxm_CUtilMsgHandler : public vxm_CUtilPtrBase {
public:
  ~vxm_CUtilMsgHandler() override;
  // Level 1 note, 2 error, 3 fatal.
  virtual void Report(int Level, const vxm_CUtilMsg& Msg) = 0;
};

// The message's text with its placeholders filled in: "[N]" and "[#N]" give info N; "[0:]" gives the
// context followed by ": " when the context is not empty, else nothing. A placeholder whose info is
// missing, and any other bracket text, stays as it is.
vxm_CUtilStr vxm_UtilMsgFormat(const vxm_CUtilMsg& Msg);

// Hands Msg to MsgHandler at Level when there is a handler; without one the message is dropped.
// The utility library's own reports go this way: they never throw.
void vxm_UtilMsgReportIfHandler(vxm_CUtilMsgHandler* MsgHandler, int Level, const vxm_CUtilMsg& Msg);
// The same for the message of Key, Text and Infos (info 0 the context), built only when there is a handler.
void vxm_UtilMsgReportIfHandler(vxm_CUtilMsgHandler* MsgHandler, int Level, const char* Key, const char* Text,
                                std::initializer_list<vxm_CUtilStr> Infos);
