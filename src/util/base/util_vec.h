// vxm_CUtilVec2f and vxm_CUtilVec3f: plain 2D and 3D float vectors of the module's geometry.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

// Every operation is plain float arithmetic: nothing checks for zero, infinity or NaN, and the results
// that IEEE arithmetic gives in those cases are meant (the normal of a zero vector is NaN, for one).
// Lengths take the double square root of the sum of squares after that sum is rounded to float;
// a normalisation multiplies each component by the float reciprocal of that root.
// Products and sums are carried in float, the root and the reciprocal in double, so that a length is
// the correctly rounded root of the float sum; the stored components are always floats.

// Square root of a float sum of squares (already rounded to float), taken in double.
inline double vxm_UtilSqrtOfSumSqr(float SumSqr) { return std::sqrt(static_cast<double>(SumSqr)); }

// The float factor 1 / sqrt(SumSqr): infinite for 0, 0 for an infinite sum.
inline float vxm_UtilInvLenOfSumSqr(float SumSqr) { return static_cast<float>(1.0 / vxm_UtilSqrtOfSumSqr(SumSqr)); }

// True when F is neither infinite nor NaN: its 8-bit exponent field is not all ones.
inline bool vxm_UtilFloatIsFinite(float F) { return (std::bit_cast<std::uint32_t>(F) & 0x7f800000u) != 0x7f800000u; }

// 2D float vector: exactly x then y, 8 bytes, so that arrays are packed float pairs (driver banks,
// raw memory copies). Used for glyph positions, advances, outline points, normals, texture coordinates.
class vxm_CUtilVec2f {
public:
  float x;
  float y;

  vxm_CUtilVec2f() = default;                                      // components uninitialised
  vxm_CUtilVec2f(float X, float Y) : x(X), y(Y) {}                 // (X, Y)
  explicit vxm_CUtilVec2f(float S) : x(S), y(S) {}                 // (S, S); 0 gives the zero vector
  // Copy and assignment are the implicit bitwise ones: NaN payloads and signed zeros survive.

  vxm_CUtilVec2f operator+(const vxm_CUtilVec2f& B) const { return vxm_CUtilVec2f(x + B.x, y + B.y); }
  vxm_CUtilVec2f operator-(const vxm_CUtilVec2f& B) const { return vxm_CUtilVec2f(x - B.x, y - B.y); }
  vxm_CUtilVec2f operator*(float S) const { return vxm_CUtilVec2f(x * S, y * S); } // vector times scalar
  // Two divisions, not a multiplication by 1 / S.
  vxm_CUtilVec2f operator/(float S) const { return vxm_CUtilVec2f(x / S, y / S); }
  vxm_CUtilVec2f& operator+=(const vxm_CUtilVec2f& B)
  {
    x += B.x;
    y += B.y;
    return *this;
  }
  vxm_CUtilVec2f& operator-=(const vxm_CUtilVec2f& B)
  {
    x -= B.x;
    y -= B.y;
    return *this;
  }

  float GetDot(const vxm_CUtilVec2f& B) const { return x * B.x + y * B.y; }
  float GetLenSqr() const { return x * x + y * y; }
  float GetLen() const { return static_cast<float>(vxm_UtilSqrtOfSumSqr(GetLenSqr())); }
  // This vector times 1 / GetLen(); NaN components for the zero vector.
  vxm_CUtilVec2f GetNormalized() const { return *this * vxm_UtilInvLenOfSumSqr(GetLenSqr()); }
  // (-y, x): a quarter turn counter-clockwise (with y up).
  vxm_CUtilVec2f GetPerp() const { return vxm_CUtilVec2f(-y, x); }
  // z of the 3D cross product: x * B.y - y * B.x; positive when B lies counter-clockwise of this.
  float Cross(const vxm_CUtilVec2f& B) const { return x * B.y - y * B.x; }

  // Exact float comparisons per component: +0 equals -0, a NaN component is unequal even to itself.
  bool operator==(const vxm_CUtilVec2f& B) const { return x == B.x && y == B.y; }
  bool operator!=(const vxm_CUtilVec2f& B) const { return x != B.x || y != B.y; }
  // -1, 0 or 1 by x, then y. Where x is equal or unordered (NaN) y decides; a NaN in y then gives 0.
  // The ordered trees keep their 2D keys sorted by Compare < 0.
  int Compare(const vxm_CUtilVec2f& B) const
  {
    if (x < B.x)
      return -1;
    if (x > B.x)
      return 1;
    if (y < B.y)
      return -1;
    if (y > B.y)
      return 1;
    return 0;
  }
};

// 3D float vector: exactly x, y, z, 12 bytes, so that arrays are packed float triples (mesh positions
// and normals handed to the driver). Used for model placement vectors and mesh data. No operator==.
class vxm_CUtilVec3f {
public:
  float x;
  float y;
  float z;

  vxm_CUtilVec3f() = default;                                             // components uninitialised
  vxm_CUtilVec3f(float X, float Y, float Z) : x(X), y(Y), z(Z) {}         // (X, Y, Z)
  explicit vxm_CUtilVec3f(float S) : x(S), y(S), z(S) {}                  // (S, S, S); 0 gives the zero vector
  // Copy and assignment are the implicit bitwise ones.

  vxm_CUtilVec3f operator+(const vxm_CUtilVec3f& B) const { return vxm_CUtilVec3f(x + B.x, y + B.y, z + B.z); }
  vxm_CUtilVec3f operator-(const vxm_CUtilVec3f& B) const { return vxm_CUtilVec3f(x - B.x, y - B.y, z - B.z); }
  vxm_CUtilVec3f operator+() const { return *this; }
  vxm_CUtilVec3f operator-() const { return vxm_CUtilVec3f(-x, -y, -z); }
  vxm_CUtilVec3f& operator+=(const vxm_CUtilVec3f& B)
  {
    x += B.x;
    y += B.y;
    z += B.z;
    return *this;
  }
  vxm_CUtilVec3f& operator-=(const vxm_CUtilVec3f& B)
  {
    x -= B.x;
    y -= B.y;
    z -= B.z;
    return *this;
  }
  vxm_CUtilVec3f operator*(float S) const { return vxm_CUtilVec3f(x * S, y * S, z * S); } // vector times scalar

  // The right-handed cross product this x B.
  vxm_CUtilVec3f GetCross(const vxm_CUtilVec3f& B) const
  {
    return vxm_CUtilVec3f(y * B.z - z * B.y, z * B.x - x * B.z, x * B.y - y * B.x);
  }
  // This vector times the float 1 / length; NaN components for the zero vector.
  vxm_CUtilVec3f GetNormalized() const { return *this * vxm_UtilInvLenOfSumSqr(x * x + y * y + z * z); }
  // True when no component is infinite or NaN.
  bool IsFinite() const { return vxm_UtilFloatIsFinite(x) && vxm_UtilFloatIsFinite(y) && vxm_UtilFloatIsFinite(z); }

  // Per component: takes B's value only where this > B holds (equal values and NaNs keep this one's).
  void AssignMin(const vxm_CUtilVec3f& B)
  {
    if (x > B.x)
      x = B.x;
    if (y > B.y)
      y = B.y;
    if (z > B.z)
      z = B.z;
  }
  // Per component: takes B's value only where this < B holds (equal values and NaNs keep this one's).
  void AssignMax(const vxm_CUtilVec3f& B)
  {
    if (x < B.x)
      x = B.x;
    if (y < B.y)
      y = B.y;
    if (z < B.z)
      z = B.z;
  }
  // True when any component differs by float comparison (a NaN component always differs).
  bool operator!=(const vxm_CUtilVec3f& B) const { return x != B.x || y != B.y || z != B.z; }
  // x > B.x or y > B.y or z > B.z; false for equal vectors and wherever only NaN comparisons remain.
  bool IsAnyGreater(const vxm_CUtilVec3f& B) const { return x > B.x || y > B.y || z > B.z; }
};

static_assert(sizeof(vxm_CUtilVec2f) == 2 * sizeof(float) && std::is_trivially_copyable_v<vxm_CUtilVec2f> &&
              std::is_standard_layout_v<vxm_CUtilVec2f>);
static_assert(sizeof(vxm_CUtilVec3f) == 3 * sizeof(float) && std::is_trivially_copyable_v<vxm_CUtilVec3f> &&
              std::is_standard_layout_v<vxm_CUtilVec3f>);
