#include "vexmora_util/util_contexc.h"

// Defined here, so that the library carries each type's virtual table and type information once and
// every module that throws or catches one agrees on the type.
vxm_CUtilArrayOutOfRange::vxm_CUtilArrayOutOfRange() = default;
vxm_CUtilArrayOutOfRange::vxm_CUtilArrayOutOfRange(const vxm_CUtilArrayOutOfRange& Other) = default;
vxm_CUtilArrayOutOfRange::~vxm_CUtilArrayOutOfRange() = default;

vxm_CUtilMemPoolArrayOutOfRange::vxm_CUtilMemPoolArrayOutOfRange() = default;
vxm_CUtilMemPoolArrayOutOfRange::vxm_CUtilMemPoolArrayOutOfRange(const vxm_CUtilMemPoolArrayOutOfRange& Other) = default;
vxm_CUtilMemPoolArrayOutOfRange::~vxm_CUtilMemPoolArrayOutOfRange() = default;

vxm_CUtilMemPoolArrayParamIsSelf::vxm_CUtilMemPoolArrayParamIsSelf() = default;
vxm_CUtilMemPoolArrayParamIsSelf::vxm_CUtilMemPoolArrayParamIsSelf(const vxm_CUtilMemPoolArrayParamIsSelf& Other) = default;
vxm_CUtilMemPoolArrayParamIsSelf::~vxm_CUtilMemPoolArrayParamIsSelf() = default;
