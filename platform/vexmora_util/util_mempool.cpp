/*
 * A bump allocator over a list of malloc blocks: m_Cur and m_Offset mark the next free byte, and
 * Alloc moves them forward, adding a block when none fits. A frame records that position and its
 * destructor moves it back, which gives up everything allocated since in one step, without running
 * destructors. The blocks stay with the pool for reuse until the pool itself ends.
 */
#include "vexmora_util/util_mempool.h"

#include <cstdint>
#include <cstdlib>

#include "vexmora_sys/sys_alloc.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VXM_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define VXM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define VXM_POISON(p, n) ((void)(p), (void)(n))
#define VXM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

static const char* const kSrc = "platform/vexmora_util/util_mempool";

vxm_CUtilMemPool::vxm_CUtilMemPool(std::size_t BlockSize)
    : m_BlockSize(BlockSize < 256 ? 256 : BlockSize), m_Cur(0), m_Offset(0), m_FrmDepth(0)
{
}

vxm_CUtilMemPool::~vxm_CUtilMemPool()
{
  for (Block& b : m_Blocks) {
    VXM_UNPOISON(b.Mem, b.Size);
    std::free(b.Mem);
  }
}

void* vxm_CUtilMemPool::Alloc(int Size, int Align)
{
  // Align must be a power of two from 1 to 4096, because the rounding below works by masking low
  // bits.
  if (Size < 0 || Align <= 0 || Align > 4096 || (Align & (Align - 1)) != 0)
    return nullptr;
  std::size_t size = Size == 0 ? 1 : static_cast<std::size_t>(Size);
  std::size_t align = static_cast<std::size_t>(Align);
  // Blocks after the current one are free (a frame gave them back); try them in turn.
  for (; m_Cur < m_Blocks.size(); ++m_Cur, m_Offset = 0) {
    Block& b = m_Blocks[m_Cur];
    std::uintptr_t base = reinterpret_cast<std::uintptr_t>(b.Mem);
    // Rounds the address, not the offset, up to the alignment: base 4096, offset 5 and align 16
    // give 4116, masked to 4112, so the block starts at offset 16.
    std::uintptr_t at = (base + m_Offset + align - 1) & ~(static_cast<std::uintptr_t>(align) - 1);
    if (at + size <= base + b.Size) {
      m_Offset = at + size - base;
      VXM_UNPOISON(reinterpret_cast<void*>(at), size);
      return reinterpret_cast<void*>(at);
    }
  }
  // The extra align bytes leave room for the rounding wherever malloc puts the block, so the retry
  // at the end fits at once and recurses no further. Size 1000 with Align 16 needs 1016 bytes,
  // which outgrows a block size of 256.
  std::size_t need = size + align;
  std::size_t blockSize = need > m_BlockSize ? need : m_BlockSize;
  unsigned char* mem = static_cast<unsigned char*>(std::malloc(blockSize));
  if (!mem)
    return nullptr;
  VXM_POISON(mem, blockSize);
  m_Blocks.push_back(Block{mem, blockSize});
  m_Cur = m_Blocks.size() - 1;
  m_Offset = 0;
  return vxm_CUtilMemPool::Alloc(Size, Align);
}

std::size_t vxm_CUtilMemPool::GetUsed() const
{
  std::size_t used = 0;
  // Blocks before the current one count in full, including alignment gaps and tails too small for
  // a later request.
  for (std::size_t i = 0; i < m_Cur && i < m_Blocks.size(); ++i)
    used += m_Blocks[i].Size;
  return used + (m_Cur < m_Blocks.size() ? m_Offset : 0);
}

std::size_t vxm_CUtilMemPool::GetReserved() const
{
  std::size_t n = 0;
  for (const Block& b : m_Blocks)
    n += b.Size;
  return n;
}

void vxm_CUtilMemPool::Release(Mark M)
{
  // Poison what goes back, so that a use after the frame's end is caught under AddressSanitizer.
  for (std::size_t i = M.BlockIdx; i <= m_Cur && i < m_Blocks.size(); ++i) {
    std::size_t from = i == M.BlockIdx ? M.Offset : 0;
    // Beyond m_Offset the current block is still poisoned from its creation or an earlier release,
    // so only the used part needs it.
    std::size_t to = i == m_Cur ? m_Offset : m_Blocks[i].Size;
    if (to > from)
      VXM_POISON(m_Blocks[i].Mem + from, to - from);
  }
  m_Cur = M.BlockIdx;
  m_Offset = M.Offset;
}

vxm_CUtilMemPoolFrm::vxm_CUtilMemPoolFrm(vxm_CUtilMemPool* Pool) : m_Pool(Pool), m_Mark{0, 0}, m_Depth(0)
{
  VXM_SYS_ASSERT(Pool != nullptr, kSrc);
  m_Mark = Pool->GetMark();
  m_Depth = ++Pool->m_FrmDepth;
}

vxm_CUtilMemPoolFrm::~vxm_CUtilMemPoolFrm()
{
  // Frames must end in reverse order of creation, or an outer one would give up memory an inner
  // one still uses. Ending the outer frame (depth 1) while the inner one (depth 2) lives finds 2
  // instead of 1 and aborts.
  VXM_SYS_ASSERT(m_Pool->m_FrmDepth == m_Depth, kSrc);
  m_Pool->Release(m_Mark);
  --m_Pool->m_FrmDepth;
}
