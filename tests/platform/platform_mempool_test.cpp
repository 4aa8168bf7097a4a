// The stand-in memory pool: alignment, nested frames that give back what they saw, and reuse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "util/base/util_ptr.h"
#include "vexmora_util/util_mempool.h"

TEST(MemPool, HonoursPowerOfTwoAlignmentsAndRefusesOthers)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool(256));
  vxm_CUtilMemPoolFrm frm(pool);
  for (int align : {1, 2, 4, 8, 16, 64, 256, 4096})
    for (int size : {0, 1, 3, 17, 300, 5000}) {
      void* p = pool->Alloc(size, align);
      ASSERT_NE(p, nullptr) << size << " " << align;
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(align), 0u) << size << " " << align;
      std::memset(p, 0xAB, size ? static_cast<std::size_t>(size) : 1); // the whole block is usable
    }
  for (int align : {0, -8, 3, 12, 8192})
    EXPECT_EQ(pool->Alloc(8, align), nullptr) << align;
  EXPECT_EQ(pool->Alloc(-1, 8), nullptr);
}

TEST(MemPool, FramesNestAndGiveBackWhatTheySaw)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool(1024));
  EXPECT_EQ(pool->GetUsed(), 0u);
  {
    vxm_CUtilMemPoolFrm outer(pool);
    char* a = static_cast<char*>(pool->Alloc(100, 8));
    std::memset(a, 1, 100);
    const std::size_t afterA = pool->GetUsed();
    {
      vxm_CUtilMemPoolFrm inner(pool);
      EXPECT_EQ(pool->GetFrmDepth(), 2);
      for (int i = 0; i < 50; ++i) // spills into further blocks
        ASSERT_NE(pool->Alloc(200, 8), nullptr);
      EXPECT_GT(pool->GetUsed(), afterA);
    }
    EXPECT_EQ(pool->GetUsed(), afterA); // the inner frame gave back only its own
    for (int i = 0; i < 100; ++i)
      EXPECT_EQ(a[i], 1); // and left the outer frame's memory alone
  }
  EXPECT_EQ(pool->GetUsed(), 0u);
  EXPECT_EQ(pool->GetFrmDepth(), 0);
}

TEST(MemPool, ALoopOfFramesDoesNotGrowThePool)
{
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool(4096));
  std::size_t reserved = 0;
  for (int round = 0; round < 50; ++round) {
    vxm_CUtilMemPoolFrm frm(pool);
    for (int i = 0; i < 300; ++i)
      ASSERT_NE(pool->Alloc(100 + (i % 7) * 13, 8), nullptr);
    ASSERT_NE(pool->Alloc(20000, 16), nullptr); // larger than a block
    if (round == 0)
      reserved = pool->GetReserved();
  }
  EXPECT_EQ(pool->GetReserved(), reserved);
}
