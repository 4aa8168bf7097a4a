// Test support for font model builds: vxm_TestNotifFont, a test font that keeps its registrations and
// sets its metrics; vxm_TestElem, an element with the usual frame; vxm_TestMakeModel; vxm_TestMeshView,
// a mesh read back through its driver banks as a driver would read it.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "eng/font/std/eng_font_std_model.h"
#include "support/model_support.h"
#include "vexmora_drv_interf/drv_bank.h"

// A vxm_TestModelFont whose recipients are registered (and told by Notify), with a text advance and an
// ascender a test sets.
class vxm_TestNotifFont : public vxm_TestModelFont {
public:
  using vxm_TestModelFont::vxm_TestModelFont;
  bool RegisterNotif(vxm_CUtilNotifRecip* Recip) override
  {
    ++RegisterCnt;
    return NotifMgr.Register(Recip);
  }
  vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr&) override { return TextAdvance; }
  float GetAscender() override { return Ascender; }
  void Notify() { NotifMgr.PerformNotif(); } // as after a reload

  vxm_CUtilNotifMgr NotifMgr;
  int RegisterCnt = 0; // RegisterNotif calls so far
  vxm_CUtilVec2f TextAdvance = vxm_CUtilVec2f(0.0f);
  float Ascender = 12.0f;
};

// A store that counts how often its entries are told: after Notify of a font, the number of this store's
// entries registered with that font.
struct vxm_TestCountingStore : vxm_CUtilNotifStore {
  void HandleStoreNotif() override { ++Told; }
  int Told = 0;
};

// A recipient that counts how often it is told.
struct vxm_TestCountingRecip : vxm_CUtilNotifRecip {
  void HandleNotif() override { ++Told; }
  int Told = 0;
};

// Font, Text, Base; Forw (1, 0, 0), Up (0, 1, 0), Extrude (0, 0, 2), no bevel, texture scales 1, no alignment.
inline vxm_CEngFontStdModelElem vxm_TestElem(vxm_CEngFont* Font, const char* Text,
                                             vxm_CUtilVec3f Base = vxm_CUtilVec3f(0.0f))
{
  vxm_CEngFontStdModelElem e;
  e.Font = Font;
  e.Text = Text;
  e.Base = Base;
  e.Forw = vxm_CUtilVec3f(1.0f, 0.0f, 0.0f);
  e.Up = vxm_CUtilVec3f(0.0f, 1.0f, 0.0f);
  e.Extrude = vxm_CUtilVec3f(0.0f, 0.0f, 2.0f);
  e.BevelWidth = e.BevelDepth = 0.0f;
  e.TexScale = e.SideTexScale = 1.0f;
  e.AlignDeltaX = e.AlignDeltaY = 0.0f;
  return e;
}

// A model of Elems with LayerCnt layers (token k of layer L is "L.k") and the usage atoms Usage, building
// in Pool.
inline vxm_CUtilPtr<vxm_CEngFontStdModel> vxm_TestMakeModel(vxm_CUtilMemPool* Pool,
                                                            const std::vector<vxm_CEngFontStdModelElem>& Elems,
                                                            int LayerCnt = 1,
                                                            const std::vector<vxm_CUtilAtom*>& Usage = {})
{
  vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>> usage;
  for (vxm_CUtilAtom* a : Usage)
    usage.Insert(vxm_CUtilPtr<vxm_CUtilAtom>(a));
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> layers;
  for (int l = 0; l < LayerCnt; ++l) {
    vxm_CEngFontStdModelLayer layer;
    for (int k = 0; k < 5; ++k)
      layer.Str[k] = vxm_CUtilStr((std::to_string(l) + "." + std::to_string(k)).c_str());
    layers.InsertBack(layer);
  }
  vxm_CUtilArray<vxm_CEngFontStdModelElem> elems;
  for (const vxm_CEngFontStdModelElem& e : Elems)
    elems.InsertBack(e);
  return vxm_CUtilPtr<vxm_CEngFontStdModel>(
      new vxm_CEngFontStdModel(nullptr, "model ctx", "model desc", Pool, usage, layers, elems));
}

// A mesh record read back through its banks, each bank checked against the element type it must carry.
struct vxm_TestMeshView {
  std::vector<vxm_CDrvMeshPacket> Packets;
  std::vector<unsigned int> Idx;
  std::vector<vxm_CUtilVec3f> Pos, Normal;
  std::vector<vxm_CUtilVec2f> Tex;
  std::vector<vxm_CEngMeshFamily> Families;
  // The descriptions of the packet, index, position, normal and texture-coordinate banks.
  vxm_CDrvBankDesc Desc[5];

  explicit vxm_TestMeshView(const vxm_CEngMeshData& M)
  {
    vxm_CDrvBank* banks[5] = {M.Topol.PacketBank, M.Topol.IdxBank, M.AttribBanks[vxm_EngMeshAttribPos].Bank,
                              M.AttribBanks[vxm_EngMeshAttribNormal].Bank,
                              M.TexCoordBankCnt == 1 && M.TexCoordBanks ? M.TexCoordBanks[0].Bank : nullptr};
    const vxm_CDrvDataTypeDesc* types[5] = {&vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket,
                                            &vxm_DrvDataTypeDesc_vxm_CDrvInt32u, &vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3,
                                            &vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3,
                                            &vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2};
    for (int b = 0; b < 5; ++b) {
      Desc[b] = {-1, nullptr, -1, nullptr};
      if (!banks[b]) {
        ADD_FAILURE() << "bank " << b << " is missing";
        continue;
      }
      banks[b]->GetData(0, 0, Desc[b]);
      EXPECT_EQ(Desc[b].Type, types[b]) << "bank " << b;
      EXPECT_EQ(Desc[b].ElemSize, types[b]->ElemSize) << "bank " << b;
    }
    Read(Desc[0], Packets);
    Read(Desc[1], Idx);
    Read(Desc[2], Pos);
    Read(Desc[3], Normal);
    Read(Desc[4], Tex);
    if (M.Topol.Families)
      Families.assign(M.Topol.Families, M.Topol.Families + M.Topol.FamilyCnt);
  }

  template <class T> static void Read(const vxm_CDrvBankDesc& D, std::vector<T>& Out)
  {
    if (D.Cnt > 0 && D.Data && D.ElemSize == static_cast<int>(sizeof(T)))
      Out.assign(static_cast<const T*>(D.Data), static_cast<const T*>(D.Data) + D.Cnt);
  }
};
