// vxm_EngFontStdAlignOfLetters: the alignment letters l, c, r, b, m, t, shared by text drawing and font models.
#pragma once
#include "vexmora_util/util_str.h"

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

// X = Y = 0, then the letters of Letters, each any number of times in any order: l, c, r give X 0, 0.5, 1 and b,
// m, t give Y 0, 0.5, 1. False at once, both still 0, for any other byte; false for two different letters of one
// axis, the horizontal one settled first (a vertical conflict leaves X set).
inline bool vxm_EngFontStdAlignOfLetters(const vxm_CUtilStr& Letters, float& X, float& Y)
{
  X = 0.0f;
  Y = 0.0f;
  bool l = false, c = false, r = false, b = false, m = false, t = false;
  for (int i = 0; i < Letters.GetLen(); ++i) {
    switch (Letters[i]) {
    case 'l':
      l = true;
      break;
    case 'c':
      c = true;
      break;
    case 'r':
      r = true;
      break;
    case 'b':
      b = true;
      break;
    case 'm':
      m = true;
      break;
    case 't':
      t = true;
      break;
    default:
      return false;
    }
  }
  return vxm_EngFontStdAlignAxisFactor(r, c, l, X) && vxm_EngFontStdAlignAxisFactor(t, m, b, Y);
}
