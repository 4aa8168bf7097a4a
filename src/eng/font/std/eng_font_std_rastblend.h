// Blending an 8-bit coverage bitmap in one colour into 32-bit pixels, with clipping on all four sides:
// the clipped blend, its row kernels (scalar, SSE2, AVX2) and the blend of one pixel.
#pragma once

// Per byte lane of a pixel (all four, the top one included): coverage 0 keeps the pixel, 255 writes
// Colour, any other m gives d + ((c - d) * (m * 257 + 128) >> 16) with an arithmetic shift. Every path
// below gives exactly these values; they differ only in how many pixels one step handles. A vector step
// always covers whole vectors: where a row is not a multiple of them, its last step overlaps pixels
// already done, or reaches past the glyph into pixels of the same bitmap row, with coverage 0 for those,
// so that they are read and stored back unchanged. Nothing outside the bitmap's row is touched.
enum class vxm_EngFontStdBlendPath {
  Scalar, // one pixel per step (vxm_EngFontStdBlendPixel)
  Sse2,   // four pixels per step; every x86-64 processor has SSE2
  Avx2,   // eight pixels per step; only where the processor has AVX2 (vxm_EngFontStdBlendBestPath)
};

// The fastest path of this processor: Avx2 when it has AVX2, else Sse2. Decided at the first call.
vxm_EngFontStdBlendPath vxm_EngFontStdBlendBestPath();

// Blends the W x H coverage bytes Cov (top row first, rows W bytes apart) with their top-left pixel at
// (X, Y) into the BmpW x BmpH pixels Pixels (row 0 at the top, rows BmpW words apart), in Colour, with
// the best path. Null arrays, empty sizes and a glyph wholly outside the bitmap touch nothing.
void vxm_EngFontStdBlendCoverage(unsigned int* Pixels, int BmpW, int BmpH, const unsigned char* Cov, int W, int H,
                                 int X, int Y, unsigned int Colour);
// The same with the given path (Avx2 only on a processor that has it).
void vxm_EngFontStdBlendCoveragePath(vxm_EngFontStdBlendPath Path, unsigned int* Pixels, int BmpW, int BmpH,
                                     const unsigned char* Cov, int W, int H, int X, int Y, unsigned int Colour);
// One row of RowW pixels at Row: pixel Row[Begin + i] under coverage Cov[i] for i in [0, End - Begin),
// with the given path (0 <= Begin <= End <= RowW; nothing happens for Begin >= End).
void vxm_EngFontStdBlendRow(vxm_EngFontStdBlendPath Path, unsigned int* Row, int RowW, int Begin, int End,
                            const unsigned char* Cov, unsigned int Colour);

// One pixel of the blend: pixel D under coverage M (0..255) in colour C.
inline unsigned int vxm_EngFontStdBlendPixel(unsigned int D, unsigned int C, int M)
{
  if (M == 0)
    return D;
  if (M == 255)
    return C;
  const int t = M * 257 + 128;
  unsigned int out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = static_cast<int>((D >> shift) & 0xFF);
    const int c = static_cast<int>((C >> shift) & 0xFF);
    // (c - d) * t fits a signed 32-bit int (|c - d| <= 255, t <= 65408); >> rounds towards minus infinity.
    out |= static_cast<unsigned int>(d + (((c - d) * t) >> 16)) << shift;
  }
  return out;
}
