// vxm_CUtilOwnArray<T>: the owner of exactly one array block of the engine heap.
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

#include "util/base/util_allocator.h"
#include "vexmora_sys/sys_alloc.h"

// Holds one pointer, to the first element of its block, or null when empty. It is the only holder of
// the block: copying an owner transfers the block, it never duplicates it.
//
// The block's layout follows the element type:
// - T with a destructor (the module's records): made with array new with file and line, so the element
//   count stands in front of the elements and the pointer points past it. The count is the C++ ABI's
//   array cookie, a size_t (8 bytes on this 64-bit target, where a 32-bit engine kept 4). A throwing
//   element constructor destroys the elements made before it, last first, gives the block back through
//   operator delete[](void*, file, line) and lets the exception go on.
// - T without a destructor (2D vectors, and the utility library's bytes, unsigned ints and floats): the
//   elements only, default-constructed (which stores nothing). Such a block is taken from and given back
//   to the array hooks directly, which is all that the heap array operators would do with it; this way
//   the utility library compiles its own instances without the module's operators.
// Every block is asked for on behalf of "src/util/base/util_allocator", with the line of the allocation.
template <class T> class vxm_CUtilOwnArray {
public:
  vxm_CUtilOwnArray() : p(nullptr) {}                                     // empty
  vxm_CUtilOwnArray(vxm_CUtilOwnArray& Other) : p(Other.p) { Other.p = nullptr; } // takes Other's block
  vxm_CUtilOwnArray& operator=(const vxm_CUtilOwnArray&) = delete;       // use Transfer
  ~vxm_CUtilOwnArray() { Delete(p); }

  T* Get() const { return p; }        // the first element; null when empty; unchecked
  operator T*() const { return p; }   // the same

  // Deletes the current block, then makes one of N default-constructed elements (N >= 0, asserted).
  // The owner is empty while the new block is made, so a null block from the hook or an exception
  // from an element constructor leaves it empty.
  void Alloc(int N)
  {
    T* old = p;
    p = nullptr;
    Delete(old);
    VXM_SYS_ASSERT(N >= 0, "src/util/base/util_ownarray");
    p = New(static_cast<std::size_t>(N));
  }

  // Takes Other's block, leaving Other empty, then deletes its own previous block. Taking comes first,
  // so that a transfer from the owner itself keeps its block.
  void Transfer(vxm_CUtilOwnArray& Other)
  {
    T* taken = Other.p;
    Other.p = nullptr;
    T* old = p;
    p = taken;
    Delete(old);
  }

private:
  static constexpr const char* kAllocSrc = "src/util/base/util_allocator";

  static T* New(std::size_t N)
  {
    if constexpr (std::is_trivially_destructible_v<T>) {
      constexpr int line = __LINE__;
      T* block = static_cast<T*>(vxm_SysNewArrayInfoFunc(N * sizeof(T), kAllocSrc, line));
      if (block) {
        try {
          std::uninitialized_default_construct_n(block, N);
        } catch (...) {
          vxm_SysDeleteArrayInfoFunc(block, kAllocSrc, line);
          throw;
        }
      }
      return block;
    } else {
      return VXM_NEW(kAllocSrc) T[N];
    }
  }

  static void Delete(T* Block)
  {
    if constexpr (std::is_trivially_destructible_v<T>)
      vxm_SysDeleteArrayFunc(Block); // null included
    else if (Block)
      delete[] Block; // destroys the elements, last first, by the count in front of them
  }

  T* p;
};
