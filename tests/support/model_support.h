// Test support for font models: vxm_TestModelFont, a font stand-in whose lifetime and glyphs a test controls.
#pragma once
#include <map>

#include "util/base/util_ptr.h"
#include "vexmora_eng_interf/engi_font.h"

// A font that hands out the glyphs it was given (null for other codes), says whether it is vectorizable,
// and sets *Destroyed when it goes; metrics are fixed (ascender 12, height 16).
class vxm_TestModelFont : public vxm_CEngFont {
public:
  explicit vxm_TestModelFont(bool* Destroyed = nullptr, bool Vectorizable = true)
      : m_Destroyed(Destroyed), m_Vectorizable(Vectorizable)
  {
  }
  ~vxm_TestModelFont() override
  {
    if (m_Destroyed)
      *m_Destroyed = true;
  }
  vxm_CUtilStr GetInfo() override { return "font ctx"; }
  vxm_CUtilStr GetDesc() override { return "test#12,,"; }
  bool RegisterNotif(vxm_CUtilNotifRecip*) override { return false; }
  bool IsRasterizable() override { return !m_Vectorizable; }
  bool IsVectorizable() override { return m_Vectorizable; }
  vxm_CUtilPtr<vxm_CEngGlyph> GetGlyph(int Code) override
  {
    auto it = Glyphs.find(Code);
    return it == Glyphs.end() ? vxm_CUtilPtr<vxm_CEngGlyph>() : it->second;
  }
  float GetHeight() override { return 16.0f; }
  float GetAscender() override { return 12.0f; }
  float GetDescender() override { return 4.0f; }
  vxm_CUtilVec2f GetLineAdvance() override { return vxm_CUtilVec2f(0.0f, 16.0f); }
  vxm_CUtilVec2f CalcTextAdvance(const vxm_CUtilStr&) override { return vxm_CUtilVec2f(0.0f); }
  void PrepareText(const vxm_CUtilStr&) override {}

  std::map<int, vxm_CUtilPtr<vxm_CEngGlyph>> Glyphs;

private:
  bool* m_Destroyed;
  bool m_Vectorizable;
};
