// vxm_CUtilMemPoolArray<T>: growable array of plain records whose blocks come from an engine memory
// pool, and vxm_UtilMemPoolNewArray<T>, which takes such a block from the pool.
#pragma once
#include <climits>
#include <cstddef>
#include <type_traits>

#include "util/mempool/util_mempool.h"
#include "vexmora_sys/sys_alloc.h"
#include "vexmora_sys/sys_str.h"
#include "vexmora_util/util_contexc.h"

// A block for N elements of T from MemPool: N * sizeof(T) bytes, at least 1, at the pool placement
// alignment vxm_UtilMemPoolAlign (8 on this 64-bit target, where a 32-bit engine used 4); MemPool must
// not be null (asserted). The pool takes its size as an int, so a byte count beyond the int range is
// asserted as well: it would otherwise wrap round and give a block far too small. Null when the pool
// gives null. Nothing is constructed.
template <class T> T* vxm_UtilMemPoolNewArray(vxm_CUtilMemPool* MemPool, int N)
{
  const long long bytes = static_cast<long long>(N) * static_cast<long long>(sizeof(T));
  VXM_SYS_ASSERT(bytes <= INT_MAX, "src/util/mempool/util_mempool_array");
  // The pool's array placement operator turns 0 bytes into 1 and asserts the alignment and the pool.
  return static_cast<T*>(operator new[](static_cast<std::size_t>(bytes > 0 ? bytes : 0), MemPool));
}

// Data points to Capacity elements in a pool block, the first Cnt in use; all three are ints, so an
// array holds less than 2^31 bytes. The array never frees anything: a block that it outgrows stays
// with the pool (and keeps its old contents until the pool frame ends), and the destructor does
// nothing. It does not remember its pool; the growing operations take it as their first argument,
// and the array must not be used after the pool frame that gave its blocks has ended.
// Elements are plain records: nothing is constructed on a new block, nothing is destroyed; runs of
// trivially copyable elements are copied as bytes with vxm_SysMemcpy, others one by one by assignment.
// One thread at a time.
template <class T> class vxm_CUtilMemPoolArray {
public:
  vxm_CUtilMemPoolArray() : Data(nullptr), Capacity(0), Cnt(0) {} // empty, no block
  ~vxm_CUtilMemPoolArray() {}                                      // gives nothing back

  int GetCnt() const { return Cnt; }     // elements in use
  int GetCntInt() const { return Cnt; }  // the same; the count is an int already, so every value fits
  T* GetPtr() const { return Data; }     // the first element; null while the array has never grown

  // Makes the capacity at least N: twice the capacity, or N when that is more; the Cnt elements in use
  // are copied into the new block. Null from the pool is an internal error (asserted).
  void Reserve(vxm_CUtilMemPool* MemPool, int N)
  {
    if (Capacity < N)
      Grow(MemPool, N);
  }

  // Appends a copy of Elem. Elem may be an element of this array: its old block stays readable.
  void InsertBack(vxm_CUtilMemPool* MemPool, const T& Elem)
  {
    Reserve(MemPool, Cnt + 1);
    Data[Cnt] = Elem;
    ++Cnt;
  }

  // Appends all elements of Other, in order; Other must be another array: given this array itself, it
  // throws vxm_CUtilMemPoolArrayParamIsSelf (nothing reported) and changes nothing.
  void InsertBackArray(vxm_CUtilMemPool* MemPool, const vxm_CUtilMemPoolArray& Other)
  {
    if (&Other == this)
      vxm_UtilContExcThrow<vxm_CUtilMemPoolArrayParamIsSelf>("util/mempool/util_mempool_array.param_is_self",
                                                             vxm_UtilContExcTextParamIsSelf, "InsertBackArray",
                                                             Cnt, nullptr);
    const int n = Other.Cnt;
    const int old = Cnt;
    Reserve(MemPool, old + n);
    Cnt = old + n;
    Copy(Data + old, Other.Data, n);
  }

  // A copy of element I, 0 <= I < Cnt; otherwise throws vxm_CUtilMemPoolArrayOutOfRange (nothing
  // reported) and changes nothing.
  T operator[](int I) const
  {
    if (I < 0 || I >= Cnt)
      vxm_UtilContExcThrow<vxm_CUtilMemPoolArrayOutOfRange>("util/mempool/util_mempool_array.idx_out_of_range",
                                                            vxm_UtilContExcTextOutOfRange, "operator[]", Cnt, &I);
    return Data[I];
  }

  // Empty again, without a block; the old block stays with the pool.
  void Clear()
  {
    Data = nullptr;
    Capacity = 0;
    Cnt = 0;
  }

private:
  // Out of line, so that InsertBack stays a test and a store.
  [[gnu::noinline]] void Grow(vxm_CUtilMemPool* MemPool, int N)
  {
    long long newCap = 2LL * Capacity;
    if (newCap < N)
      newCap = N;
    if (newCap > INT_MAX)
      newCap = INT_MAX;
    T* newData = vxm_UtilMemPoolNewArray<T>(MemPool, static_cast<int>(newCap));
    VXM_SYS_ASSERT(newData != nullptr, "src/util/mempool/util_mempool_array");
    Copy(newData, Data, Cnt);
    Data = newData;
    Capacity = static_cast<int>(newCap);
  }

  static void Copy(T* Dst, const T* Src, int N)
  {
    if constexpr (std::is_trivially_copyable_v<T>) {
      if (N > 0)
        vxm_SysMemcpy(Dst, Src, static_cast<std::size_t>(N) * sizeof(T));
    } else {
      for (int i = 0; i < N; ++i)
        Dst[i] = Src[i];
    }
  }

  T* Data;      // current block, null until the first growth
  int Capacity; // elements the block holds
  int Cnt;      // elements in use, 0 <= Cnt <= Capacity
};
