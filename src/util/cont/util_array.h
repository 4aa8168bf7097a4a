// vxm_CUtilArray<T>: growable array on the engine heap whose every slot holds a constructed element.
#pragma once
#include <climits>

#include "util/base/util_ownarray.h"
#include "vexmora_sys/sys_alloc.h"
#include "vexmora_util/util_contexc.h"

// Data holds Capacity constructed elements (null when Capacity is 0); the first Cnt are in use, the
// slots from Cnt up hold default-constructed or reset elements and are never read. Elements move
// between blocks by default construction plus assignment, never by copy construction. One thread at a time.
// A null block from the allocation hook when the capacity changes stops the program through the
// assertion (active in every build of this platform); nothing is copied into a null block.
template <class T> class vxm_CUtilArray {
public:
  vxm_CUtilArray() : Capacity(0), Cnt(0) {}      // empty, no block
  vxm_CUtilArray(const vxm_CUtilArray&) = delete; // not used; assign instead
  ~vxm_CUtilArray() = default;                    // Data destroys all Capacity elements, the last first

  // Makes this array's elements equal to Other's: grows to at least Other's count (doubling when that
  // is enough), resets the elements no longer in use (releasing what they held), then assigns Other's
  // elements in index order. Never shrinks the capacity; assigning the array to itself is harmless.
  vxm_CUtilArray& operator=(const vxm_CUtilArray& Other)
  {
    const int oldCnt = Cnt;
    const int newCnt = Other.Cnt;
    EnsureCap(newCnt);
    for (int i = newCnt; i < oldCnt; ++i)
      Data[i] = T();
    Cnt = newCnt;
    for (int i = 0; i < newCnt; ++i)
      Data[i] = Other.Data[i];
    return *this;
  }

  int GetCnt() const { return Cnt; } // elements in use

  // Element Idx, 0 <= Idx < Cnt; otherwise throws vxm_CUtilArrayOutOfRange, nothing reported, array unchanged.
  T& RefAt(int Idx)
  {
    if (Idx < 0 || Idx >= Cnt)
      vxm_UtilContExcThrow<vxm_CUtilArrayOutOfRange>("util/cont/util_array.idx_out_of_range",
                                                     vxm_UtilContExcTextOutOfRange, "RefAt", Cnt, &Idx);
    return Data[Idx];
  }

  // Appends a copy of Elem made by T's assignment, doubling the capacity when the array is full.
  // Elem must not be an element of this array: growing deletes the old block.
  void InsertBack(const T& Elem)
  {
    EnsureCap(Cnt + 1);
    ++Cnt;
    Data[Cnt - 1] = Elem;
  }

  // Makes the capacity at least N: the larger of twice the capacity and N, when it is smaller than N.
  void EnsureCap(int N)
  {
    if (Capacity < N) {
      const long long twice = 2LL * Capacity;
      SetCap(twice > N ? (twice > INT_MAX ? INT_MAX : static_cast<int>(twice)) : N);
    }
  }

  // Sets the capacity to N, but never below Cnt: a new block of N elements takes the Cnt elements in
  // use and the old block, all its elements, is deleted. N == Cnt == 0 frees the block.
  void SetCap(int N)
  {
    if (N < Cnt)
      N = Cnt;
    if (N == Capacity)
      return;
    vxm_CUtilOwnArray<T> newData;
    if (N > 0) {
      newData.Alloc(N);
      VXM_SYS_ASSERT(newData.Get() != nullptr, "src/util/cont/util_array");
      for (int i = 0; i < Cnt; ++i)
        newData[i] = Data[i];
    }
    Data.Transfer(newData);
    Capacity = N;
  }

private:
  vxm_CUtilOwnArray<T> Data; // Capacity constructed elements
  int Capacity;              // elements in Data
  int Cnt;                   // elements in use, 0 <= Cnt <= Capacity
};
