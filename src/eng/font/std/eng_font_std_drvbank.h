// vxm_CDrvBankArray<T>: a driver data bank over an array of driver elements that someone else owns.
#pragma once
#include "vexmora_drv_interf/drv_bank.h"

// vxm_DrvDataTypeDescOf<T>::Get(): the driver's descriptor of the element type T.
template <class T> struct vxm_DrvDataTypeDescOf;
template <> struct vxm_DrvDataTypeDescOf<vxm_CDrvInt32u> {
  static const vxm_CDrvDataTypeDesc* Get() { return &vxm_DrvDataTypeDesc_vxm_CDrvInt32u; }
};
template <> struct vxm_DrvDataTypeDescOf<vxm_CDrvFloat32X3> {
  static const vxm_CDrvDataTypeDesc* Get() { return &vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3; }
};
template <> struct vxm_DrvDataTypeDescOf<vxm_CDrvFloat32X2> {
  static const vxm_CDrvDataTypeDesc* Get() { return &vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2; }
};
template <> struct vxm_DrvDataTypeDescOf<vxm_CDrvMeshPacket> {
  static const vxm_CDrvDataTypeDesc* Get() { return &vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket; }
};

// Cnt elements of T from Data on, and a word Extra for the driver. The array is not the bank's: the
// model places both in a memory pool, and destroying the bank leaves the array alone.
template <class T> class vxm_CDrvBankArray : public vxm_CDrvBank {
public:
  vxm_CDrvBankArray(int Cnt_, T* Data_, int Extra_) : Cnt(Cnt_), Data(Data_), Extra(Extra_) {}
  ~vxm_CDrvBankArray() override {}
  // {Cnt, T's descriptor, sizeof(T), Data}, whatever the selection.
  void GetData(int, int, vxm_CDrvBankDesc& Desc) override
  {
    Desc.Cnt = Cnt;
    Desc.Type = vxm_DrvDataTypeDescOf<T>::Get();
    Desc.ElemSize = static_cast<int>(sizeof(T));
    Desc.Data = Data;
  }
  int GetExtra(int, int) override { return Extra; } // Extra, whatever the selection

  int Cnt;
  T* Data; // not owned
  int Extra;
};
