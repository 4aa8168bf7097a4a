// Test support: what every vector glyph must satisfy, checked on the glyph's own arrays.
#pragma once
#include <gtest/gtest.h>

#include "eng/font/std/eng_font_std_vecglyph.h"

// The signed area enclosed by the glyph's edges (positive for counter-clockwise outer loops), in double.
double vxm_TestOutlineArea(const vxm_CEngFontStdVecGlyph& G);
// The summed signed areas of the glyph's triangles, in double.
double vxm_TestInteriorArea(const vxm_CEngFontStdVecGlyph& G);
// The outline is sound: counts even / multiples of three, every index names a vertex, coordinates run from 0 and
// never decrease, every normal with a direction is a unit vector pointing out of the filled area (to the right of
// its edge's direction of travel), and no position is NaN or infinite. Without CheckNormals the normals are not
// looked at (a damaged font's curves may turn so sharply within one step that its chord leaves the normal behind).
testing::AssertionResult vxm_TestVecOutlineIsSound(const vxm_CEngFontStdVecGlyph& G, bool CheckNormals = true);
// The interior tiles the outline: every triangle counter-clockwise (or flat) and their areas add up to the
// outline's signed area within a relative 1e-4 (of the absolute outline area; absolutely 1e-6 for empty ones).
testing::AssertionResult vxm_TestVecInteriorTiles(const vxm_CEngFontStdVecGlyph& G);
