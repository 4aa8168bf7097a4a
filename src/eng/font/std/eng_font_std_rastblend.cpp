#include "eng/font/std/eng_font_std_rastblend.h"

void vxm_EngFontStdBlendCoverage(unsigned int* Pixels, int BmpW, int BmpH, const unsigned char* Cov, int W, int H,
                                 int X, int Y, unsigned int Colour)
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
    for (int col = colBegin; col < colEnd; ++col, ++src, ++dst)
      *dst = vxm_EngFontStdBlendPixel(*dst, Colour, *src);
  }
}
