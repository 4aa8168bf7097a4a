/*
 * Zeroes the mesh records that a model fills for the engine and gives the model interface its
 * run-time type answers. A cast compares descriptor addresses, so the text inside a descriptor
 * plays no part in the match. An unmatched descriptor goes on to vxm_CCompObj.
 */
#include "vexmora_eng_interf/engi_model.h"

const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngModel = {"vxm_CEngModel"};

vxm_CEngMeshTopol::vxm_CEngMeshTopol()
    : Key(nullptr), Word1(0), VertCnt(0), VertCnt2(0), IdxCnt(0), IdxCnt2(0), Word6(0), Word7(0), FamilyCnt(0),
      PacketCnt(0), Flag10(0), Flag11(0), Flag12(0), Families(nullptr), PacketBank(nullptr), IdxBank(nullptr),
      Word16(0), Word17(0), Word18(0)
{
}

vxm_CEngMeshData::vxm_CEngMeshData()
    : NameText(nullptr), NameText2(nullptr), UsageAtom(nullptr), Word3(0), BoundCen(0.0f), BoundExt(0.0f),
      TexCoordBankCnt(0), TexCoordBanks(nullptr)
{
}

vxm_CEngMeshCompos::vxm_CEngMeshCompos()
    : Key(nullptr), BoundCen(0.0f), BoundExt(0.0f), MeshData(nullptr), Word4(0), Word5(0), LayerStrCnt(0), LayerCnt(0),
      LayerTableA(nullptr), LayerTableB(nullptr)
{
}

vxm_CEngModel::~vxm_CEngModel() = default;
vxm_CUtilMsgHandler* vxm_CEngModel::GetMsgHandler() { return nullptr; }
const char* vxm_CEngModel::RttiTypeName() { return "vxm_CEngModel"; }
void* vxm_CEngModel::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  // The cast fixes the address of the vxm_CEngModel part before it turns into void*, so the caller
  // must convert it back to exactly that type.
  if (Desc == &vxm_UtilRttiDesc_vxm_CEngModel)
    return static_cast<vxm_CEngModel*>(this);
  return vxm_CCompObj::RttiCast(Desc);
}
