// The engine's model interface and the mesh records through which a model hands its mesh to the engine.
#pragma once
#include "util/base/util_vec.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_util/util_notif.h"

class vxm_CUtilAtom;
class vxm_CUtilMemPool;
template <class T> class vxm_CUtilMemPoolArray;

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngModel; // "vxm_CEngModel"

// One family of a mesh's primitives: seven 32-bit ints. Vertex and index counts each come twice; the
// last three words are the engine's (0, 0, 1 in the meshes of the font models).
struct vxm_CEngMeshFamily {
  int VertCnt;
  int VertCnt2;
  int IdxCnt;
  int IdxCnt2;
  int Word4;
  int Word5;
  int Word6;
};

// One vertex-attribute bank of a mesh: the identity token of its data and the driver bank. All zero
// after construction; the pointers are not owned.
struct vxm_CEngMeshBankRef {
  vxm_CEngMeshBankRef() : Flag(0), Key(nullptr), Bank(nullptr) {}
  unsigned char Flag;
  vxm_CUtilPtrBase* Key; // stands for the data: equal keys mean equal data
  vxm_CDrvBank* Bank;
};

// Attribute slots of vxm_CEngMeshData::AttribBanks that carry positions and normals (float triples).
constexpr int vxm_EngMeshAttribPos = 2;
constexpr int vxm_EngMeshAttribNormal = 3;
constexpr int vxm_EngMeshAttribCnt = 7;

// How a mesh's vertices form primitives: counts, the families, the packet bank (vxm_CDrvMeshPacket,
// one packet per drawable run, runs following each other in the vertex and index banks) and the index
// bank (vxm_CDrvInt32u, indices counted from the first vertex of the mesh). All zero after construction;
// the pointers are not owned. Fields the engine keeps for itself are named by their place.
struct vxm_CEngMeshTopol {
  vxm_CEngMeshTopol();
  vxm_CUtilPtrBase* Key; // identity token of the mesh
  unsigned int Word1;
  int VertCnt;
  int VertCnt2;
  int IdxCnt;
  int IdxCnt2;
  unsigned int Word6;
  unsigned int Word7;
  int FamilyCnt;
  int PacketCnt;
  unsigned char Flag10;
  unsigned char Flag11;
  unsigned char Flag12;
  vxm_CEngMeshFamily* Families; // FamilyCnt records
  vxm_CDrvBank* PacketBank;     // PacketCnt packets
  vxm_CDrvBank* IdxBank;        // IdxCnt indices
  unsigned int Word16;
  unsigned int Word17;
  unsigned int Word18;
};

// A mesh as the engine receives it: names, usage, bounds, topology and the vertex-attribute banks. All
// zero after construction; every pointer is borrowed from the mesh's maker.
struct vxm_CEngMeshData {
  vxm_CEngMeshData();
  const char* NameText;
  const char* NameText2;
  vxm_CUtilAtom* UsageAtom; // the usage the mesh was built for, or null
  unsigned int Word3;
  vxm_CUtilVec3f BoundCen; // centre of the axis-aligned bounding box
  vxm_CUtilVec3f BoundExt; // its half extent
  vxm_CEngMeshTopol Topol;
  vxm_CEngMeshBankRef AttribBanks[vxm_EngMeshAttribCnt]; // slot vxm_EngMeshAttribPos, vxm_EngMeshAttribNormal, ...
  int TexCoordBankCnt;
  vxm_CEngMeshBankRef* TexCoordBanks; // TexCoordBankCnt banks of float pairs
};

// One composition of a model's meshes as the engine asks for it: key, bounds, the mesh (null when only
// the frame was asked for) and the layer tables. All zero after construction; pointers are borrowed.
struct vxm_CEngMeshCompos {
  vxm_CEngMeshCompos();
  vxm_CUtilPtrBase* Key; // identity token of the composition
  vxm_CUtilVec3f BoundCen;
  vxm_CUtilVec3f BoundExt;
  vxm_CEngMeshData* MeshData;
  unsigned int Word4; // the engine's; a model leaves it as the caller set it
  unsigned int Word5; // likewise
  int LayerStrCnt;
  int LayerCnt;
  int* LayerTableA; // LayerStrCnt entries
  int* LayerTableB; // LayerStrCnt entries
};

// A model: an engine object that hands out mesh compositions for usage atoms and tells its recipients
// when it changes. Reference counted; every call runs on the engine's thread.
class vxm_CEngModel : public vxm_CCompObj {
public:
  ~vxm_CEngModel() override;
  virtual vxm_CUtilMsgHandler* GetMsgHandler();               // this interface keeps no handler: null
  virtual vxm_CUtilStr GetInfo() = 0;                         // the context it was created with
  virtual vxm_CUtilStr GetDesc() = 0;                         // the string it was created from
  virtual bool RegisterNotif(vxm_CUtilNotifRecip* Recip) = 0; // Recip is told after every change
  virtual int GetSubCnt() = 0;                                // sub-models
  virtual vxm_CUtilStr GetSubName(int Idx) = 0;
  virtual void GetSubRange(int Idx, int& First, int& Last) = 0;
  virtual int GetAuxCnt() = 0; // auxiliary values
  virtual vxm_CUtilStr GetAuxName(int Idx) = 0;
  virtual int GetLayerStrCnt() = 0;              // layer strings
  virtual vxm_CUtilStr GetLayerStr(int Idx) = 0; // empty outside 0..GetLayerStrCnt() - 1
  virtual void GetBound(vxm_CUtilVec3f& Center, vxm_CUtilVec3f& HalfExtent) = 0; // axis-aligned box
  // Fills Compos for the usage atom Usage, with the mesh built into MemPool when WithMesh. The two leading
  // ints and the four arguments after Usage are the engine's own; this stand-in gives them plain types.
  virtual void GetMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* MemPool, vxm_CUtilAtom* Usage, int Arg0, int Arg1,
                             float Arg2, float Arg3, bool WithMesh, vxm_CEngMeshCompos& Compos) = 0;
  // Appends the compositions (with meshes in MemPool) of the usage atom Usage to List.
  virtual void CollectMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* MemPool, vxm_CUtilAtom* Usage,
                                 vxm_CUtilMemPoolArray<vxm_CEngMeshCompos>& List) = 0;
  virtual int QueryAux(int Arg0, int Arg1, int Arg2, int Arg3) = 0;
  virtual bool CheckAux(int Arg0, int Arg1) = 0;
  virtual void ApplyAux(int Arg0, int Arg1, int Arg2, int Arg3, int Arg4) = 0;
  virtual void Refresh() = 0;
  const char* RttiTypeName() override;                    // "vxm_CEngModel"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CEngModel, then vxm_CCompObj
};
