/*
 * Defines the descriptors of the driver's element types, which are told apart by address and carry
 * the size of one element.
 */
#include "vexmora_drv_interf/drv_bank.h"

// Padding would break the element sizes that banks describe; the mesh packet, for example, must be
// exactly 6 * 4 = 24 bytes.
static_assert(sizeof(vxm_CDrvInt32u) == 4 && sizeof(vxm_CDrvFloat32X3) == 12 && sizeof(vxm_CDrvFloat32X2) == 8 &&
                  sizeof(vxm_CDrvMeshPacket) == 24,
              "driver element types are packed 32-bit fields");

const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvInt32u = {"vxm_CDrvInt32u", sizeof(vxm_CDrvInt32u)};
const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3 = {"vxm_CDrvFloat32X3", sizeof(vxm_CDrvFloat32X3)};
const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2 = {"vxm_CDrvFloat32X2", sizeof(vxm_CDrvFloat32X2)};
const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket = {"vxm_CDrvMeshPacket", sizeof(vxm_CDrvMeshPacket)};

vxm_CDrvBank::~vxm_CDrvBank() = default;
