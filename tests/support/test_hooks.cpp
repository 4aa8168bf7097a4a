/*
 * Replaces the engine's allocation hooks, while a vxm_TestHookGuard exists, with versions that use
 * the C heap and log their calls in a fixed buffer. The file-and-line allocators also enter their
 * blocks in a pointer table, and the delete and free hooks take them out again, which gives the
 * live count. This state is at file scope, so guards must not overlap: a second one would save the
 * first one's hooks over the originals. The constructor saves the old hooks and resets the state
 * before it installs its own.
 */
#include "support/test_hooks.h"

#include <cstdlib>
#include <mutex>

#include "vexmora_sys/sys_alloc.h"

namespace {
struct Saved {
  void* (*New)(std::size_t);
  void (*Delete)(void*);
  void* (*NewInfo)(std::size_t, const char*, int);
  void (*DeleteInfo)(void*, const char*, int);
  void* (*NewArrayInfo)(std::size_t, const char*, int);
  void (*DeleteArray)(void*);
  void (*DeleteArrayInfo)(void*, const char*, int);
  void (*FreeInfo)(void*, const char*, int);
};

// Fixed-size record buffer: recording must not allocate, since the global operator new of the test
// program itself goes through these hooks.
constexpr int kMax = 4096;
struct Rec {
  vxm_TestAllocCall::Kind What;
  void* P;
  std::size_t Size;
  const char* File;
  int Line;
};
Rec g_Recs[kMax];
int g_Cnt = 0;
int g_Live = 0;
bool g_Paused = false;
bool g_FailNext = false;
Saved g_Saved;

// Blocks from the file-and-line hooks that are still out, in a fixed open-addressing table, so that a
// block freed through any delete hook (a deleting destructor uses the plain one) is accounted for.
constexpr std::size_t kSlots = 8192;
void* g_Out[kSlots];
// Heap blocks are typically 16-byte aligned, so their low four bits carry no information and are
// dropped: 0x20010 becomes 0x2001, or 8193, which lands in slot 1.
std::size_t Slot(void* p) { return (reinterpret_cast<std::size_t>(p) >> 4) % kSlots; }
// Takes the first empty slot from the hashed one onwards, wrapping at the end. Null is not
// counted, and n ends the search after one full round.
void TrackOut(void* p)
{
  if (!p)
    return;
  for (std::size_t i = Slot(p), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n)
    if (!g_Out[i]) {
      g_Out[i] = p;
      ++g_Live;
      return;
    }
}
// The search passes over empty slots and ends after one full round, so a pointer that was not
// tracked, such as one from HNew, leaves the count unchanged.
void TrackBack(void* p)
{
  if (!p)
    return;
  for (std::size_t i = Slot(p), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n)
    if (g_Out[i] == p) {
      g_Out[i] = nullptr;
      --g_Live;
      // Re-place the rest of the cluster so that later lookups still find their entries.
      for (std::size_t j = (i + 1) % kSlots; g_Out[j]; j = (j + 1) % kSlots) {
        void* q = g_Out[j];
        g_Out[j] = nullptr;
        // TrackOut counts the block again, so taking one off first leaves the total unchanged by
        // the move.
        --g_Live;
        TrackOut(q);
      }
      return;
    }
}

void Record(vxm_TestAllocCall::Kind k, void* p, std::size_t size, const char* file, int line)
{
  // Pausing stops only the log; the hooks still call TrackOut and TrackBack, so the live count
  // goes on. The same holds once the buffer is full and further calls are dropped.
  if (g_Paused)
    return;
  if (g_Cnt < kMax)
    g_Recs[g_Cnt++] = Rec{k, p, size, file, line};
}

// Blocks from here are logged but not entered in the table, so Live does not include them.
void* HNew(std::size_t s)
{
  // malloc(0) may return null, which would look like a failed allocation, so at least one byte is
  // requested; the log keeps the size asked for.
  void* p = std::malloc(s ? s : 1);
  Record(vxm_TestAllocCall::New, p, s, nullptr, 0);
  return p;
}
void HDelete(void* p)
{
  Record(vxm_TestAllocCall::Delete, p, 0, nullptr, 0);
  TrackBack(p);
  std::free(p);
}
void* HNewInfo(std::size_t s, const char* f, int l)
{
  // The flag is cleared first, so one request fails one allocation. The failure is logged with a
  // null pointer and therefore still counts in CountNewInfo.
  if (g_FailNext) {
    g_FailNext = false;
    Record(vxm_TestAllocCall::NewInfo, nullptr, s, f, l);
    return nullptr;
  }
  void* p = std::malloc(s ? s : 1);
  Record(vxm_TestAllocCall::NewInfo, p, s, f, l);
  TrackOut(p);
  return p;
}
void HDeleteInfo(void* p, const char* f, int l)
{
  Record(vxm_TestAllocCall::DeleteInfo, p, 0, f, l);
  TrackBack(p);
  std::free(p);
}
void* HNewArrayInfo(std::size_t s, const char* f, int l)
{
  void* p = std::malloc(s ? s : 1);
  Record(vxm_TestAllocCall::NewArrayInfo, p, s, f, l);
  TrackOut(p);
  return p;
}
void HDeleteArray(void* p)
{
  Record(vxm_TestAllocCall::DeleteArray, p, 0, nullptr, 0);
  TrackBack(p);
  std::free(p);
}
void HDeleteArrayInfo(void* p, const char* f, int l)
{
  Record(vxm_TestAllocCall::DeleteArrayInfo, p, 0, f, l);
  TrackBack(p);
  std::free(p);
}
void HFreeInfo(void* p, const char* f, int l)
{
  Record(vxm_TestAllocCall::FreeInfo, p, 0, f, l);
  TrackBack(p);
  std::free(p);
}
} // namespace

vxm_TestHookGuard::vxm_TestHookGuard()
{
  g_Saved = Saved{vxm_SysNewFunc,     vxm_SysDeleteFunc,      vxm_SysNewInfoFunc,         vxm_SysDeleteInfoFunc,
                  vxm_SysNewArrayInfoFunc, vxm_SysDeleteArrayFunc, vxm_SysDeleteArrayInfoFunc, vxm_SysFreeInfoFunc};
  g_Cnt = 0;
  g_Live = 0;
  for (void*& o : g_Out)
    o = nullptr;
  g_Paused = false;
  g_FailNext = false;
  vxm_SysNewFunc = HNew;
  vxm_SysDeleteFunc = HDelete;
  vxm_SysNewInfoFunc = HNewInfo;
  vxm_SysDeleteInfoFunc = HDeleteInfo;
  vxm_SysNewArrayInfoFunc = HNewArrayInfo;
  vxm_SysDeleteArrayFunc = HDeleteArray;
  vxm_SysDeleteArrayInfoFunc = HDeleteArrayInfo;
  vxm_SysFreeInfoFunc = HFreeInfo;
}

vxm_TestHookGuard::~vxm_TestHookGuard()
{
  vxm_SysNewFunc = g_Saved.New;
  vxm_SysDeleteFunc = g_Saved.Delete;
  vxm_SysNewInfoFunc = g_Saved.NewInfo;
  vxm_SysDeleteInfoFunc = g_Saved.DeleteInfo;
  vxm_SysNewArrayInfoFunc = g_Saved.NewArrayInfo;
  vxm_SysDeleteArrayFunc = g_Saved.DeleteArray;
  vxm_SysDeleteArrayInfoFunc = g_Saved.DeleteArrayInfo;
  vxm_SysFreeInfoFunc = g_Saved.FreeInfo;
}

std::vector<vxm_TestAllocCall> vxm_TestHookGuard::Calls() const
{
  // Filling the vector allocates through these same hooks; without the pause g_Cnt would grow
  // while the loop runs up to it, and the log would contain its own reading.
  g_Paused = true;
  std::vector<vxm_TestAllocCall> out;
  for (int i = 0; i < g_Cnt; ++i)
    out.push_back(vxm_TestAllocCall{g_Recs[i].What, g_Recs[i].P, g_Recs[i].Size,
                                    g_Recs[i].File ? g_Recs[i].File : "", g_Recs[i].Line});
  g_Paused = false;
  return out;
}

int vxm_TestHookGuard::Live() const { return g_Live; }

int vxm_TestHookGuard::CountNewInfo(const char* File) const
{
  int n = 0;
  for (const vxm_TestAllocCall& c : Calls())
    n += c.What == vxm_TestAllocCall::NewInfo && c.File == File;
  return n;
}
void vxm_TestHookGuard::FailNextNewInfo() { g_FailNext = true; }
