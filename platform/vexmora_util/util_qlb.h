// Setup chunks (ordered key/value entries with an info each) and the extractor that reads them.
#pragma once
#include <vector>

#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_str.h"

// One setup chunk: entries in the order they were added; a key may occur once (a later Add replaces).
class vxm_CUtilQlbChunk {
public:
  struct Entry {
    vxm_CUtilStr Key;
    vxm_CUtilStr Value;
    vxm_CUtilStr Info; // where the entry came from (file and line, or the caller's context)
  };
  vxm_CUtilQlbChunk();
  ~vxm_CUtilQlbChunk();
  void Add(const vxm_CUtilStr& Key, const vxm_CUtilStr& Value, const vxm_CUtilStr& Info = vxm_CUtilStr());
  int GetCnt() const;
  const Entry& Get(int Idx) const;        // Idx in [0, GetCnt()), unchecked
  int Find(const vxm_CUtilStr& Key) const; // index of Key, or -1

private:
  std::vector<Entry> m_Entries;
};

// Reads keys out of one chunk and remembers which were asked for.
class vxm_CUtilQlbExtract {
public:
  vxm_CUtilQlbExtract();
  ~vxm_CUtilQlbExtract();
  // Reads from Chunk (null reads as an empty chunk), reporting to MsgHandler (may be null).
  void Assign(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilQlbChunk* Chunk);
  // Value and Info of Key. True when the key is present. When it is absent Value becomes Default and
  // Info the empty string; Required true then reports "util/qlb/util_qlbextract.missing_key" (level 2,
  // when there is a handler).
  bool ExtractStr(vxm_CUtilStr& Info, vxm_CUtilStr& Value, vxm_CUtilCoStr Key, bool Required,
                  const vxm_CUtilStr& Default);
  // Reports every key of the chunk that no ExtractStr asked for, one message each
  // ("util/qlb/util_qlbextract.unknown_key", level 2, infos: the entry's info, the key).
  void CheckForUnknown();

private:
  vxm_CUtilMsgHandler* m_MsgHandler; // not owned: lives for the caller's setup call
  const vxm_CUtilQlbChunk* m_Chunk;
  std::vector<bool> m_Asked;
};
