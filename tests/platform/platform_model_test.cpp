// The stand-in mesh records, model interface and driver banks: zero construction and the data types.
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_eng_interf/engi_model.h"

namespace {
// Constructs T over bytes that are all 0xAB, so that a field the constructor leaves alone shows.
template <class T> struct DirtyBox {
  // Raw storage with the alignment of T, because the object is built in place here. Obj points
  // into these bytes, so a box is used where it stands and not copied.
  alignas(T) unsigned char Bytes[sizeof(T)];
  T* Obj;
  DirtyBox()
  {
    // The fill has to come before the construction: a field the constructor skips then still holds
    // 0xAB bytes, where fresh memory might happen to be zero and hide it.
    std::memset(Bytes, 0xAB, sizeof Bytes);
    Obj = new (Bytes) T();
  }
  // An object made by placement new is not destroyed on its own, so the destructor is called by
  // hand. The bytes go with the box.
  ~DirtyBox() { Obj->~T(); }
};

// The comparison is exact on purpose: four 0xAB bytes read as a float are about -1.2e-12, which a
// test with a tolerance would take for zero.
bool IsZero(const vxm_CUtilVec3f& V) { return V.x == 0.0f && V.y == 0.0f && V.z == 0.0f; }

bool IsZero(const vxm_CEngMeshBankRef& R) { return R.Flag == 0 && !R.Key && !R.Bank; }

// Fields are checked one by one rather than with memcmp, since padding bytes need not be written
// by a constructor. A field added to the record has to be added here too.
bool IsZero(const vxm_CEngMeshTopol& T)
{
  return !T.Key && !T.Word1 && !T.VertCnt && !T.VertCnt2 && !T.IdxCnt && !T.IdxCnt2 && !T.Word6 && !T.Word7 &&
         !T.FamilyCnt && !T.PacketCnt && !T.Flag10 && !T.Flag11 && !T.Flag12 && !T.Families && !T.PacketBank &&
         !T.IdxBank && !T.Word16 && !T.Word17 && !T.Word18;
}
} // namespace

TEST(MeshRecords, ConstructorsLeaveEveryFieldZero)
{
  DirtyBox<vxm_CEngMeshBankRef> ref;
  EXPECT_TRUE(IsZero(*ref.Obj));
  DirtyBox<vxm_CEngMeshTopol> topol;
  EXPECT_TRUE(IsZero(*topol.Obj));

  DirtyBox<vxm_CEngMeshData> data;
  const vxm_CEngMeshData& d = *data.Obj;
  EXPECT_TRUE(!d.NameText && !d.NameText2 && !d.UsageAtom && !d.Word3);
  EXPECT_TRUE(IsZero(d.BoundCen) && IsZero(d.BoundExt));
  EXPECT_TRUE(IsZero(d.Topol));
  // Each element of the array is checked, as a constructor could clear the first and leave the
  // rest.
  for (const vxm_CEngMeshBankRef& r : d.AttribBanks)
    EXPECT_TRUE(IsZero(r));
  EXPECT_TRUE(!d.TexCoordBankCnt && !d.TexCoordBanks);

  DirtyBox<vxm_CEngMeshCompos> compos;
  const vxm_CEngMeshCompos& c = *compos.Obj;
  EXPECT_TRUE(!c.Key && IsZero(c.BoundCen) && IsZero(c.BoundExt) && !c.MeshData && !c.Word4 && !c.Word5);
  EXPECT_TRUE(!c.LayerStrCnt && !c.LayerCnt && !c.LayerTableA && !c.LayerTableB);
}

TEST(DrvBank, DataTypeDescriptorsGiveTheElementSizes)
{
  // The mesh arrays of the module are handed out as these element types without copying: positions
  // and normals as packed float triples, texture coordinates as pairs, indices as 32-bit words.
  struct Case {
    const vxm_CDrvDataTypeDesc* Desc;
    const char* Name;
    int Size;
  } cases[] = {{&vxm_DrvDataTypeDesc_vxm_CDrvInt32u, "vxm_CDrvInt32u", 4},
               {&vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3, "vxm_CDrvFloat32X3", 12},
               {&vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2, "vxm_CDrvFloat32X2", 8},
               {&vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket, "vxm_CDrvMeshPacket", 24}};
  for (const Case& c : cases) {
    EXPECT_STREQ(c.Desc->Name, c.Name);
    EXPECT_EQ(c.Desc->ElemSize, c.Size) << c.Name;
    // Every pair is compared, each descriptor with itself included: the addresses must be equal
    // just for the same row. Two types sharing one descriptor could not be told apart by address.
    for (const Case& o : cases)
      EXPECT_EQ(c.Desc == o.Desc, c.Name == o.Name) << c.Name << " and " << o.Name << " share a descriptor";
  }
  // Equal sizes are what lets an array of vectors be read as an array of these elements with the
  // same stride: 12 bytes for three floats, 8 for two.
  static_assert(sizeof(vxm_CDrvFloat32X3) == sizeof(vxm_CUtilVec3f) &&
                sizeof(vxm_CDrvFloat32X2) == sizeof(vxm_CUtilVec2f));
}

namespace {
// The smallest model: every operation a constant.
class TestModel : public vxm_CEngModel {
public:
  vxm_CUtilStr GetInfo() override { return "info"; }
  vxm_CUtilStr GetDesc() override { return "desc"; }
  bool RegisterNotif(vxm_CUtilNotifRecip*) override { return false; }
  int GetSubCnt() override { return 0; }
  vxm_CUtilStr GetSubName(int) override { return vxm_CUtilStr(); }
  void GetSubRange(int, int& A, int& B) override { A = B = 0; }
  int GetAuxCnt() override { return 0; }
  vxm_CUtilStr GetAuxName(int) override { return vxm_CUtilStr(); }
  int GetLayerStrCnt() override { return 0; }
  vxm_CUtilStr GetLayerStr(int) override { return vxm_CUtilStr(); }
  void GetBound(vxm_CUtilVec3f& C, vxm_CUtilVec3f& E) override { C = E = vxm_CUtilVec3f(0.0f); }
  // The output record is left as the caller passed it, so it holds whatever its constructor set.
  void GetMeshCompos(int, int, vxm_CUtilMemPool*, vxm_CUtilAtom*, int, int, float, float, bool,
                     vxm_CEngMeshCompos&) override
  {
  }
  void CollectMeshCompos(int, int, vxm_CUtilMemPool*, vxm_CUtilAtom*,
                         vxm_CUtilMemPoolArray<vxm_CEngMeshCompos>&) override
  {
  }
  int QueryAux(int, int, int, int) override { return 0; }
  bool CheckAux(int, int) override { return true; }
  void ApplyAux(int, int, int, int, int) override {}
  void Refresh() override {}
};
} // namespace

TEST(EngModel, RttiCastFindsTheModelThroughAnyBase)
{
  vxm_CUtilPtr<TestModel> m(new TestModel());
  // The inner cast takes the raw pointer out of the smart pointer, and the outer one goes up to
  // the base. The casts below start from that base alone, without knowing the concrete class.
  vxm_CUtilRttiBase* rtti = static_cast<vxm_CUtilRttiBase*>(static_cast<TestModel*>(m));
  EXPECT_EQ(rtti->RttiCast(&vxm_UtilRttiDesc_vxm_CEngModel), static_cast<vxm_CEngModel*>(static_cast<TestModel*>(m)));
  EXPECT_EQ(rtti->RttiCast(&vxm_UtilRttiDesc_vxm_CCompObj), static_cast<vxm_CCompObj*>(static_cast<TestModel*>(m)));
  EXPECT_EQ(rtti->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont), nullptr);
  // TestModel declares no type information of its own, so the name reported is that of the class
  // it derives from.
  EXPECT_STREQ(rtti->RttiTypeName(), "vxm_CEngModel");
  EXPECT_EQ(m->GetMsgHandler(), nullptr);
}
