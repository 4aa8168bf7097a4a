// Further bases of engine objects from the component framework: unique naming and serialisation.
#pragma once
#include "vexmora_util/util_rtti.h"

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompUniqueBase; // "vxm_CCompUniqueBase"
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CCompSerBase;    // "vxm_CCompSerBase"

// An object the engine can name uniquely; this stand-in gives every object a process-wide serial number.
class vxm_CCompUniqueBase {
public:
  vxm_CCompUniqueBase();
  vxm_CCompUniqueBase(const vxm_CCompUniqueBase&);            // a copy is a new object with its own number
  vxm_CCompUniqueBase& operator=(const vxm_CCompUniqueBase&) { return *this; }
  virtual ~vxm_CCompUniqueBase();
  unsigned long long GetUniqueNum() const { return m_UniqueNum; }
  void* RttiCast(const vxm_CUtilRttiDesc* Desc);              // this part for vxm_CCompUniqueBase, else null

private:
  unsigned long long m_UniqueNum;
};

// An object the engine could serialise; the stand-in serialises nothing.
class vxm_CCompSerBase {
public:
  virtual ~vxm_CCompSerBase();
  void* RttiCast(const vxm_CUtilRttiDesc* Desc); // this part for vxm_CCompSerBase, else null
};

// The utility forms that fonts, font textures and models inherit unchanged.
class vxm_CCompUtilUniqueBase : public vxm_CCompUniqueBase {};
class vxm_CCompUtilSerImmut : public vxm_CCompSerBase {};
