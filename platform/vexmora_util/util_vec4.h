// vxm_CUtilVec4f: a four-float vector of the engine's utility library (colours: red, green, blue, alpha).
#pragma once

// Four floats in the order x, y, z, w; as a colour red, green, blue and alpha, nominally 0 to 1.
// A plain record: copies are bitwise, nothing is checked.
class vxm_CUtilVec4f {
public:
  float x;
  float y;
  float z;
  float w;

  vxm_CUtilVec4f() = default;                                                  // components uninitialised
  vxm_CUtilVec4f(float X, float Y, float Z, float W) : x(X), y(Y), z(Z), w(W) {} // (X, Y, Z, W)
};
