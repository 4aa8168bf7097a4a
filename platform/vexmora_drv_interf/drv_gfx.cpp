/*
 * Creates textures held in main memory and copies pixels into them, counting both. The engine's
 * running load count also stamps each texture, which gives the order of loads across textures.
 */
#include "vexmora_drv_interf/drv_gfx.h"

#include <climits>

#include "vexmora_sys/sys_str.h"

vxm_CDrvGfxTex::vxm_CDrvGfxTex(int TexProp, int Width, int Height, int Depth)
    : m_TexProp(TexProp), m_Width(Width), m_Height(Height), m_Depth(Depth), m_LoadSeq(0), m_LoadCnt(0)
{
  const int n = Width * Height * Depth; // the engine has checked that this fits an int
  m_Pixels.Alloc(n);
  // A failed allocation is passed over here; CreateTex then sees the missing array and returns
  // null without counting the texture.
  if (unsigned int* p = m_Pixels)
    for (int i = 0; i < n; ++i)
      p[i] = 0;
}

vxm_CDrvGfxTex::~vxm_CDrvGfxTex() = default;

vxm_CDrvGfxEng::vxm_CDrvGfxEng() : m_TexCreateCnt(0), m_TexLoadCnt(0) {}

vxm_CDrvGfxEng::~vxm_CDrvGfxEng() = default;

vxm_CUtilPtr<vxm_CDrvGfxTex> vxm_CDrvGfxEng::CreateTex(int TexProp, int Width, int Height, int Depth)
{
  if (Width < 1 || Height < 1 || Depth < 1 ||
      static_cast<long long>(Width) * Height * Depth > static_cast<long long>(INT_MAX))
    return vxm_CUtilPtr<vxm_CDrvGfxTex>();
  vxm_CUtilPtr<vxm_CDrvGfxTex> tex(new vxm_CDrvGfxTex(TexProp, Width, Height, Depth));
  if (!tex || !tex->m_Pixels)
    return vxm_CUtilPtr<vxm_CDrvGfxTex>();
  ++m_TexCreateCnt;
  return tex;
}

bool vxm_CDrvGfxEng::LoadTex(vxm_CDrvGfxTex* Tex, const unsigned int* Pixels, int Width, int Height)
{
  if (!Tex || !Pixels || Width != Tex->m_Width || Height != Tex->m_Height)
    return false;
  // Layer 0 starts the array, so further layers keep their contents; a 2 x 3 load copies 24 bytes.
  vxm_SysMemcpy(Tex->m_Pixels, Pixels, static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height) * 4u);
  // Incremented before use, so the first load gets 1 and 0 stays reserved for never loaded.
  Tex->m_LoadSeq = ++m_TexLoadCnt;
  ++Tex->m_LoadCnt;
  return true;
}
