// Driver data banks: typed runs of elements that the engine hands to the driver (indices, vertex
// attributes, mesh packets), the element types the driver reads and their data-type descriptors.
#pragma once

// Description of one element type of driver data; the descriptors below are its only instances and are
// compared by address.
struct vxm_CDrvDataTypeDesc {
  const char* Name; // the element type's class name
  int ElemSize;     // bytes of one element
};

// A 32-bit unsigned integer (an index into a vertex run).
struct vxm_CDrvInt32u {
  unsigned int Val;
};
// Three packed floats (a position or a normal: x, y, z).
struct vxm_CDrvFloat32X3 {
  float X, Y, Z;
};
// Two packed floats (a texture coordinate: u, v).
struct vxm_CDrvFloat32X2 {
  float X, Y;
};
// One drawable run of a mesh: six 32-bit ints. The vertex and index counts each come twice, and the two
// last words are 0 in every mesh the engine's model objects build.
struct vxm_CDrvMeshPacket {
  int VertCnt;
  int VertCnt2;
  int IdxCnt;
  int IdxCnt2;
  int Word4;
  int Word5;
};

extern const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvInt32u;     // "vxm_CDrvInt32u", 4 bytes
extern const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3;  // "vxm_CDrvFloat32X3", 12 bytes
extern const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2;  // "vxm_CDrvFloat32X2", 8 bytes
extern const vxm_CDrvDataTypeDesc vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket; // "vxm_CDrvMeshPacket", 24 bytes

// What a bank describes of itself: Cnt elements of the type Type, ElemSize bytes apart, from Data on.
struct vxm_CDrvBankDesc {
  int Cnt;
  const vxm_CDrvDataTypeDesc* Type;
  int ElemSize;
  const void* Data; // the first element; may be null when Cnt is 0; not owned
};

// A run of driver data. Banks are not reference counted: their maker decides where they live and when
// they go (the engine's model objects place them in a memory pool and never destroy them).
class vxm_CDrvBank {
public:
  virtual ~vxm_CDrvBank();
  // Fills Desc with the bank's elements; the two ints select a part of the bank in the engine's terms.
  virtual void GetData(int Sel0, int Sel1, vxm_CDrvBankDesc& Desc) = 0;
  // A word the bank's maker attached to it, for the same selection as GetData.
  virtual int GetExtra(int Sel0, int Sel1) = 0;
};
