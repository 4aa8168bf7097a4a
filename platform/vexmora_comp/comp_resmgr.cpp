/*
 * Opens resource files below one folder and tells recipients when those files change. GetResStream
 * checks the name, creates a watch under the normalised key, registers the recipient and only then
 * tries the file. NotifyChanged and CheckForChanges later use the same watches, comparing or
 * refreshing the file state remembered in each. Watches are not removed while the manager lives,
 * so a resource asked for once stays under observation.
 */
#include "vexmora_comp/comp_resmgr.h"

#include <sys/stat.h>

#include <map>
#include <string>

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompResMgr = {"vxm_CCompResMgr"};

namespace {
// The resource's name with '/' between its parts, as the key of its watch entry.
std::string KeyOf(const vxm_CUtilStr& Name)
{
  // Both separator styles must end in one key; otherwise a\b and a/b would get separate watches
  // and NotifyChanged could miss recipients.
  const vxm_CUtilStr k = vxm_CUtilCachedFile::HostPathOf(Name);
  return std::string(k.GetChars(), static_cast<std::size_t>(k.GetLen()));
}

struct Seen {
  bool Exists = false;
  long long MTimeNs = 0;
  long long Size = 0;
  bool operator!=(const Seen& o) const { return Exists != o.Exists || MTimeNs != o.MTimeNs || Size != o.Size; }
};

Seen StatOf(const std::string& Path)
{
  Seen s;
  struct stat st;
  // Any failure of stat counts as a missing file, with time and size left 0, so two failed looks
  // in a row compare equal.
  if (::stat(Path.c_str(), &st) == 0) {
    s.Exists = true;
    s.MTimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.Size = static_cast<long long>(st.st_size);
  }
  return s;
}

void Report(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const char* Key, const char* Text,
            const vxm_CUtilStr& Name)
{
  vxm_UtilMsgReportIfHandler(MsgHandler, 2, vxm_CUtilMsg(Key, Text, {Info, Name}));
}
} // namespace

struct vxm_CCompResMgr::Impl {
  struct Watch {
    vxm_CUtilNotifMgr Recips;
    Seen Last;
  };
  std::string Folder;
  std::map<std::string, std::unique_ptr<Watch>> Watches;
  std::string PathOf(const std::string& Key) const { return Folder + "/" + Key; }
};

vxm_CCompResMgr::vxm_CCompResMgr(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Folder)
    : m_MsgHandler(MsgHandler), m_Impl(new Impl)
{
  m_Impl->Folder = KeyOf(Folder);
  // Drops trailing separators because PathOf adds its own, so "data//" becomes "data"; a lone "/"
  // is kept as the root.
  while (m_Impl->Folder.size() > 1 && m_Impl->Folder.back() == '/')
    m_Impl->Folder.pop_back();
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
vxm_CCompResMgr::~vxm_CCompResMgr() = default;

bool vxm_CCompResMgr::IsNameInside(const vxm_CUtilStr& Name)
{
  std::string k = KeyOf(Name);
  if (k.empty() || k[0] == '/' || (k.size() >= 2 && k[1] == ':'))
    return false;
  std::size_t start = 0;
  while (start <= k.size()) {
    std::size_t end = k.find('/', start);
    if (end == std::string::npos)
      end = k.size();
    // Compares whole parts only: "a/../b" is refused at its second part, while "a..b" passes.
    if (k.compare(start, end - start, "..") == 0)
      return false;
    start = end + 1;
  }
  return true;
}

void vxm_CCompResMgr::GetResStream(const vxm_CUtilStr& Info, const vxm_CUtilStr& Name, int, int, vxm_CUtilStr& ResInfo,
                                   vxm_CUtilPtr<vxm_CUtilStream>& Stream, bool& Final, vxm_CUtilNotifRecip* Recip)
{
  // The outputs are cleared first so that every early return leaves no stream and Final false.
  Stream.Reset();
  Final = false;
  ResInfo = vxm_CUtilStr();
  if (!IsNameInside(Name)) {
    Report(m_MsgHandler, Info, "comp/comp_resmgr.name_outside",
           "Resource name \"[1]\" leaves the resource folder and is not opened. ", Name);
    return;
  }
  std::string key = KeyOf(Name);
  std::string path = m_Impl->PathOf(key);
  std::unique_ptr<Impl::Watch>& w = m_Impl->Watches[key];
  if (!w) {
    w.reset(new Impl::Watch);
    // The state is recorded only when the watch is new. Refreshing it on each request would hide a
    // change from recipients registered earlier.
    w->Last = StatOf(path);
  }
  if (Recip && !Recip->IsRegistered())
    w->Recips.Register(Recip);
  // This check comes after registration, so a recipient waiting for a missing file is told once
  // CheckForChanges sees it appear.
  if (!StatOf(path).Exists) {
    Report(m_MsgHandler, Info, "comp/comp_resmgr.cannot_open", "Resource \"[1]\" cannot be opened. ", Name);
    return;
  }
  vxm_CUtilStr hostPath(path.c_str());
  vxm_CUtilPtr<vxm_CUtilStream> s(new vxm_CUtilCachedFile(m_MsgHandler, Info, "", hostPath, 16, -1));
  if (!s->IsValid())
    return;
  Stream = s;
  ResInfo = hostPath;
  Final = true;
}

bool vxm_CCompResMgr::NotifyChanged(const vxm_CUtilStr& Name)
{
  auto it = m_Impl->Watches.find(KeyOf(Name));
  if (it == m_Impl->Watches.end())
    return false;
  // Remembering the present state before telling anyone keeps the next CheckForChanges from
  // announcing the same change again.
  it->second->Last = StatOf(m_Impl->PathOf(it->first));
  it->second->Recips.PerformNotif();
  return true;
}

int vxm_CCompResMgr::CheckForChanges()
{
  // Collect first: a recipient may ask for more resources while it is told.
  std::vector<std::string> changed;
  for (auto& [key, w] : m_Impl->Watches) {
    Seen now = StatOf(m_Impl->PathOf(key));
    if (now != w->Last) {
      // Stored at once, so each change is reported by one call only; the result counts changed
      // resources, not recipients.
      w->Last = now;
      changed.push_back(key);
    }
  }
  for (const std::string& key : changed)
    m_Impl->Watches[key]->Recips.PerformNotif();
  return static_cast<int>(changed.size());
}

const char* vxm_CCompResMgr::RttiTypeName() { return "vxm_CCompResMgr"; }

void* vxm_CCompResMgr::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (Desc == &vxm_UtilRttiDesc_vxm_CCompResMgr)
    return static_cast<vxm_CCompResMgr*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}
