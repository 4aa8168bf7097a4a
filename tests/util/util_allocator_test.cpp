// The module's allocation operators: routing through the hooks with file and line, the matching delete
// when a constructor throws, and pool placement.
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "support/test_hooks.h"
#include "util/base/util_allocator.h"
#include "util/base/util_ownmalloc.h"
#include "util/base/util_ptr.h"
#include "util/mempool/util_mempool.h"
#include "vexmora_sys/sys_alloc.h"

namespace {
// Runs new, delete and owner expressions and compares what reached the allocation hooks, or a
// pool, with what is expected. Most hook tests create a vxm_TestAllocRecorder first, allocate,
// then check kind, pointer, file and line in its call list. Constructors that throw force the
// cleanup path, on the global operators and on those of vxm_CUtilPtrBase. The pool tests pass a
// RecordingPool as placement argument under an open vxm_CUtilMemPoolFrm, and one test swaps the
// global hook pointer by hand.
struct Plain {
  int V = 7;
};
struct Throwing {
  Throwing() { throw std::runtime_error("ctor"); }
};
struct Counted : vxm_CUtilPtrBase {
  int V = 3;
};
struct CountedThrowing : vxm_CUtilPtrBase {
  CountedThrowing() { throw std::runtime_error("ctor"); }
};

// A pool that records what it is asked for.
struct RecordingPool : vxm_CUtilMemPool {
  // Notes the request before passing it on unchanged, so the tests see exactly what operator new
  // asked for and still get a usable block.
  void* Alloc(int Size, int Align) override
  {
    LastSize = Size;
    LastAlign = Align;
    ++Calls;
    return vxm_CUtilMemPool::Alloc(Size, Align);
  }
  int LastSize = -1, LastAlign = -1, Calls = 0;
};

int g_OtherHookCalls = 0;
void* OtherNewInfo(std::size_t s, const char* f, int l)
{
  ++g_OtherHookCalls;
  return vxm_SysDefaultNewInfo(s, f, l);
}
} // namespace

TEST(Allocator, NewWithFileAndLinePassesBothToTheHook)
{
  vxm_TestAllocRecorder hooks;
  // The expected line is that of the new expression, so the two statements must stay adjacent: a
  // line put between them makes the check fail.
  const int line = __LINE__ + 1;
  Plain* p = VXM_NEW("src/test/file") Plain();
  auto calls = hooks.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].What, vxm_TestAllocCall::NewInfo);
  EXPECT_EQ(calls[0].File, "src/test/file");
  EXPECT_EQ(calls[0].Line, line);
  EXPECT_EQ(calls[0].Size, sizeof(Plain));
  EXPECT_EQ(calls[0].P, p);
  delete p;
  calls = hooks.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].What, vxm_TestAllocCall::Delete); // deleting goes through the plain hook
  EXPECT_EQ(hooks.Live(), 0);
}

TEST(Allocator, ThrowingConstructorGetsTheMatchingDeleteWithTheSameFileAndLine)
{
  // Both a plain class (the module's global operators) and a counted class (the base's operators).
  for (int counted = 0; counted < 2; ++counted) {
    SCOPED_TRACE(counted ? "counted" : "plain");
    vxm_TestAllocRecorder hooks;
    int line = 0;
    try {
      if (counted) {
        line = __LINE__ + 1;
        (void)(VXM_NEW("src/test/throw") CountedThrowing());
      } else {
        line = __LINE__ + 1;
        (void)(VXM_NEW("src/test/throw") Throwing());
      }
      FAIL() << "no exception";
    } catch (const std::runtime_error&) {
    }
    // The exception's own text is allocated by the C++ runtime through the plain hooks: leave it out.
    std::vector<vxm_TestAllocCall> calls;
    // A block freed through the plain delete after the throw would be dropped here too, leaving
    // one call instead of two, so the size check catches a mismatched delete.
    for (const auto& c : hooks.Calls())
      if (c.What != vxm_TestAllocCall::New && c.What != vxm_TestAllocCall::Delete)
        calls.push_back(c);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].What, vxm_TestAllocCall::NewInfo);
    EXPECT_EQ(calls[1].What, vxm_TestAllocCall::DeleteInfo);
    EXPECT_EQ(calls[1].P, calls[0].P);
    EXPECT_EQ(calls[1].File, "src/test/throw");
    EXPECT_EQ(calls[1].Line, line);
    EXPECT_EQ(calls[0].Line, line);
    // Checked after the handler has ended, when the exception and its text are already destroyed
    // and no longer count as live.
    EXPECT_EQ(hooks.Live(), 0);
  }
}

TEST(Allocator, NullFromTheHookYieldsNullAndNoConstructor)
{
  vxm_TestAllocRecorder hooks;
  // A new expression tests for null and skips the constructor when its operator new is declared
  // non-throwing; a constructor that throws makes a missed skip visible.
  hooks.FailNext(vxm_TestAllocCall::NewInfo);
  Throwing* p = VXM_NEW("src/test/null") Throwing(); // would throw if constructed
  EXPECT_EQ(p, nullptr);
  hooks.FailNext(vxm_TestAllocCall::NewInfo);
  EXPECT_EQ(VXM_NEW("src/test/null") CountedThrowing(), nullptr);
}

TEST(Allocator, ArrayNewAndDeleteUseTheArrayHooks)
{
  vxm_TestAllocRecorder hooks;
  const int line = __LINE__ + 1;
  Counted* arr = VXM_NEW("src/test/array") Counted[3];
  auto calls = hooks.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].What, vxm_TestAllocCall::NewArrayInfo);
  EXPECT_EQ(calls[0].Line, line);
  EXPECT_GE(calls[0].Size, 3 * sizeof(Counted)); // the element count sits in front of the elements
  delete[] arr;
  calls = hooks.Calls();
  EXPECT_EQ(calls.back().What, vxm_TestAllocCall::DeleteArray);
  EXPECT_EQ(hooks.Live(), 0);
}

TEST(Allocator, HooksAreReadAtEveryCall)
{
  g_OtherHookCalls = 0;
  auto saved = vxm_SysNewInfoFunc;
  Plain* a = VXM_NEW("src/test/a") Plain();
  vxm_SysNewInfoFunc = OtherNewInfo;
  Plain* b = VXM_NEW("src/test/b") Plain();
  // Restored before the checks, since the pointer is global and later tests use it. The expected
  // count is 1: a was allocated before the swap and b during it, while a hook cached at the first
  // allocation would give 0.
  vxm_SysNewInfoFunc = saved;
  EXPECT_EQ(g_OtherHookCalls, 1);
  delete a;
  delete b;
}

TEST(Allocator, PoolNewAsksForAtLeastOneByteAtPointerAlignment)
{
  vxm_CUtilPtr<RecordingPool> pool(new RecordingPool());
  vxm_CUtilMemPoolFrm frm(pool);
  struct Empty {};
  // The cast gives a plain pool pointer, which selects the pool's operator new. Empty has size 1
  // and alignment 1, so the pointer alignment seen below comes from the operator and not from the
  // type.
  void* e = new (static_cast<vxm_CUtilMemPool*>(pool)) Empty;
  EXPECT_EQ(pool->LastSize, 1);
  EXPECT_EQ(pool->LastAlign, static_cast<int>(alignof(void*)));
  EXPECT_NE(e, nullptr);
  struct Three {
    char c[3];
  };
  Three* t = new (static_cast<vxm_CUtilMemPool*>(pool)) Three[5];
  // Five elements of 3 bytes: the destructor is trivial, so no element count is added, and the 15
  // is not rounded up to the alignment.
  EXPECT_EQ(pool->LastSize, 15);
  EXPECT_EQ(pool->LastAlign, static_cast<int>(alignof(void*)));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t) % alignof(void*), 0u);
}

TEST(Allocator, PoolDeleteAfterAThrowingConstructorLeavesThePoolAsItIs)
{
  vxm_CUtilPtr<RecordingPool> pool(new RecordingPool());
  vxm_CUtilMemPoolFrm frm(pool);
  EXPECT_THROW((void)(new (static_cast<vxm_CUtilMemPool*>(pool)) Throwing()), std::runtime_error);
  // Read while frm is still open, after the language has called the placement delete that matches
  // the pool's new.
  std::size_t used = pool->GetUsed();
  EXPECT_EQ(pool->Calls, 1);
  EXPECT_GT(used, 0u); // the block stays in the pool until the frame ends
}

TEST(Allocator, OwnMallocFreesOnceEvenWhenNull)
{
  vxm_TestAllocRecorder hooks;
  {
    vxm_CUtilOwnMalloc<char> none(nullptr);
  }
  {
    char* buf = static_cast<char*>(vxm_SysMallocInfo(8, "test", 1));
    vxm_CUtilOwnMalloc<char> one(buf);
    EXPECT_EQ(static_cast<char*>(one), buf);
  }
  auto calls = hooks.Calls();
  // The two entries are the destructors' frees in scope order; the vxm_SysMallocInfo call is not
  // among them.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].What, vxm_TestAllocCall::FreeInfo);
  EXPECT_EQ(calls[0].P, nullptr);
  EXPECT_EQ(calls[0].File, "src/util/base/util_ownmalloc");
  EXPECT_EQ(calls[1].What, vxm_TestAllocCall::FreeInfo);
  EXPECT_NE(calls[1].P, nullptr);
}

TEST(Allocator, NothrowFormsTakeThePlainHooksAndGiveNullInsteadOfThrowing)
{
  // A nothrow new from the C++ runtime would meet the module's delete; each pair must share its hooks.
  vxm_TestAllocRecorder hooks;
  int* one = new (std::nothrow) int(5);
  int* many = new (std::nothrow) int[4];
  ASSERT_TRUE(one && many);
  delete one;
  delete[] many;
  auto calls = hooks.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].What, vxm_TestAllocCall::New);
  EXPECT_EQ(calls[1].What, vxm_TestAllocCall::NewArrayInfo);
  EXPECT_EQ(calls[2].What, vxm_TestAllocCall::Delete);
  EXPECT_EQ(calls[2].P, one);
  EXPECT_EQ(calls[3].What, vxm_TestAllocCall::DeleteArray);
  EXPECT_EQ(calls[3].P, many);

  hooks.FailNext(vxm_TestAllocCall::New);
  EXPECT_EQ(new (std::nothrow) Plain(), nullptr);
  hooks.FailNext(vxm_TestAllocCall::NewArrayInfo);
  EXPECT_EQ(new (std::nothrow) Plain[2], nullptr);
  hooks.FailNext(vxm_TestAllocCall::New);
  EXPECT_THROW((void)new Plain(), std::bad_alloc);

  // The nothrow deletes run when a constructor after a nothrow new throws.
  hooks.ClearCalls();
  EXPECT_THROW((void)new (std::nothrow) Throwing(), std::runtime_error);
  // Entry 0 is the block of the failed object, as operator new runs before the constructor. The
  // list is searched because the exception may add plain calls of its own between that new and its
  // delete.
  bool freed = false;
  for (const auto& c : hooks.Calls())
    freed = freed || (c.What == vxm_TestAllocCall::Delete && c.P == hooks.Calls()[0].P);
  EXPECT_TRUE(freed);
}
