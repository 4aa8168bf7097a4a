// The misuse exceptions of the utility containers (an index out of range, an array appended to itself)
// and the helper that raises them. Each is a vxm_CUtilMsg and is caught as its own type or as vxm_CUtilMsg.
#pragma once
#include "util/base/util_msgreport.h"
#include "vexmora_util/util_msg.h"
#include "vexmora_util/util_strutil.h"

// RefAt of a growable owning array with an index outside 0 .. count - 1.
struct vxm_CUtilArrayOutOfRange : public vxm_CUtilMsg {
  vxm_CUtilArrayOutOfRange();
  vxm_CUtilArrayOutOfRange(const vxm_CUtilArrayOutOfRange& Other);
  ~vxm_CUtilArrayOutOfRange() override;
};

// operator[] of a memory-pool array with an index outside 0 .. count - 1.
struct vxm_CUtilMemPoolArrayOutOfRange : public vxm_CUtilMsg {
  vxm_CUtilMemPoolArrayOutOfRange();
  vxm_CUtilMemPoolArrayOutOfRange(const vxm_CUtilMemPoolArrayOutOfRange& Other);
  ~vxm_CUtilMemPoolArrayOutOfRange() override;
};

// A memory-pool array operation that was given the array itself as its parameter.
struct vxm_CUtilMemPoolArrayParamIsSelf : public vxm_CUtilMsg {
  vxm_CUtilMemPoolArrayParamIsSelf();
  vxm_CUtilMemPoolArrayParamIsSelf(const vxm_CUtilMemPoolArrayParamIsSelf& Other);
  ~vxm_CUtilMemPoolArrayParamIsSelf() override;
};

// Text of the out-of-range messages; [1] element type, [2] function, [3] element count, [4] index.
inline constexpr const char* vxm_UtilContExcTextOutOfRange =
    "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Index [4] is out of range.";
// Text of the parameter-is-self message; [1] element type, [2] function, [3] element count.
inline constexpr const char* vxm_UtilContExcTextParamIsSelf =
    "Array of element type \"[1]\". Function \"[2]\". Containing [3] elements. Parameter is the array itself.";

// Raises a container misuse as TExc: Key, Text and the infos "" (no context), the element type's name
// (always "?": no element type of the module has a name), FuncName, Cnt and then Idx, unless Idx is
// null; numbers as decimal text. Thrown through vxm_UtilMsgThrow without a handler, so nothing is
// reported. Kept out of line: it runs only on misuse and must not weigh on the containers' fast paths.
template <class TExc>
[[noreturn, gnu::noinline, gnu::cold]] void vxm_UtilContExcThrow(const char* Key, const char* Text,
                                                                  const char* FuncName, int Cnt, const int* Idx)
{
  TExc exc;
  exc.Key = Key;
  exc.Text = Text;
  exc.AddInfo("");
  exc.AddInfo("?");
  exc.AddInfo(FuncName);
  exc.AddInfo(vxm_CUtilStrUtil::StrOfIntps(Cnt, 0, 0));
  if (Idx)
    exc.AddInfo(vxm_CUtilStrUtil::StrOfIntps(*Idx, 0, 0));
  vxm_UtilMsgThrow<TExc>(nullptr, exc);
}
