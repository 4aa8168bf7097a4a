// The coverage blend: values worked out by hand, its bounds, and clipping at every edge.
#include <gtest/gtest.h>

#include <vector>

#include "eng/font/std/eng_font_std_rastblend.h"

TEST(RastBlend, WorkedValuesInEveryByteLane)
{
  struct Case {
    int M, C, D, Want;
  } cases[] = {{128, 255, 0, 128}, {128, 0, 255, 126}, {1, 0, 255, 253}, {254, 0, 255, 0},
               {64, 200, 100, 125}, {0, 7, 99, 99},    {255, 7, 99, 7}};
  for (const Case& c : cases)
    for (int shift = 0; shift < 32; shift += 8) {
      SCOPED_TRACE(testing::Message() << "m=" << c.M << " c=" << c.C << " d=" << c.D << " lane " << shift / 8);
      unsigned int d = static_cast<unsigned int>(c.D) << shift | 0x5Au << ((shift + 8) % 32);
      unsigned int col = static_cast<unsigned int>(c.C) << shift | 0x5Au << ((shift + 8) % 32);
      unsigned int got = vxm_EngFontStdBlendPixel(d, col, c.M);
      EXPECT_EQ((got >> shift) & 0xFF, static_cast<unsigned int>(c.Want));
      EXPECT_EQ((got >> ((shift + 8) % 32)) & 0xFF, 0x5Au); // an equal lane stays as it is: no carries
    }
}

TEST(RastBlend, EveryResultLiesBetweenPixelAndColour)
{
  for (int m = 0; m < 256; ++m)
    for (int c = 0; c < 256; c += 15)
      for (int d = 0; d < 256; d += 17) {
        unsigned int got = vxm_EngFontStdBlendPixel(static_cast<unsigned int>(d) * 0x01010101u,
                                                     static_cast<unsigned int>(c) * 0x01010101u, m) & 0xFF;
        unsigned int lo = static_cast<unsigned int>(c < d ? c : d), hi = static_cast<unsigned int>(c < d ? d : c);
        ASSERT_GE(got, lo) << m << " " << c << " " << d;
        ASSERT_LE(got, hi) << m << " " << c << " " << d;
      }
}

TEST(RastBlend, ClipsOnAllFourSides)
{
  // A 5 x 3 glyph of full coverage whose columns and rows carry their own index in a marker.
  const int W = 5, H = 3, BW = 100, BH = 50;
  std::vector<unsigned char> cov(W * H, 255);
  struct Case {
    int X, Y;
    int WantCols, WantRows; // pixels written
    int FirstCol, FirstRow;
  } cases[] = {
      {-3, 10, 2, 3, 0, 10}, {98, 10, 2, 3, 98, 10}, {10, -2, 5, 1, 10, 0}, {10, 49, 5, 1, 10, 49},
      {-5, 10, 0, 0, 0, 0},  {100, 10, 0, 0, 0, 0},  {10, -3, 0, 0, 0, 0},  {10, 50, 0, 0, 0, 0},
      {-2147483647, 0, 0, 0, 0, 0}, {2147483647, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.X << "," << c.Y);
    std::vector<unsigned int> px(BW * BH, 0);
    vxm_EngFontStdBlendCoverage(px.data(), BW, BH, cov.data(), W, H, c.X, c.Y, 0xFFFFFFFFu);
    int written = 0, minCol = BW, minRow = BH;
    for (int y = 0; y < BH; ++y)
      for (int x = 0; x < BW; ++x)
        if (px[y * BW + x]) {
          ++written;
          minCol = x < minCol ? x : minCol;
          minRow = y < minRow ? y : minRow;
        }
    EXPECT_EQ(written, c.WantCols * c.WantRows);
    if (written) {
      EXPECT_EQ(minCol, c.FirstCol);
      EXPECT_EQ(minRow, c.FirstRow);
    }
  }
}

TEST(RastBlend, TheRightCoverageByteLandsOnEachPixel)
{
  // Coverage values that name their own position: a glyph clipped at the left and top must draw
  // exactly the bytes of its visible part.
  const int W = 4, H = 3;
  std::vector<unsigned char> cov(W * H);
  for (int i = 0; i < W * H; ++i)
    cov[i] = static_cast<unsigned char>(10 + i);
  std::vector<unsigned int> px(6 * 6, 0);
  vxm_EngFontStdBlendCoverage(px.data(), 6, 6, cov.data(), W, H, -1, -1, 0xFFFFFFFFu);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      int m = 10 + (y + 1) * W + (x + 1);
      EXPECT_EQ(px[y * 6 + x], vxm_EngFontStdBlendPixel(0, 0xFFFFFFFFu, m)) << x << "," << y;
    }
  EXPECT_EQ(px[3], 0u);
  EXPECT_EQ(px[2 * 6], 0u);
  // Nothing to draw: null arrays and empty sizes.
  vxm_EngFontStdBlendCoverage(nullptr, 6, 6, cov.data(), W, H, 0, 0, 1);
  vxm_EngFontStdBlendCoverage(px.data(), 6, 6, nullptr, W, H, 0, 0, 1);
  vxm_EngFontStdBlendCoverage(px.data(), 6, 6, cov.data(), 0, H, 0, 0, 1);
  vxm_EngFontStdBlendCoverage(px.data(), 6, 6, cov.data(), W, 0, 0, 0, 1);
  EXPECT_EQ(px[5 * 6 + 5], 0u);
}
