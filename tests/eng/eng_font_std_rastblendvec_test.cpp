// The vector paths of the coverage blend against the scalar path, bit for bit: every coverage, pixel
// and colour byte, and random glyphs clipped at every edge with widths of every remainder.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "eng/font/std/eng_font_std_rastblend.h"

namespace {
// The vector paths this processor runs.
std::vector<vxm_EngFontStdBlendPath> VectorPaths()
{
  std::vector<vxm_EngFontStdBlendPath> paths = {vxm_EngFontStdBlendPath::Sse2};
  if (vxm_EngFontStdBlendBestPath() == vxm_EngFontStdBlendPath::Avx2)
    paths.push_back(vxm_EngFontStdBlendPath::Avx2);
  return paths;
}

const char* NameOf(vxm_EngFontStdBlendPath P) { return P == vxm_EngFontStdBlendPath::Avx2 ? "AVX2" : "SSE2"; }

// Four different byte values of one parameter k, one per lane, so that a lane mix-up shows.
unsigned int Lanes(int K)
{
  return static_cast<unsigned int>(K) | static_cast<unsigned int>(255 - K) << 8 |
         static_cast<unsigned int>(K ^ 0x5A) << 16 | static_cast<unsigned int>((K * 7) & 255) << 24;
}
} // namespace

TEST(RastBlendVector, TheBestPathIsAVectorPath)
{
  // SSE2 is part of x86-64; AVX2 is taken exactly when the processor has it.
  __builtin_cpu_init();
  EXPECT_EQ(vxm_EngFontStdBlendBestPath(), __builtin_cpu_supports("avx2") ? vxm_EngFontStdBlendPath::Avx2
                                                                           : vxm_EngFontStdBlendPath::Sse2);
  if (vxm_EngFontStdBlendBestPath() != vxm_EngFontStdBlendPath::Avx2)
    std::printf("note: this processor has no AVX2; only the SSE2 path is compared\n");
}

TEST(RastBlendVector, EveryCoverageOverEveryPixelAndColourByte)
{
  // One row of 256 pixels, pixel k holding the bytes Lanes(k), blended under one coverage m in one
  // colour Lanes(c): all 256 x 256 x 256 combinations of (m, c, d) in every lane.
  std::vector<unsigned int> base(256), want(256), got(256);
  for (int k = 0; k < 256; ++k)
    base[k] = Lanes(k);
  std::vector<unsigned char> cov(256);
  for (vxm_EngFontStdBlendPath path : VectorPaths()) {
    SCOPED_TRACE(NameOf(path));
    int mismatches = 0;
    for (int m = 0; m < 256 && mismatches == 0; ++m) {
      cov.assign(256, static_cast<unsigned char>(m));
      for (int c = 0; c < 256; ++c) {
        want = base;
        got = base;
        vxm_EngFontStdBlendRow(vxm_EngFontStdBlendPath::Scalar, want.data(), 256, 0, 256, cov.data(), Lanes(c));
        vxm_EngFontStdBlendRow(path, got.data(), 256, 0, 256, cov.data(), Lanes(c));
        if (got != want) {
          ++mismatches;
          for (int k = 0; k < 256; ++k)
            if (got[k] != want[k]) {
              ADD_FAILURE() << "m=" << m << " c=" << c << " d=" << k << ": " << std::hex << got[k] << " != " << want[k];
              break;
            }
        }
      }
    }
  }
}

TEST(RastBlendVector, RowsOfEveryLengthAndPlaceTouchOnlyTheirPixels)
{
  // Every span [Begin, End) of bitmap rows 1 to 20 pixels wide: every remainder of 4 and 8, spans too
  // short for one vector at either end of the row, and rows narrower than a vector. Each row is its own
  // allocation, so that a step past either end is caught by the sanitizer build; the pixels outside the
  // span must keep their values.
  std::mt19937 rng(7);
  for (vxm_EngFontStdBlendPath path : VectorPaths())
    for (int rowW = 1; rowW <= 20; ++rowW)
      for (int begin = 0; begin <= rowW; ++begin)
        for (int end = begin; end <= rowW; ++end) {
          SCOPED_TRACE(testing::Message() << NameOf(path) << " row " << rowW << " [" << begin << ", " << end << ")");
          std::vector<unsigned char> cov(static_cast<std::size_t>(end - begin));
          for (auto& m : cov)
            m = static_cast<unsigned char>(rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256);
          std::vector<unsigned int> want(static_cast<std::size_t>(rowW));
          for (auto& w : want)
            w = static_cast<unsigned int>(rng());
          std::vector<unsigned int> got = want, before = want;
          const unsigned int colour = 0x80402010u;
          vxm_EngFontStdBlendRow(vxm_EngFontStdBlendPath::Scalar, want.data(), rowW, begin, end, cov.data(), colour);
          vxm_EngFontStdBlendRow(path, got.data(), rowW, begin, end, cov.data(), colour);
          ASSERT_EQ(got, want);
          for (int i = 0; i < rowW; ++i) {
            if (i < begin || i >= end) {
              ASSERT_EQ(got[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]) << i;
            }
          }
        }
}

TEST(RastBlendVector, RandomGlyphsClippedAtEveryEdge)
{
  // Random bitmaps, glyphs and places, from wholly inside to wholly outside on each side; coverage with
  // long runs of 0 and 255 (as real glyphs have) besides random bytes.
  std::mt19937 rng(20240517);
  auto upTo = [&rng](int N) { return static_cast<int>(rng() % static_cast<unsigned int>(N + 1)); };
  const std::vector<vxm_EngFontStdBlendPath> paths = VectorPaths();
  int drawn = 0, clipped = 0;
  for (int round = 0; round < 20000; ++round) {
    const int bw = 1 + upTo(47), bh = 1 + upTo(23), w = 1 + upTo(37), h = 1 + upTo(11);
    const int x = upTo(bw + w + 2) - w - 1, y = upTo(bh + h + 2) - h - 1;
    std::vector<unsigned char> cov(static_cast<std::size_t>(w) * h);
    const int style = upTo(2);
    for (auto& m : cov)
      m = static_cast<unsigned char>(style == 0 ? rng() % 256 : (rng() % 4 == 0 ? rng() % 256 : (rng() % 2) * 255));
    std::vector<unsigned int> base(static_cast<std::size_t>(bw) * bh);
    for (auto& p : base)
      p = static_cast<unsigned int>(rng());
    const unsigned int colour = static_cast<unsigned int>(rng());
    std::vector<unsigned int> want = base;
    vxm_EngFontStdBlendCoveragePath(vxm_EngFontStdBlendPath::Scalar, want.data(), bw, bh, cov.data(), w, h, x, y,
                                    colour);
    drawn += want != base;
    clipped += x < 0 || y < 0 || x + w > bw || y + h > bh;
    for (vxm_EngFontStdBlendPath path : paths) {
      std::vector<unsigned int> got = base;
      vxm_EngFontStdBlendCoveragePath(path, got.data(), bw, bh, cov.data(), w, h, x, y, colour);
      ASSERT_EQ(got, want) << NameOf(path) << " bitmap " << bw << "x" << bh << ", glyph " << w << "x" << h << " at "
                           << x << "," << y;
    }
  }
  // The cases are meant to mix: most draw something, many are clipped.
  EXPECT_GT(drawn, 10000);
  EXPECT_GT(clipped, 5000);
}
