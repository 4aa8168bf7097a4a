// Float vectors, the 2x2 matrix and the float-to-int conversions: results to the bit, NaN and
// signed-zero rules, packed layout.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "util/base/util_intoffloat.h"
#include "util/base/util_mat.h"
#include "util/base/util_vec.h"

namespace {

// As an expected value this stands for NaN of any sign and payload, because SameBits accepts any
// pair of NaNs.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The bit pattern shows what == hides: -0 equals +0 numerically but is 0x80000000 here, and a NaN
// can be matched by its payload.
std::uint32_t Bits(float F) { return std::bit_cast<std::uint32_t>(F); }

// Bitwise equality, so that -0 differs from +0 and NaNs compare equal to NaNs.
::testing::AssertionResult SameBits(float Got, float Want)
{
  // This has to come before the bit comparison, since the sign and payload of a NaN produced by
  // arithmetic are not fixed. Tests that care about the payload compare Bits directly.
  if (std::isnan(Got) && std::isnan(Want))
    return ::testing::AssertionSuccess();
  if (Bits(Got) == Bits(Want))
    return ::testing::AssertionSuccess();
  // Hexadecimal output keeps neighbouring floats apart; the default six decimal digits could print
  // both sides alike.
  return ::testing::AssertionFailure() << "got " << std::hexfloat << Got << ", want " << Want;
}

void ExpectVec2(const vxm_CUtilVec2f& V, float X, float Y)
{
  EXPECT_TRUE(SameBits(V.x, X));
  EXPECT_TRUE(SameBits(V.y, Y));
}

void ExpectVec3(const vxm_CUtilVec3f& V, float X, float Y, float Z)
{
  EXPECT_TRUE(SameBits(V.x, X));
  EXPECT_TRUE(SameBits(V.y, Y));
  EXPECT_TRUE(SameBits(V.z, Z));
}

TEST(UtilVecLayout, ArraysArePackedFloats)
{
  static_assert(offsetof(vxm_CUtilVec2f, x) == 0 && offsetof(vxm_CUtilVec2f, y) == 4);
  static_assert(offsetof(vxm_CUtilVec3f, x) == 0 && offsetof(vxm_CUtilVec3f, y) == 4 &&
                offsetof(vxm_CUtilVec3f, z) == 8);
  static_assert(offsetof(vxm_CUtilMat2x2f, xx) == 0 && offsetof(vxm_CUtilMat2x2f, xy) == 4 &&
                offsetof(vxm_CUtilMat2x2f, yx) == 8 && offsetof(vxm_CUtilMat2x2f, yy) == 12);
  // Six floats fill exactly two 3-vectors or three 2-vectors. Checking the last element proves the
  // stride as well as the offsets: V3[1] starts at Raw[3], so it must read 4, 5, 6.
  const float Raw[6] = {1, 2, 3, 4, 5, 6};
  vxm_CUtilVec3f V3[2];
  std::memcpy(V3, Raw, sizeof Raw);
  ExpectVec3(V3[1], 4, 5, 6);
  vxm_CUtilVec2f V2[3];
  std::memcpy(V2, Raw, sizeof Raw);
  ExpectVec2(V2[2], 5, 6);
}

TEST(UtilVecCopy, KeepsNaNPayloadAndSignOfZero)
{
  // A quiet NaN with a recognisable payload. Copies must carry it over unchanged, so the checks
  // below use Bits, because SameBits would accept any other NaN.
  const float Payload = std::bit_cast<float>(0x7fc12345u);
  vxm_CUtilVec2f A(Payload, -0.0f);
  vxm_CUtilVec2f B(A);
  EXPECT_EQ(Bits(B.x), 0x7fc12345u);
  EXPECT_EQ(Bits(B.y), 0x80000000u);
  vxm_CUtilVec3f C(1, 2, 3);
  vxm_CUtilVec3f D(0);
  // Assignment must return the left operand itself, not a copy, hence the comparison of addresses.
  EXPECT_EQ(&(D = C), &D);
  D = vxm_CUtilVec3f(-0.0f, Payload, 7);
  EXPECT_EQ(Bits(D.x), 0x80000000u);
  EXPECT_EQ(Bits(D.y), 0x7fc12345u);
  vxm_CUtilMat2x2f M(1);
  vxm_CUtilMat2x2f N(0);
  EXPECT_EQ(&(N = M), &N);
  N.xy = Payload;
  vxm_CUtilMat2x2f O(N);
  EXPECT_EQ(Bits(O.xy), 0x7fc12345u);
}

TEST(UtilVec2f, Arithmetic)
{
  const vxm_CUtilVec2f A(1.5f, -2), B(0.25f, 4);
  ExpectVec2(vxm_CUtilVec2f(3), 3, 3);
  ExpectVec2(vxm_CUtilVec2f(0), 0, 0);
  ExpectVec2(A + B, 1.75f, 2);
  ExpectVec2(A - B, 1.25f, -6);
  ExpectVec2(A * 2, 3, -4);
  // The perpendicular of (x, y) is (-y, x), so (1.5, -2) gives (2, 1.5).
  ExpectVec2(A.GetPerp(), 2, 1.5f);
  // The dot product is 0.375 - 8 = -7.625 and the cross product 6 + 0.5 = 6.5. Both are exact in
  // float, so plain equality is enough.
  EXPECT_EQ(A.GetDot(B), 1.5f * 0.25f - 8);
  EXPECT_EQ(A.Cross(B), 1.5f * 4 + 2 * 0.25f);
  // The perpendicular turns counter-clockwise: (1, 0) x perp > 0.
  EXPECT_GT(vxm_CUtilVec2f(1, 0).Cross(vxm_CUtilVec2f(1, 0).GetPerp()), 0);
  EXPECT_EQ(vxm_CUtilVec2f(3, 4).GetLenSqr(), 25);
  EXPECT_EQ(vxm_CUtilVec2f(3, 4).GetLen(), 5);

  vxm_CUtilVec2f C = A;
  EXPECT_EQ(&(C += B), &C);
  ExpectVec2(C, 1.75f, 2);
  EXPECT_EQ(&(C -= B), &C);
  ExpectVec2(C, 1.5f, -2);
}

TEST(UtilVec2f, DivisionDividesEachComponent)
{
  // 10 * (1 / 3) would give 0x1.aaaaacp+1; the division gives the correctly rounded quotient.
  ExpectVec2(vxm_CUtilVec2f(10, -10) / 3, 0x1.aaaaaap+1f, -0x1.aaaaaap+1f);
  // A zero divisor is not caught: each component follows IEEE division and becomes an infinity
  // with its own sign.
  ExpectVec2(vxm_CUtilVec2f(1, -1) / 0.0f, kInf, -kInf);
}

TEST(UtilVec2f, LengthRoundsTheSumOfSquaresToFloat)
{
  // The exact root would round to 0x1.06ec06p+3; the float sum of squares gives the next float up.
  EXPECT_TRUE(SameBits(vxm_CUtilVec2f(0x1.22a1cep+2f, 0x1.b63abp+2f).GetLen(), 0x1.06ec08p+3f));
}

TEST(UtilVecNormalized, MultipliesByTheFloatReciprocal)
{
  // Dividing by the length would give 0x1.b70952p-1 for x; the reciprocal times x gives the value below.
  ExpectVec2(vxm_CUtilVec2f(15, 9).GetNormalized(), 0x1.b7095p-1f, 0x1.076bfep-1f);
  // Here both ways of computing agree: the length is 5, and multiplying by the rounded 0.2 still
  // lands on the floats nearest 0.6 and 0.8.
  ExpectVec2(vxm_CUtilVec2f(3, 4).GetNormalized(), 0.6f, 0.8f);
  // Dividing would give 0x1.d17a7p-1 for x.
  ExpectVec3(vxm_CUtilVec3f(18, 8, 2).GetNormalized(), 0x1.d17a72p-1f, 0x1.9dc22cp-2f, 0x1.9dc22cp-4f);
}

TEST(UtilVecNormalized, ZeroAndInfiniteGiveNaN)
{
  // The length is 0, its reciprocal is infinite, and 0 times infinity is NaN. Code that may hold a
  // zero vector has to test for it before normalizing.
  ExpectVec2(vxm_CUtilVec2f(0).GetNormalized(), kNaN, kNaN);
  ExpectVec3(vxm_CUtilVec3f(0).GetNormalized(), kNaN, kNaN, kNaN);
  // The factor is 0: the infinite component becomes NaN, the finite ones 0.
  ExpectVec2(vxm_CUtilVec2f(kInf, 3).GetNormalized(), kNaN, 0);
  ExpectVec3(vxm_CUtilVec3f(1, -kInf, 2).GetNormalized(), 0, kNaN, 0);
}

// Want is the exact return value -1, 0 or 1, not just its sign.
struct CompareCase {
  vxm_CUtilVec2f A, B;
  int Want;
};

TEST(UtilVec2f, CompareOrdersByXThenY)
{
  // A smaller or larger x decides at once; otherwise y does. A NaN is neither smaller nor larger,
  // so it acts like a tie: (NaN, 1) against (0, 2) falls through to 1 < 2 and gives -1. With NaNs
  // this is no valid sort order, since (1, NaN) ties with both (1, 2) and (1, 3), which differ
  // from each other.
  const CompareCase Cases[] = {
      {{1, 5}, {1, 7}, -1},
      {{1, 7}, {1, 5}, 1},
      {{0, 9}, {1, -9}, -1},
      {{2, -9}, {1, 9}, 1},
      {{1, 2}, {1, 2}, 0},
      {{0.0f, -0.0f}, {-0.0f, 0.0f}, 0},   // signed zeros are equal
      {{kNaN, 1}, {0, 2}, -1},             // x unordered: y decides
      {{kNaN, 3}, {0, 2}, 1},
      {{0, 3}, {kNaN, 2}, 1},
      {{1, kNaN}, {1, 2}, 0},              // y unordered: 0
      {{kNaN, kNaN}, {kNaN, kNaN}, 0},
      {{-kInf, 0}, {kInf, 0}, -1},
  };
  for (const CompareCase& C : Cases) {
    SCOPED_TRACE(::testing::Message() << "(" << C.A.x << ", " << C.A.y << ") vs (" << C.B.x << ", " << C.B.y << ")");
    EXPECT_EQ(C.A.Compare(C.B), C.Want);
    // Without NaNs the order is antisymmetric.
    if (!std::isnan(C.A.x) && !std::isnan(C.A.y) && !std::isnan(C.B.x) && !std::isnan(C.B.y)) {
      EXPECT_EQ(C.B.Compare(C.A), -C.Want);
    }
  }
}

TEST(UtilVec2f, EqualityIsExactPerComponent)
{
  EXPECT_TRUE(vxm_CUtilVec2f(0, -0.0f) == vxm_CUtilVec2f(0, 0));
  EXPECT_FALSE(vxm_CUtilVec2f(0, -0.0f) != vxm_CUtilVec2f(0, 0));
  // nextafter yields the adjacent float, so even the smallest tolerance in the comparison would
  // fail here.
  EXPECT_FALSE(vxm_CUtilVec2f(1, 2) == vxm_CUtilVec2f(1, std::nextafter(2.0f, 3.0f)));
  EXPECT_TRUE(vxm_CUtilVec2f(1, 2) != vxm_CUtilVec2f(1, std::nextafter(2.0f, 3.0f)));
  EXPECT_TRUE(vxm_CUtilVec2f(1, 2) != vxm_CUtilVec2f(std::nextafter(1.0f, 0.0f), 2));
  const vxm_CUtilVec2f N(1, kNaN);
  // Equality and Compare part ways on NaN: a vector holding one is unequal to itself, while
  // Compare reports 0 for the same pair.
  EXPECT_FALSE(N == N);
  EXPECT_TRUE(N != N);
  const vxm_CUtilVec2f M(kNaN, 1);
  EXPECT_FALSE(M == M);
  EXPECT_TRUE(M != M);
}

TEST(UtilVec3f, Arithmetic)
{
  const vxm_CUtilVec3f A(1, -2, 3), B(0.5f, 4, -1);
  ExpectVec3(vxm_CUtilVec3f(-0.0f), -0.0f, -0.0f, -0.0f);
  ExpectVec3(A + B, 1.5f, 2, 2);
  ExpectVec3(A - B, 0.5f, -6, 4);
  ExpectVec3(+A, 1, -2, 3);
  ExpectVec3(-A, -1, 2, -3);
  // Negation has to flip the sign bit; computing 0 - x would give +0 and fail the bitwise check.
  ExpectVec3(-vxm_CUtilVec3f(0), -0.0f, -0.0f, -0.0f);
  ExpectVec3(A * -2, -2, 4, -6);
  vxm_CUtilVec3f C = A;
  C += B;
  ExpectVec3(C, 1.5f, 2, 2);
  C -= B;
  ExpectVec3(C, 1, -2, 3);
}

TEST(UtilVec3f, CrossIsRightHanded)
{
  const vxm_CUtilVec3f X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  // The zeros are compared by bits too, so taking the product in the opposite order and negating
  // it would fail with -0.
  ExpectVec3(X.GetCross(Y), 0, 0, 1);
  ExpectVec3(Y.GetCross(Z), 1, 0, 0);
  ExpectVec3(Z.GetCross(X), 0, 1, 0);
  const vxm_CUtilVec3f A(1, -2, 3), B(0.5f, 4, -1);
  const vxm_CUtilVec3f P = A.GetCross(B);
  // The components work out to (-10, 2.5, 5), all exact, which is why the two dot products below
  // can be compared with 0 without a tolerance.
  ExpectVec3(P, -2 * -1 - 3 * 4, 3 * 0.5f - 1 * -1, 1 * 4 - -2 * 0.5f);
  // Perpendicular to both factors.
  EXPECT_EQ(P.x * A.x + P.y * A.y + P.z * A.z, 0);
  EXPECT_EQ(P.x * B.x + P.y * B.y + P.z * B.z, 0);
}

TEST(UtilVec3f, MinMaxKeepOwnComponentOnEqualityAndNaN)
{
  vxm_CUtilVec3f A(1, 2, 3);
  // A component is replaced only if the other one is strictly smaller: 0 replaces 1, while NaN and
  // the equal 3 leave 2 and 3 in place.
  A.AssignMin(vxm_CUtilVec3f(0, kNaN, 3));
  ExpectVec3(A, 0, 2, 3);
  vxm_CUtilVec3f B(kNaN, 1, 1);
  // The same rule keeps a NaN already held, as no comparison with it succeeds. std::fmax would
  // return the 5 instead, so it is no substitute.
  B.AssignMax(vxm_CUtilVec3f(5, 5, 0));
  ExpectVec3(B, kNaN, 5, 1);
  // Equal values keep their own sign of zero.
  vxm_CUtilVec3f Z(0.0f, -0.0f, 0.0f);
  Z.AssignMin(vxm_CUtilVec3f(-0.0f, 0.0f, -0.0f));
  ExpectVec3(Z, 0.0f, -0.0f, 0.0f);
  Z.AssignMax(vxm_CUtilVec3f(-0.0f, 0.0f, -0.0f));
  ExpectVec3(Z, 0.0f, -0.0f, 0.0f);
  vxm_CUtilVec3f C(-1, 4, kNaN);
  C.AssignMin(vxm_CUtilVec3f(-2, 5, 0));
  ExpectVec3(C, -2, 4, kNaN);
  C.AssignMax(vxm_CUtilVec3f(kNaN, 6, 1));
  ExpectVec3(C, -2, 6, kNaN);
}

TEST(UtilVec3f, ComparisonsAndFiniteness)
{
  const vxm_CUtilVec3f A(1, 2, 3);
  EXPECT_FALSE(A != vxm_CUtilVec3f(1, 2, 3));
  EXPECT_FALSE(vxm_CUtilVec3f(0.0f, -0.0f, 0.0f) != vxm_CUtilVec3f(-0.0f, 0.0f, -0.0f));
  EXPECT_TRUE(A != vxm_CUtilVec3f(1, 2, 4));
  EXPECT_TRUE(A != vxm_CUtilVec3f(0, 2, 3));
  const vxm_CUtilVec3f N(1, 2, kNaN);
  EXPECT_TRUE(N != N);

  EXPECT_FALSE(A.IsAnyGreater(A));
  // One strictly greater component is enough, here 3 > 2.5, although x and y are smaller.
  EXPECT_TRUE(A.IsAnyGreater(vxm_CUtilVec3f(2, 3, 2.5f)));
  EXPECT_FALSE(A.IsAnyGreater(vxm_CUtilVec3f(2, 3, 4)));
  EXPECT_FALSE(vxm_CUtilVec3f(kNaN, kNaN, kNaN).IsAnyGreater(vxm_CUtilVec3f(0)));
  // Each pair contains a NaN on one side, so no comparison succeeds. A false result therefore does
  // not prove that all components lie within the limit.
  EXPECT_FALSE(vxm_CUtilVec3f(5, kNaN, 0).IsAnyGreater(vxm_CUtilVec3f(kNaN, 0, kNaN)));

  EXPECT_TRUE(A.IsFinite());
  // The extremes of the finite range: the largest float, the smallest subnormal and a negative
  // zero all count as finite.
  EXPECT_TRUE(vxm_CUtilVec3f(std::numeric_limits<float>::max(), -std::numeric_limits<float>::denorm_min(), -0.0f)
                  .IsFinite());
  EXPECT_FALSE(vxm_CUtilVec3f(1, kInf, 0).IsFinite());
  EXPECT_FALSE(vxm_CUtilVec3f(kNaN, 0, 0).IsFinite());
  EXPECT_FALSE(vxm_CUtilVec3f(0, 0, -kInf).IsFinite());
  EXPECT_FALSE(vxm_CUtilVec3f(0, 0, std::bit_cast<float>(0xff800001u)).IsFinite()); // negative NaN
}

TEST(UtilMat2x2f, DiagonalAndInequality)
{
  const vxm_CUtilMat2x2f I(1);
  EXPECT_EQ(I.xx, 1);
  EXPECT_EQ(I.xy, 0);
  EXPECT_EQ(I.yx, 0);
  EXPECT_EQ(I.yy, 1);
  EXPECT_FALSE(vxm_CUtilMat2x2f(1) != vxm_CUtilMat2x2f(1));
  EXPECT_FALSE(vxm_CUtilMat2x2f(0.0f) != vxm_CUtilMat2x2f(-0.0f));
  // Changing one element at a time exposes a comparison that skips any of the four. The value 0.5
  // differs from both the 1 on the diagonal and the 0 beside it.
  for (int Idx = 0; Idx < 4; ++Idx) {
    vxm_CUtilMat2x2f M(1);
    float* Elems[4] = {&M.xx, &M.xy, &M.yx, &M.yy};
    *Elems[Idx] = 0.5f;
    EXPECT_TRUE(M != I) << Idx;
    EXPECT_TRUE(I != M) << Idx;
    *Elems[Idx] = kNaN;
    EXPECT_TRUE(M != M) << Idx;
  }
}

struct IntCase {
  float X;
  int Want;
};

TEST(UtilIntOfFloat, NearestRoundsTiesToEven)
{
  // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. NaN, infinities and values
  // outside the int range all give INT32_MIN, which is also the proper result for -2^31, so the
  // result alone cannot tell failure from that value.
  const IntCase Cases[] = {
      {2.5f, 2},        {3.5f, 4},          {-2.5f, -2},       {-0.5f, 0},         {0.5f, 0},
      {1.5f, 2},        {-1.5f, -2},        {2.4999998f, 2},   {-0.0f, 0},         {7.0f, 7},
      {3.0e9f, INT32_MIN}, {-3.0e9f, INT32_MIN}, {kNaN, INT32_MIN}, {kInf, INT32_MIN}, {-kInf, INT32_MIN},
      {2147483520.0f, 2147483520},          // the largest float below 2^31
      {2147483648.0f, INT32_MIN},           // 2^31 does not fit
      {-2147483648.0f, INT32_MIN},          // -2^31 fits and is itself
  };
  for (const IntCase& C : Cases)
    EXPECT_EQ(vxm_UtilIntOfFloatNearest(C.X), C.Want) << std::hexfloat << C.X;
}

TEST(UtilIntOfFloat, RoundGoesHalfUpAfterTheFloatSum)
{
  // The result is the floor of the float sum x + 0.5, so ties go up, also below zero: -2.5 becomes
  // -2.0 and gives -2, while -2.6 becomes about -2.1 and gives -3. Where the sum itself is
  // rounded, the result follows the rounded sum.
  const IntCase Cases[] = {
      {2.5f, 3},
      {-2.5f, -2},
      {-0.5f, 0},
      {0.5f, 1},
      {-1.5f, -1},
      {2.4f, 2},
      {-2.6f, -3},
      {0.49999997f, 1},               // the float below 0.5: the sum rounds to 1.0 before the floor
      {8388609.0f, 8388610},          // 2^23 + 1: the sum 2^23 + 1.5 rounds to the even 2^23 + 2
      {8388610.0f, 8388610},          // 2^23 + 2.5 rounds to 2^23 + 2
      {-8388609.0f, -8388608},
      {kNaN, INT32_MIN},
      {3.0e9f, INT32_MIN},
      {kInf, INT32_MIN},
      {-kInf, INT32_MIN},
  };
  for (const IntCase& C : Cases)
    EXPECT_EQ(vxm_UtilIntOfFloatRound(C.X), C.Want) << std::hexfloat << C.X;
}

TEST(UtilIntOfFloat, RoundAgreesWithFloorOfHalfUpWhereTheSumIsExact)
{
  // For quarter steps the float sum x + 0.5 is exact, so the result is the mathematical floor(x + 0.5).
  for (int Q = -400; Q <= 400; ++Q) {
    const float X = Q * 0.25f;
    // The floor is taken before the cast because a cast truncates toward zero: for -2.25 the sum
    // is -1.75, whose floor is -2, but the cast alone would give -1.
    EXPECT_EQ(vxm_UtilIntOfFloatRound(X), static_cast<int>(std::floor(X + 0.5))) << X;
  }
}

} // namespace
