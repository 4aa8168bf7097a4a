#include "support/test_hooks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "vexmora_sys/sys_alloc.h"

namespace {
using Kind = vxm_TestAllocCall::Kind;

struct Hooks {
  void* (*New)(std::size_t);
  void (*Delete)(void*);
  void* (*NewInfo)(std::size_t, const char*, int);
  void (*DeleteInfo)(void*, const char*, int);
  void* (*NewArrayInfo)(std::size_t, const char*, int);
  void (*DeleteArray)(void*);
  void (*DeleteArrayInfo)(void*, const char*, int);
  void (*FreeInfo)(void*, const char*, int);
};

Hooks Installed()
{
  return Hooks{vxm_SysNewFunc,         vxm_SysDeleteFunc,      vxm_SysNewInfoFunc,         vxm_SysDeleteInfoFunc,
               vxm_SysNewArrayInfoFunc, vxm_SysDeleteArrayFunc, vxm_SysDeleteArrayInfoFunc, vxm_SysFreeInfoFunc};
}

void Install(const Hooks& H)
{
  vxm_SysNewFunc = H.New;
  vxm_SysDeleteFunc = H.Delete;
  vxm_SysNewInfoFunc = H.NewInfo;
  vxm_SysDeleteInfoFunc = H.DeleteInfo;
  vxm_SysNewArrayInfoFunc = H.NewArrayInfo;
  vxm_SysDeleteArrayFunc = H.DeleteArray;
  vxm_SysDeleteArrayInfoFunc = H.DeleteArrayInfo;
  vxm_SysFreeInfoFunc = H.FreeInfo;
}

Hooks g_Prev; // the hooks in place before the recorder, which do the real work

// One recorded call. Origin is the source file the call concerns: a new's own file, a free's tracked
// block's file (null for an untracked block). The file texts are the callers' literals, kept by pointer.
struct Rec {
  Kind What;
  void* P;
  std::size_t Size;
  const char* File;
  int Line;
  const char* Origin;
  bool Tracked;
};
constexpr int kMaxRecs = 1 << 14;
Rec g_Recs[kMaxRecs];
int g_RecCnt = 0;
bool g_RecsLost = false;
bool g_Paused = false;
bool g_FailNext[vxm_TestAllocCall::FreeInfo + 1];

// Tracked blocks with their news' kinds and files, in a fixed open-addressing table, so that a block is
// found again whichever free hook of its pair hands it back (a deleting destructor uses the plain one).
struct Out {
  void* P;
  Kind New;
  const char* File;
};
constexpr std::size_t kSlots = 1 << 14;
Out g_Out[kSlots];
int g_OutCnt = 0;
bool g_OutLost = false;
std::size_t Slot(const void* P) { return (reinterpret_cast<std::size_t>(P) >> 4) % kSlots; }

void TrackOut(const Out& O)
{
  for (std::size_t i = Slot(O.P), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n)
    if (!g_Out[i].P) {
      g_Out[i] = O;
      ++g_OutCnt;
      return;
    }
  g_OutLost = true;
}

// Takes P out of the table when a new of kind New handed it out; false when no such block is tracked.
// File receives the file of P's new.
bool TrackBack(void* P, Kind New, const char** File)
{
  for (std::size_t i = Slot(P), n = 0; n < kSlots && g_Out[i].P; i = (i + 1) % kSlots, ++n)
    if (g_Out[i].P == P && g_Out[i].New == New) {
      *File = g_Out[i].File;
      g_Out[i] = Out{};
      --g_OutCnt;
      // Re-place the rest of the cluster so that later lookups still find their entries.
      for (std::size_t j = (i + 1) % kSlots; g_Out[j].P; j = (j + 1) % kSlots) {
        const Out o = g_Out[j];
        g_Out[j] = Out{};
        --g_OutCnt;
        TrackOut(o);
      }
      return true;
    }
  return false;
}

void Record(const Rec& R)
{
  if (g_Paused)
    return;
  if (g_RecCnt < kMaxRecs)
    g_Recs[g_RecCnt++] = R;
  else
    g_RecsLost = true;
}

// A new hook's call: null when asked to fail, otherwise the previous hook's block, tracked when it comes
// from a file-and-line new.
template <class TAlloc>
void* OnNew(Kind What, std::size_t Size, const char* File, int Line, TAlloc Alloc)
{
  void* p = nullptr;
  if (g_FailNext[What])
    g_FailNext[What] = false;
  else
    p = Alloc();
  if (p && What != vxm_TestAllocCall::New)
    TrackOut(Out{p, What, File});
  Record(Rec{What, p, Size, File, Line, File, false});
  return p;
}

// A free hook's call, recorded before the previous hook frees P. It hands back only a tracked block of the
// file-and-line new of its own pair: NewInfo for Delete and DeleteInfo, NewArrayInfo for DeleteArray and
// DeleteArrayInfo; FreeInfo frees buffers of the system library, which no hook handed out. A block freed
// through the wrong pair stays out and shows as a leak.
void OnFree(Kind What, void* P, const char* File, int Line)
{
  const bool single = What == vxm_TestAllocCall::Delete || What == vxm_TestAllocCall::DeleteInfo;
  const bool array = What == vxm_TestAllocCall::DeleteArray || What == vxm_TestAllocCall::DeleteArrayInfo;
  const char* origin = nullptr;
  const bool tracked = P && (single || array) &&
                       TrackBack(P, single ? vxm_TestAllocCall::NewInfo : vxm_TestAllocCall::NewArrayInfo, &origin);
  Record(Rec{What, P, 0, File, Line, origin, tracked});
}

void* HNew(std::size_t S)
{
  return OnNew(vxm_TestAllocCall::New, S, nullptr, 0, [&] { return g_Prev.New(S); });
}
void HDelete(void* P)
{
  OnFree(vxm_TestAllocCall::Delete, P, nullptr, 0);
  g_Prev.Delete(P);
}
void* HNewInfo(std::size_t S, const char* F, int L)
{
  return OnNew(vxm_TestAllocCall::NewInfo, S, F, L, [&] { return g_Prev.NewInfo(S, F, L); });
}
void HDeleteInfo(void* P, const char* F, int L)
{
  OnFree(vxm_TestAllocCall::DeleteInfo, P, F, L);
  g_Prev.DeleteInfo(P, F, L);
}
void* HNewArrayInfo(std::size_t S, const char* F, int L)
{
  return OnNew(vxm_TestAllocCall::NewArrayInfo, S, F, L, [&] { return g_Prev.NewArrayInfo(S, F, L); });
}
void HDeleteArray(void* P)
{
  OnFree(vxm_TestAllocCall::DeleteArray, P, nullptr, 0);
  g_Prev.DeleteArray(P);
}
void HDeleteArrayInfo(void* P, const char* F, int L)
{
  OnFree(vxm_TestAllocCall::DeleteArrayInfo, P, F, L);
  g_Prev.DeleteArrayInfo(P, F, L);
}
void HFreeInfo(void* P, const char* F, int L)
{
  OnFree(vxm_TestAllocCall::FreeInfo, P, F, L);
  g_Prev.FreeInfo(P, F, L);
}

bool SameFile(const char* A, const char* B) { return A && B && std::strcmp(A, B) == 0; }

// Fails the test when a table ran full, since the queries would then answer from part of the truth.
void CheckNothingLost()
{
  if (g_RecsLost)
    ADD_FAILURE() << "the allocation recorder dropped calls beyond " << kMaxRecs;
  if (g_OutLost)
    ADD_FAILURE() << "the allocation recorder could not track more than " << kSlots << " blocks";
}

// The recorded calls that Keep accepts, copied out with recording paused.
template <class TKeep>
std::vector<vxm_TestAllocCall> Collect(TKeep Keep)
{
  CheckNothingLost();
  g_Paused = true;
  std::vector<vxm_TestAllocCall> out;
  for (int i = 0; i < g_RecCnt; ++i) {
    const Rec& r = g_Recs[i];
    if (Keep(r))
      out.push_back(vxm_TestAllocCall{r.What, r.P, r.Size, r.File ? r.File : "", r.Line, r.Tracked});
  }
  g_Paused = false;
  return out;
}
} // namespace

vxm_TestAllocRecorder::vxm_TestAllocRecorder()
{
  g_Prev = Installed();
  g_RecCnt = 0;
  g_RecsLost = false;
  g_Paused = false;
  for (bool& f : g_FailNext)
    f = false;
  for (Out& o : g_Out)
    o = Out{};
  g_OutCnt = 0;
  g_OutLost = false;
  Install(Hooks{HNew, HDelete, HNewInfo, HDeleteInfo, HNewArrayInfo, HDeleteArray, HDeleteArrayInfo, HFreeInfo});
}

vxm_TestAllocRecorder::~vxm_TestAllocRecorder() { Install(g_Prev); }

std::vector<vxm_TestAllocCall> vxm_TestAllocRecorder::Calls() const
{
  return Collect([](const Rec&) { return true; });
}

std::vector<vxm_TestAllocCall> vxm_TestAllocRecorder::Calls(Kind What) const
{
  return Collect([&](const Rec& R) { return R.What == What; });
}

std::vector<vxm_TestAllocCall> vxm_TestAllocRecorder::Calls(Kind What, const char* File) const
{
  return Collect([&](const Rec& R) { return R.What == What && SameFile(R.Origin, File); });
}

int vxm_TestAllocRecorder::Count(Kind What, const char* File) const
{
  return static_cast<int>(Calls(What, File).size());
}

int vxm_TestAllocRecorder::Live() const
{
  CheckNothingLost();
  return g_OutCnt;
}

int vxm_TestAllocRecorder::Live(const char* File) const
{
  CheckNothingLost();
  int n = 0;
  for (const Out& o : g_Out)
    n += o.P && SameFile(o.File, File);
  return n;
}

std::vector<vxm_TestAllocCall> vxm_TestAllocRecorder::Frees(const void* P) const
{
  return Collect([&](const Rec& R) { return P && R.Tracked && R.P == P; });
}

void vxm_TestAllocRecorder::FailNext(Kind What)
{
  if (What == vxm_TestAllocCall::New || What == vxm_TestAllocCall::NewInfo || What == vxm_TestAllocCall::NewArrayInfo)
    g_FailNext[What] = true;
  else
    ADD_FAILURE() << "FailNext takes a new hook's kind";
}

void vxm_TestAllocRecorder::ClearCalls()
{
  g_RecCnt = 0;
  g_RecsLost = false;
}
