// Two message handlers: one that writes to standard error, one that records for tests.
#pragma once
#include <vector>

#include "vexmora_util/util_msg.h"

// Writes one line per message to standard error: "note|error|fatal <key>: <text>", the text with its
// placeholders filled in and line breaks turned into blanks.
class vxm_CUtilMsgHandlerStderr : public vxm_CUtilMsgHandler {
public:
  void Report(int Level, const vxm_CUtilMsg& Msg) override;
};

// Keeps a copy of every message with its level, in order of arrival.
class vxm_CUtilMsgHandlerRecorder : public vxm_CUtilMsgHandler {
public:
  struct Entry {
    int Level;
    vxm_CUtilMsg Msg;
  };
  vxm_CUtilMsgHandlerRecorder();
  ~vxm_CUtilMsgHandlerRecorder() override;
  void Report(int Level, const vxm_CUtilMsg& Msg) override;
  int GetCnt() const;                         // messages recorded so far
  const Entry& Get(int Idx) const;            // Idx in [0, GetCnt()), unchecked
  int CountKey(const char* Key) const;        // messages whose key equals Key
  void Clear();

private:
  std::vector<Entry> m_Entries;
};

// Level as a word: "note", "error", "fatal", or "level N" for another value.
vxm_CUtilStr vxm_UtilMsgLevelName(int Level);
