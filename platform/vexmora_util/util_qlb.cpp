/*
 * Keeps setup entries in a list and reads them back by key, noting which ones were used. The
 * extractor is first given a chunk by Assign, then asked for keys through ExtractStr, and
 * CheckForUnknown at the end reports the entries nobody asked for. Calling that check before the
 * last ExtractStr would report keys that are still to be read.
 */
#include "vexmora_util/util_qlb.h"

vxm_CUtilQlbChunk::vxm_CUtilQlbChunk() = default;
vxm_CUtilQlbChunk::~vxm_CUtilQlbChunk() = default;

void vxm_CUtilQlbChunk::Add(const vxm_CUtilStr& Key, const vxm_CUtilStr& Value, const vxm_CUtilStr& Info)
{
  int i = Find(Key);
  // A replaced entry keeps its index, so the order of first addition stands.
  if (i >= 0)
    m_Entries[static_cast<std::size_t>(i)] = Entry{Key, Value, Info};
  else
    m_Entries.push_back(Entry{Key, Value, Info});
}

int vxm_CUtilQlbChunk::GetCnt() const { return static_cast<int>(m_Entries.size()); }
const vxm_CUtilQlbChunk::Entry& vxm_CUtilQlbChunk::Get(int Idx) const { return m_Entries[static_cast<std::size_t>(Idx)]; }

int vxm_CUtilQlbChunk::Find(const vxm_CUtilStr& Key) const
{
  for (std::size_t i = 0; i < m_Entries.size(); ++i)
    if (m_Entries[i].Key == Key)
      return static_cast<int>(i);
  return -1;
}

vxm_CUtilQlbExtract::vxm_CUtilQlbExtract() : m_MsgHandler(nullptr), m_Chunk(nullptr) {}
vxm_CUtilQlbExtract::~vxm_CUtilQlbExtract() = default;

void vxm_CUtilQlbExtract::Assign(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilQlbChunk* Chunk)
{
  m_MsgHandler = MsgHandler;
  m_Chunk = Chunk;
  // The flags run parallel to the chunk's entries and are sized here once. The chunk must
  // therefore outlive its use here and gain no new keys until the next Assign.
  m_Asked.assign(Chunk ? static_cast<std::size_t>(Chunk->GetCnt()) : 0, false);
}

bool vxm_CUtilQlbExtract::ExtractStr(vxm_CUtilStr& Info, vxm_CUtilStr& Value, vxm_CUtilCoStr Key, bool Required,
                                     const vxm_CUtilStr& Default)
{
  vxm_CUtilStr key(Key.GetChars());
  int i = m_Chunk ? m_Chunk->Find(key) : -1;
  if (i >= 0) {
    // Finding the key is what marks it, whether or not it was required, so optional keys are not
    // reported as unknown.
    m_Asked[static_cast<std::size_t>(i)] = true;
    Info = m_Chunk->Get(i).Info;
    Value = m_Chunk->Get(i).Value;
    return true;
  }
  Info = vxm_CUtilStr();
  Value = Default;
  if (Required) {
    // No entry exists to supply a context, so info 0 is empty and the key fills "[1]".
    vxm_UtilMsgReportIfHandler(
        m_MsgHandler, 2,
        vxm_CUtilMsg("util/qlb/util_qlbextract.missing_key", "The setup has no key \"[1]\". ", {"", key}));
  }
  return false;
}

void vxm_CUtilQlbExtract::CheckForUnknown()
{
  if (!m_Chunk)
    return;
  for (int i = 0; i < m_Chunk->GetCnt(); ++i) {
    if (m_Asked[static_cast<std::size_t>(i)])
      continue;
    vxm_UtilMsgReportIfHandler(m_MsgHandler, 2,
                               vxm_CUtilMsg("util/qlb/util_qlbextract.unknown_key",
                                            "The setup key \"[1]\" is not known here. ",
                                            {m_Chunk->Get(i).Info, m_Chunk->Get(i).Key}));
  }
}
