// vxm_EngFontStdAlignAxisFactor: one axis of the alignment letters, shared by text drawing and font models.
#pragma once

// The factor of one axis from the letters present: Full (1) excludes both others, Half (0.5) excludes
// None; with neither, Factor stays as it is. False for two letters that exclude each other, Factor unchanged.
inline bool vxm_EngFontStdAlignAxisFactor(bool Full, bool Half, bool None, float& Factor)
{
  if (Full) {
    if (Half || None)
      return false;
    Factor = 1.0f;
  } else if (Half) {
    if (None)
      return false;
    Factor = 0.5f;
  }
  return true;
}
