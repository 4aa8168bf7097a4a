#include "vexmora_util/util_bitmap.h"

#include <immintrin.h>

#include <climits>
#include <cstddef>

namespace {
// Four 32-byte stores per step while they fit, then single vectors, then single pixels.
__attribute__((target("avx2"))) void FillAvx2(unsigned int* P, std::size_t N, unsigned int Colour)
{
  const __m256i c = _mm256_set1_epi32(static_cast<int>(Colour));
  std::size_t i = 0;
  for (; i + 32 <= N; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i + 8), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i + 16), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i + 24), c);
  }
  for (; i + 8 <= N; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + i), c);
  for (; i < N; ++i)
    P[i] = Colour;
}

// SSE2 is part of every x86-64 processor.
void FillSse2(unsigned int* P, std::size_t N, unsigned int Colour)
{
  const __m128i c = _mm_set1_epi32(static_cast<int>(Colour));
  std::size_t i = 0;
  for (; i + 16 <= N; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i + 4), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i + 8), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i + 12), c);
  }
  for (; i + 4 <= N; i += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + i), c);
  for (; i < N; ++i)
    P[i] = Colour;
}

bool HasAvx2()
{
  // The feature bits are filled in on first use here: the library runs no start-up code of its own.
  static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return has;
}
} // namespace

vxm_CUtilBitmap::vxm_CUtilBitmap(int W, int H, int) : Width(0), Height(0)
{
  // The pixel count is checked in 64 bits: a product that overflowed an int would leave a size larger
  // than the pixel array, and every writer that trusts Width and Height would run past its end.
  if (W < 1 || H < 1 || static_cast<long long>(W) * H > static_cast<long long>(INT_MAX))
    return;
  Pixels.Alloc(W * H);
  if (!Pixels)
    return;
  Width = W;
  Height = H;
  Clear(0);
}

vxm_CUtilBitmap::~vxm_CUtilBitmap() = default;

void vxm_CUtilBitmap::Clear(unsigned int Colour)
{
  unsigned int* p = Pixels;
  if (!p)
    return;
  const std::size_t n = static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height);
  if (HasAvx2())
    FillAvx2(p, n, Colour);
  else
    FillSse2(p, n, Colour);
}
