// The engine memory pool (an arena of blocks) and the pool frame that gives back what it saw handed out.
#pragma once
#include <cstddef>
#include <vector>

#include "vexmora_util/util_ptrbase.h"

// Arena: Alloc hands out memory that lives until the enclosing frame ends or the pool goes; nothing is
// freed one allocation at a time. Blocks are kept after a frame ends and reused by later allocations,
// so a loop of frames does not grow the pool beyond its largest round. Reference counted.
class vxm_CUtilMemPool : public vxm_CUtilPtrBase {
public:
  explicit vxm_CUtilMemPool(std::size_t BlockSize = 64 * 1024); // size of an ordinary block in bytes
  ~vxm_CUtilMemPool() override;
  vxm_CUtilMemPool(const vxm_CUtilMemPool&) = delete;
  vxm_CUtilMemPool& operator=(const vxm_CUtilMemPool&) = delete;

  // Size bytes (at least 1) aligned to Align, a power of two between 1 and 4096; null when Size is
  // negative, Align is not such a power of two, or memory runs out.
  virtual void* Alloc(int Size, int Align);

  std::size_t GetUsed() const;      // bytes handed out and not yet given back, padding included
  std::size_t GetReserved() const;  // bytes the pool holds in all its blocks
  int GetFrmDepth() const { return m_FrmDepth; } // frames open on this pool

private:
  friend class vxm_CUtilMemPoolFrm;
  struct Block {
    unsigned char* Mem;
    std::size_t Size;
  };
  struct Mark {
    std::size_t BlockIdx;
    std::size_t Offset;
  };
  Mark GetMark() const { return Mark{m_Cur, m_Offset}; }
  void Release(Mark M); // gives back everything handed out after M

  std::size_t m_BlockSize;
  std::vector<Block> m_Blocks;
  std::size_t m_Cur;    // index of the block being filled (m_Blocks.size() when there is none)
  std::size_t m_Offset; // bytes used in the current block
  int m_FrmDepth;
};

// Scope on a pool: at its end the pool gets back everything it handed out during the frame's life,
// nested frames included. Frames must end in the reverse order of their start.
class vxm_CUtilMemPoolFrm {
public:
  explicit vxm_CUtilMemPoolFrm(vxm_CUtilMemPool* Pool); // Pool must not be null
  ~vxm_CUtilMemPoolFrm();
  vxm_CUtilMemPoolFrm(const vxm_CUtilMemPoolFrm&) = delete;
  vxm_CUtilMemPoolFrm& operator=(const vxm_CUtilMemPoolFrm&) = delete;

private:
  vxm_CUtilMemPool* m_Pool;
  vxm_CUtilMemPool::Mark m_Mark;
  int m_Depth;
};
