// vxm_UtilIntOfFloatNearest and vxm_UtilIntOfFloatRound: float to 32-bit int conversions.
#pragma once
#include <cmath>
#include <xmmintrin.h> // x86-64 target: SSE is always present

// X converted by the processor's rounding mode, which the module leaves at round to nearest, ties to
// even (2.5 gives 2, 3.5 gives 4). NaN and values outside the int range give -2147483648.
inline int vxm_UtilIntOfFloatNearest(float X)
{
  // cvtss2si: the current rounding mode, and the "integer indefinite" value 0x80000000 when the
  // result does not fit; unlike a C++ cast, no undefined behaviour for NaN or out-of-range values.
  return _mm_cvtss_si32(_mm_set_ss(X));
}

// Round half up: the float sum X + 0.5, its floor, then vxm_UtilIntOfFloatNearest. Because the sum is
// rounded to float first, 0.49999997 (the float below 0.5) gives 1 and 2^23 + 1 gives 2^23 + 2.
inline int vxm_UtilIntOfFloatRound(float X)
{
  float Sum = X + 0.5f;
  return vxm_UtilIntOfFloatNearest(static_cast<float>(std::floor(static_cast<double>(Sum))));
}
