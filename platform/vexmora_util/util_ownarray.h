// The utility library's owned arrays of bytes, unsigned ints and floats: instances of the heap-array
// owner vxm_CUtilOwnArray<T> (util/base/util_ownarray.h), which owns one array; Alloc(n) frees the old.
#pragma once
#include "util/base/util_ownarray.h"
