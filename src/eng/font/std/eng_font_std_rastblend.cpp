#include "eng/font/std/eng_font_std_rastblend.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

// The vector kernels work on 16-bit lanes, one per byte of a pixel: d and c are the pixel's and the
// colour's byte, x = c - d (-255..255). For coverage 1..254, t = m * 257 + 128 lies in 385..65406, which
// fits 16 bits unsigned but not signed. The signed high product mulhi(x, ts) of x and the 16-bit pattern
// ts of t gives floor(x * ts / 65536), and where t >= 32768 (ts = t - 65536 is negative) the exact
// floor(x * t / 65536) is that plus x, since x * t = x * ts + x * 65536. So
//   d + mulhi(x, ts) + (x & (ts >> 15))
// is exactly the scalar formula, and it lies in 0..255. m * 257 is the 16-bit lane of two copies of the
// coverage byte. Coverage 0 and 255 are then selected per pixel (the formula is not the identity there).
//
// The glyph's visible rectangle is handed to one kernel per path, which runs all its rows: a call per
// row costs about as much as the blend of a short row.

namespace {
// The visible part of a glyph: rows of the bitmap from Row (its first row) RowStride words apart, each
// RowW pixels wide, of which [Begin, End) are blended under coverage rows Cov, CovStride bytes apart.
struct Rect {
  unsigned int* Row;
  long long RowStride;
  int RowW;
  int Begin, End;
  const unsigned char* Cov;
  long long CovStride;
  int Rows;
};

// The formula above on eight 16-bit lanes: pixel bytes D16, colour bytes C16, t patterns T16.
__attribute__((always_inline)) inline __m128i Lanes16Sse2(__m128i D16, __m128i C16, __m128i T16)
{
  const __m128i x = _mm_sub_epi16(C16, D16);
  const __m128i hi = _mm_add_epi16(_mm_mulhi_epi16(x, T16), _mm_and_si128(x, _mm_srai_epi16(T16, 15)));
  return _mm_add_epi16(D16, hi);
}

// Four pixels at P under the coverage bytes of Cov4 (the first pixel in the lowest byte); C is the colour
// in every pixel.
__attribute__((always_inline)) inline void Step4(unsigned int* P, std::uint32_t Cov4, __m128i C)
{
  if (Cov4 == 0)
    return; // nothing covered: the pixels stay
  const __m128i zero = _mm_setzero_si128(), k128 = _mm_set1_epi16(128);
  __m128i m = _mm_cvtsi32_si128(static_cast<int>(Cov4));
  m = _mm_unpacklo_epi8(m, m);
  m = _mm_unpacklo_epi16(m, m); // each coverage byte in all four bytes of its pixel
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P));
  const __m128i lo = Lanes16Sse2(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(C, zero),
                                 _mm_add_epi16(_mm_unpacklo_epi8(m, m), k128));
  const __m128i hi = Lanes16Sse2(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(C, zero),
                                 _mm_add_epi16(_mm_unpackhi_epi8(m, m), k128));
  __m128i r = _mm_packus_epi16(lo, hi);
  const __m128i keep = _mm_cmpeq_epi8(m, zero);              // coverage 0: the pixel
  const __m128i full = _mm_cmpeq_epi8(m, _mm_set1_epi8(-1)); // coverage 255: the colour
  r = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, r));
  r = _mm_or_si128(_mm_and_si128(full, C), _mm_andnot_si128(full, r));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(P), r);
}

// The coverage bytes Cov[0 .. N) placed from byte Shift on in a word W, 0 elsewhere.
template <class W> W CovWord(const unsigned char* Cov, int N, int Shift)
{
  W w = 0;
  for (int k = 0; k < N; ++k)
    w |= static_cast<W>(Cov[k]) << (8 * (Shift + k));
  return w;
}

void RectScalar(const Rect& R, unsigned int Colour)
{
  for (int row = 0; row < R.Rows; ++row) {
    unsigned int* dst = R.Row + row * R.RowStride + R.Begin;
    const unsigned char* cov = R.Cov + row * R.CovStride;
    for (int i = 0; i < R.End - R.Begin; ++i)
      dst[i] = vxm_EngFontStdBlendPixel(dst[i], Colour, cov[i]);
  }
}

// Whole vectors of V pixels per step, by Step(pixels, coverage word W). The last step of a row that is
// not a multiple of V reaches past the glyph's end into the bitmap row, with coverage 0 there; only at
// the bitmap's right edge does it go back over pixels done already, coverage 0 for those. (Going back
// is the slow way: loading pixels that the previous step has just stored, at another offset, waits for
// that store.) When at most half a vector is left, that step is Tail(pixels, coverage word H) on half
// as many pixels. A row shorter than V gets one step placed inside the bitmap row around it; a bitmap
// row narrower than V is blended pixel by pixel.
template <int V, class W, class H, class StepFn, class TailFn>
__attribute__((always_inline)) inline void RectVector(const Rect& R, unsigned int Colour, const StepFn& Step,
                                                      const TailFn& Tail)
{
  if (R.RowW < V) {
    RectScalar(R, Colour);
    return;
  }
  const int n = R.End - R.Begin;
  const int full = n / V * V, rest = n - full;
  const bool half = rest <= V / 2;
  // Where the last step starts, relative to Begin, and which of its coverage bytes are the row's: the
  // last rest bytes of the row, loaded from a word that ends at the row's end (a row has at least V
  // bytes here), shifted down to the step's first pixel or left where the step went back.
  const int stepLen = half ? V / 2 : V;
  const bool forward = R.Begin + full + stepLen <= R.RowW;
  const int lastAt = forward ? full : n - stepLen;
  const int drop = 8 * (stepLen - rest);
  // The one step of a short row: the V pixels from Begin, or the last V of the bitmap row.
  const int shortAt = R.Begin + V <= R.RowW ? R.Begin : R.RowW - V;
  const long long rowStride = R.RowStride, covStride = R.CovStride;
  for (int row = 0; row < R.Rows; ++row) {
    unsigned int* dst = R.Row + row * rowStride + R.Begin;
    const unsigned char* cov = R.Cov + row * covStride;
    if (n < V) {
      Step(dst - R.Begin + shortAt, CovWord<W>(cov, n, R.Begin - shortAt));
      continue;
    }
    for (int i = 0; i < full; i += V) {
      W w;
      std::memcpy(&w, cov + i, sizeof w);
      Step(dst + i, w);
    }
    if (rest == 0)
      continue;
    if (half) {
      H h;
      std::memcpy(&h, cov + n - V / 2, sizeof h);
      Tail(dst + lastAt, forward ? static_cast<H>(h >> drop) : static_cast<H>(h & (~static_cast<H>(0) << drop)));
    } else {
      W w;
      std::memcpy(&w, cov + n - V, sizeof w);
      Step(dst + lastAt, forward ? w >> drop : w & (~static_cast<W>(0) << drop));
    }
  }
}

void RectSse2(const Rect& R, unsigned int Colour)
{
  const __m128i c = _mm_set1_epi32(static_cast<int>(Colour));
  // Half an SSE2 vector is two pixels: those tails go pixel by pixel.
  RectVector<4, std::uint32_t, std::uint16_t>(
      R, Colour, [c](unsigned int* P, std::uint32_t W) { Step4(P, W, c); },
      [Colour](unsigned int* P, std::uint16_t W) {
        for (int k = 0; k < 2; ++k)
          P[k] = vxm_EngFontStdBlendPixel(P[k], Colour, (W >> (8 * k)) & 0xFF);
      });
}

// Eight pixels at P under the coverage bytes of Cov8 (AVX2).
struct Avx2Step {
  __attribute__((target("avx2"))) void operator()(unsigned int* P, std::uint64_t Cov8) const
  {
    if (Cov8 == 0)
      return; // nothing covered: the pixels stay
    const __m256i zero = _mm256_setzero_si256();
    // Coverage byte k of the eight goes to all four bytes of pixel k (k = 0..3 in the low half, 4..7 high).
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
                                            4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
    const __m256i m = _mm256_shuffle_epi8(_mm256_set1_epi64x(static_cast<long long>(Cov8)), spread);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P));
    const __m256i k128 = _mm256_set1_epi16(128);
    const __m256i tlo = _mm256_add_epi16(_mm256_unpacklo_epi8(m, m), k128);
    const __m256i thi = _mm256_add_epi16(_mm256_unpackhi_epi8(m, m), k128);
    const __m256i dlo = _mm256_unpacklo_epi8(d, zero), dhi = _mm256_unpackhi_epi8(d, zero);
    const __m256i xlo = _mm256_sub_epi16(C16, dlo), xhi = _mm256_sub_epi16(C16, dhi);
    const __m256i rlo = _mm256_add_epi16(
        dlo, _mm256_add_epi16(_mm256_mulhi_epi16(xlo, tlo), _mm256_and_si256(xlo, _mm256_srai_epi16(tlo, 15))));
    const __m256i rhi = _mm256_add_epi16(
        dhi, _mm256_add_epi16(_mm256_mulhi_epi16(xhi, thi), _mm256_and_si256(xhi, _mm256_srai_epi16(thi, 15))));
    __m256i r = _mm256_packus_epi16(rlo, rhi);
    r = _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi8(m, zero));                   // coverage 0: the pixel
    r = _mm256_blendv_epi8(r, C, _mm256_cmpeq_epi8(m, _mm256_set1_epi8(-1))); // coverage 255: the colour
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P), r);
  }
  __m256i C;   // the colour in every pixel
  __m256i C16; // its bytes in 16-bit lanes (the same in both halves)
};

__attribute__((target("avx2"))) void RectAvx2(const Rect& R, unsigned int Colour)
{
  Avx2Step step;
  step.C = _mm256_set1_epi32(static_cast<int>(Colour));
  step.C16 = _mm256_unpacklo_epi8(step.C, _mm256_setzero_si256());
  const __m128i c4 = _mm256_castsi256_si128(step.C);
  RectVector<8, std::uint64_t, std::uint32_t>(R, Colour, step,
                                              [c4](unsigned int* P, std::uint32_t W) { Step4(P, W, c4); });
}

void BlendRect(vxm_EngFontStdBlendPath Path, const Rect& R, unsigned int Colour)
{
  switch (Path) {
  case vxm_EngFontStdBlendPath::Avx2:
    RectAvx2(R, Colour);
    break;
  case vxm_EngFontStdBlendPath::Sse2:
    RectSse2(R, Colour);
    break;
  default:
    RectScalar(R, Colour);
    break;
  }
}
} // namespace

vxm_EngFontStdBlendPath vxm_EngFontStdBlendBestPath()
{
  // The feature bits are filled in on first use here: the module runs no start-up code of its own.
  static const vxm_EngFontStdBlendPath best = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"))
                                                  ? vxm_EngFontStdBlendPath::Avx2
                                                  : vxm_EngFontStdBlendPath::Sse2;
  return best;
}

void vxm_EngFontStdBlendRow(vxm_EngFontStdBlendPath Path, unsigned int* Row, int RowW, int Begin, int End,
                            const unsigned char* Cov, unsigned int Colour)
{
  if (Begin < End)
    BlendRect(Path, Rect{Row, 0, RowW, Begin, End, Cov, 0, 1}, Colour);
}

void vxm_EngFontStdBlendCoveragePath(vxm_EngFontStdBlendPath Path, unsigned int* Pixels, int BmpW, int BmpH,
                                     const unsigned char* Cov, int W, int H, int X, int Y, unsigned int Colour)
{
  if (!Pixels || !Cov || W <= 0 || H <= 0)
    return;
  // Widened so that X + W cannot overflow for a glyph placed far outside.
  const long long x0 = X, y0 = Y;
  if (x0 + W <= 0 || x0 >= BmpW || y0 + H <= 0 || y0 >= BmpH)
    return;
  const int colBegin = x0 < 0 ? 0 : X;
  const int colEnd = x0 + W > BmpW ? BmpW : static_cast<int>(x0 + W);
  const int rowBegin = y0 < 0 ? 0 : Y;
  const int rowEnd = y0 + H > BmpH ? BmpH : static_cast<int>(y0 + H);
  const Rect r = {Pixels + static_cast<long long>(rowBegin) * BmpW,
                  BmpW,
                  BmpW,
                  colBegin,
                  colEnd,
                  Cov + static_cast<long long>(rowBegin - y0) * W + (colBegin - x0),
                  W,
                  rowEnd - rowBegin};
  BlendRect(Path, r, Colour);
}

void vxm_EngFontStdBlendCoverage(unsigned int* Pixels, int BmpW, int BmpH, const unsigned char* Cov, int W, int H,
                                 int X, int Y, unsigned int Colour)
{
  vxm_EngFontStdBlendCoveragePath(vxm_EngFontStdBlendBestPath(), Pixels, BmpW, BmpH, Cov, W, H, X, Y, Colour);
}
