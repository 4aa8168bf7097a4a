#include "eng/font/std/eng_font_std_rastblend.h"

#include <immintrin.h>

#include <cstring>

// The vector kernels work on 16-bit lanes, one per byte of a pixel: d and c are the pixel's and the
// colour's byte, x = c - d (-255..255). For coverage 1..254, t = m * 257 + 128 lies in 385..65406, which
// fits 16 bits unsigned but not signed. The signed high product mulhi(x, ts) of x and the 16-bit pattern
// ts of t gives floor(x * ts / 65536), and where t >= 32768 (ts = t - 65536 is negative) the exact
// floor(x * t / 65536) is that plus x, since x * t = x * ts + x * 65536. So
//   d + mulhi(x, ts) + (x & (ts >> 15))
// is exactly the scalar formula, and it lies in 0..255. Coverage 0 and 255 are then selected per pixel
// (the formula is not the identity for them).

namespace {
// The formula above on eight 16-bit lanes: pixel bytes D16, colour bytes C16, coverage M16 (1..254 where
// the result is used).
__attribute__((always_inline)) inline __m128i Lanes16Sse2(__m128i D16, __m128i C16, __m128i M16)
{
  const __m128i t = _mm_add_epi16(_mm_mullo_epi16(M16, _mm_set1_epi16(257)), _mm_set1_epi16(128));
  const __m128i x = _mm_sub_epi16(C16, D16);
  const __m128i hi = _mm_add_epi16(_mm_mulhi_epi16(x, t), _mm_and_si128(x, _mm_srai_epi16(t, 15)));
  return _mm_add_epi16(D16, hi);
}

// Four pixels at Dst with coverage bytes Cov[0..4); C is the colour in every pixel. Inlined into the
// AVX2 kernel too, where the compiler encodes it with VEX.
__attribute__((always_inline)) inline void Blend4(unsigned int* Dst, const unsigned char* Cov, __m128i C)
{
  int cov4;
  std::memcpy(&cov4, Cov, 4);
  if (cov4 == 0)
    return; // nothing covered: the pixels stay
  const __m128i zero = _mm_setzero_si128();
  __m128i m = _mm_cvtsi32_si128(cov4);
  m = _mm_unpacklo_epi8(m, m);
  m = _mm_unpacklo_epi16(m, m); // each coverage byte in all four bytes of its pixel
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dst));
  const __m128i lo = Lanes16Sse2(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(C, zero), _mm_unpacklo_epi8(m, zero));
  const __m128i hi = Lanes16Sse2(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(C, zero), _mm_unpackhi_epi8(m, zero));
  __m128i r = _mm_packus_epi16(lo, hi);
  const __m128i keep = _mm_cmpeq_epi8(m, zero);                   // coverage 0: the pixel
  const __m128i full = _mm_cmpeq_epi8(m, _mm_set1_epi8(-1));      // coverage 255: the colour
  r = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, r));
  r = _mm_or_si128(_mm_and_si128(full, C), _mm_andnot_si128(full, r));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(Dst), r);
}

void BlendRowScalar(unsigned int* Dst, const unsigned char* Cov, int N, unsigned int Colour)
{
  for (int i = 0; i < N; ++i)
    Dst[i] = vxm_EngFontStdBlendPixel(Dst[i], Colour, Cov[i]);
}

void BlendRowSse2(unsigned int* Dst, const unsigned char* Cov, int N, unsigned int Colour)
{
  const __m128i c = _mm_set1_epi32(static_cast<int>(Colour));
  int i = 0;
  for (; i + 4 <= N; i += 4)
    Blend4(Dst + i, Cov + i, c);
  BlendRowScalar(Dst + i, Cov + i, N - i, Colour);
}

// Lanes16Sse2 on sixteen lanes.
__attribute__((target("avx2"))) inline __m256i Lanes16Avx2(__m256i D16, __m256i C16, __m256i M16)
{
  const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(M16, _mm256_set1_epi16(257)), _mm256_set1_epi16(128));
  const __m256i x = _mm256_sub_epi16(C16, D16);
  const __m256i hi = _mm256_add_epi16(_mm256_mulhi_epi16(x, t), _mm256_and_si256(x, _mm256_srai_epi16(t, 15)));
  return _mm256_add_epi16(D16, hi);
}

__attribute__((target("avx2"))) void BlendRowAvx2(unsigned int* Dst, const unsigned char* Cov, int N,
                                                  unsigned int Colour)
{
  const __m256i c = _mm256_set1_epi32(static_cast<int>(Colour));
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi8(-1);
  const __m256i c16 = _mm256_unpacklo_epi8(c, zero); // the same in both halves: every pixel is Colour
  // Coverage byte k of the eight goes to all four bytes of pixel k (k = 0..3 in the low half, 4..7 high).
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
                                          4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  int i = 0;
  for (; i + 8 <= N; i += 8) {
    long long cov8;
    std::memcpy(&cov8, Cov + i, 8);
    if (cov8 == 0)
      continue; // nothing covered: the pixels stay
    const __m256i m = _mm256_shuffle_epi8(_mm256_set1_epi64x(cov8), spread);
    unsigned int* p = Dst + i;
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i lo = Lanes16Avx2(_mm256_unpacklo_epi8(d, zero), c16, _mm256_unpacklo_epi8(m, zero));
    const __m256i hi = Lanes16Avx2(_mm256_unpackhi_epi8(d, zero), c16, _mm256_unpackhi_epi8(m, zero));
    __m256i r = _mm256_packus_epi16(lo, hi);
    r = _mm256_blendv_epi8(r, d, _mm256_cmpeq_epi8(m, zero)); // coverage 0: the pixel
    r = _mm256_blendv_epi8(r, c, _mm256_cmpeq_epi8(m, ones)); // coverage 255: the colour
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), r);
  }
  if (i + 4 <= N) {
    Blend4(Dst + i, Cov + i, _mm256_castsi256_si128(c));
    i += 4;
  }
  BlendRowScalar(Dst + i, Cov + i, N - i, Colour);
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

void vxm_EngFontStdBlendRow(vxm_EngFontStdBlendPath Path, unsigned int* Dst, const unsigned char* Cov, int N,
                            unsigned int Colour)
{
  switch (Path) {
  case vxm_EngFontStdBlendPath::Avx2:
    BlendRowAvx2(Dst, Cov, N, Colour);
    break;
  case vxm_EngFontStdBlendPath::Sse2:
    BlendRowSse2(Dst, Cov, N, Colour);
    break;
  default:
    BlendRowScalar(Dst, Cov, N, Colour);
    break;
  }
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
  for (int row = rowBegin; row < rowEnd; ++row) {
    const unsigned char* src = Cov + static_cast<long long>(row - y0) * W + (colBegin - x0);
    unsigned int* dst = Pixels + static_cast<long long>(row) * BmpW + colBegin;
    vxm_EngFontStdBlendRow(Path, dst, src, colEnd - colBegin, Colour);
  }
}

void vxm_EngFontStdBlendCoverage(unsigned int* Pixels, int BmpW, int BmpH, const unsigned char* Cov, int W, int H,
                                 int X, int Y, unsigned int Colour)
{
  vxm_EngFontStdBlendCoveragePath(vxm_EngFontStdBlendBestPath(), Pixels, BmpW, BmpH, Cov, W, H, X, Y, Colour);
}
