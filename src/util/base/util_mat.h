// vxm_CUtilMat2x2f: the plain 2x2 float matrix of the raster glyph transform.
#pragma once
#include <type_traits>

// Elements exactly xx, xy (first row), yx, yy (second row), 16 bytes; the raster font hands them in
// this order to FreeType's 16.16 transform.
class vxm_CUtilMat2x2f {
public:
  float xx;
  float xy;
  float yx;
  float yy;

  vxm_CUtilMat2x2f() = default;                                       // elements uninitialised
  explicit vxm_CUtilMat2x2f(float S) : xx(S), xy(0), yx(0), yy(S) {}  // diagonal (S, 0, 0, S); 1 is the identity
  // Copy and assignment are the implicit bitwise ones.

  // True when any element differs by float comparison (a NaN element always differs).
  bool operator!=(const vxm_CUtilMat2x2f& M) const { return xx != M.xx || xy != M.xy || yx != M.yx || yy != M.yy; }
};

static_assert(sizeof(vxm_CUtilMat2x2f) == 4 * sizeof(float) && std::is_trivially_copyable_v<vxm_CUtilMat2x2f> &&
              std::is_standard_layout_v<vxm_CUtilMat2x2f>);
