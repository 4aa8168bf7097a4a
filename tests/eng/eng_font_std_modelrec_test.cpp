// The layer and element records: references to the element's font, copies and assignments of both records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "eng/font/std/eng_font_std_modelrec.h"
#include "support/model_support.h"
#include "util/cont/util_array.h"

namespace {
// Sets each field to a known value for the copy checks. The -0.0f in Forw and the NaN in Extrude
// are there because a float comparison can't vouch for them: -0 equals +0, and NaN differs even
// from itself. Font may be null; otherwise the returned element holds a reference to it.
vxm_CEngFontStdModelElem FullElem(vxm_CEngFont* Font)
{
  vxm_CEngFontStdModelElem e;
  e.Font = Font;
  e.Base = vxm_CUtilVec3f(1.0f, 2.0f, 3.0f);
  e.Forw = vxm_CUtilVec3f(1.0f, 0.0f, -0.0f);
  e.Up = vxm_CUtilVec3f(0.0f, 1.0f, 0.0f);
  e.Extrude = vxm_CUtilVec3f(0.0f, 0.0f, std::nanf(""));
  e.BevelWidth = 0.05f;
  e.BevelDepth = 0.25f;
  e.TexScale = 2.0f;
  e.SideTexScale = -1.0f;
  e.AlignDeltaX = 0.5f;
  e.AlignDeltaY = 1.0f;
  e.Text = "Hi";
  return e;
}

// Numbers are compared as bytes and texts by content, while the fonts must be the very same
// object, not merely equal ones.
void ExpectSameFields(const vxm_CEngFontStdModelElem& a, const vxm_CEngFontStdModelElem& b)
{
  const vxm_CUtilVec3f* va[] = {&a.Base, &a.Forw, &a.Up, &a.Extrude};
  const vxm_CUtilVec3f* vb[] = {&b.Base, &b.Forw, &b.Up, &b.Extrude};
  for (int i = 0; i < 4; ++i) // bit for bit: -0 and NaN survive
    EXPECT_EQ(std::memcmp(va[i], vb[i], sizeof(vxm_CUtilVec3f)), 0) << i;
  // Gathering the floats in plain arrays lets one memcmp cover all six without touching any
  // padding in the record. A new float field must be added to both lists, at the same place.
  const float fa[] = {a.BevelWidth, a.BevelDepth, a.TexScale, a.SideTexScale, a.AlignDeltaX, a.AlignDeltaY};
  const float fb[] = {b.BevelWidth, b.BevelDepth, b.TexScale, b.SideTexScale, b.AlignDeltaX, b.AlignDeltaY};
  EXPECT_EQ(std::memcmp(fa, fb, sizeof fa), 0);
  EXPECT_STREQ(a.Text.GetChars(), b.Text.GetChars());
  EXPECT_EQ(static_cast<vxm_CEngFont*>(a.Font), static_cast<vxm_CEngFont*>(b.Font));
}
} // namespace

// Code outside the module builds these records: their members' order and types are part of the interface.
TEST(ModelRec, MembersKeepTheirOrderAndTypes)
{
  typedef vxm_CEngFontStdModelElem E;
  static_assert(std::is_same_v<decltype(E::Font), vxm_CUtilPtr<vxm_CEngFont>>);
  static_assert(std::is_same_v<decltype(E::Base), vxm_CUtilVec3f> &&
                std::is_same_v<decltype(E::Extrude), vxm_CUtilVec3f>);
  static_assert(std::is_same_v<decltype(E::BevelWidth), float> && std::is_same_v<decltype(E::AlignDeltaY), float>);
  static_assert(std::is_same_v<decltype(E::Text), vxm_CUtilStr>);
  // Listed in the required order, so the loop fails as soon as two members swap places; the
  // printed index is that of the later one of the pair. Gaps between members are allowed.
  const std::size_t offsets[] = {offsetof(E, Font),        offsetof(E, Base),        offsetof(E, Forw),
                                 offsetof(E, Up),          offsetof(E, Extrude),     offsetof(E, BevelWidth),
                                 offsetof(E, BevelDepth),  offsetof(E, TexScale),    offsetof(E, SideTexScale),
                                 offsetof(E, AlignDeltaX), offsetof(E, AlignDeltaY), offsetof(E, Text)};
  for (std::size_t i = 1; i < sizeof offsets / sizeof offsets[0]; ++i)
    EXPECT_LT(offsets[i - 1], offsets[i]) << i;
  // Leaves no room for any member besides the five strings.
  static_assert(sizeof(vxm_CEngFontStdModelLayer) == 5 * sizeof(vxm_CUtilStr));
}

TEST(ModelRec, DefaultElementHasNoFontAndNoText)
{
  vxm_CEngFontStdModelElem e;
  EXPECT_EQ(static_cast<vxm_CEngFont*>(e.Font), nullptr);
  EXPECT_TRUE(e.Text.IsEmpty());
}

TEST(ModelRec, ElementCopiesHoldOneReferenceEachAndReleaseIt)
{
  bool gone = false;
  vxm_TestModelFont* font = new vxm_TestModelFont(&gone);
  {
    vxm_CEngFontStdModelElem a = FullElem(font);
    // The raw pointer counts for nothing, and the element built inside FullElem has given up its
    // share, so only a is counted.
    EXPECT_EQ(font->RefCnt(), 1);
    {
      vxm_CEngFontStdModelElem b(a);
      EXPECT_EQ(font->RefCnt(), 2);
      ExpectSameFields(a, b);
    }
    EXPECT_EQ(font->RefCnt(), 1);

    // Self-assignment keeps the font alive and every field as it was.
    vxm_CEngFontStdModelElem& self = a;
    // a holds the only reference here, so an assignment that released the old font before taking
    // the new one would destroy it.
    a = self;
    EXPECT_FALSE(gone);
    EXPECT_EQ(font->RefCnt(), 1);
    // The temporary holds a second reference until the end of this statement; the next line checks
    // that it was given back.
    ExpectSameFields(a, FullElem(font));
    EXPECT_EQ(font->RefCnt(), 1);

    // Assigning an element without a font releases the reference; the rest is taken over as well.
    vxm_CEngFontStdModelElem none;
    // Known numbers everywhere, so that the bitwise comparison after the assignment doesn't depend
    // on what default construction leaves in these fields.
    none.Base = none.Forw = none.Up = none.Extrude = vxm_CUtilVec3f(0.0f);
    none.BevelWidth = none.BevelDepth = none.TexScale = none.SideTexScale = none.AlignDeltaX = none.AlignDeltaY = 0;
    a = none;
    // From here on font dangles and must not be used.
    EXPECT_TRUE(gone);
    ExpectSameFields(a, none);
  }
}

TEST(ModelRec, TheLastElementHoldingAFontDestroysIt)
{
  bool gone = false;
  {
    vxm_CUtilArray<vxm_CEngFontStdModelElem> arr, copy;
    arr.InsertBack(FullElem(new vxm_TestModelFont(&gone)));
    arr.InsertBack(FullElem(nullptr));
    copy = arr;
    // Drops the first array's elements, leaving those in copy as the font's only holders until the
    // block ends.
    arr = vxm_CUtilArray<vxm_CEngFontStdModelElem>();
    EXPECT_FALSE(gone);
    EXPECT_STREQ(copy.RefAt(0).Text.GetChars(), "Hi");
  }
  EXPECT_TRUE(gone);
}

TEST(ModelRec, LayersKeepTheirTokensInOrder)
{
  vxm_CEngFontStdModelLayer a;
  for (const vxm_CUtilStr& s : a.Str)
    EXPECT_TRUE(s.IsEmpty());
  // The empty tokens, one in the middle and one at the end, must keep their slots. The fourth
  // holds a two-byte UTF-8 character.
  const char* tokens[5] = {"one", "", "three", "f\xc3\xbcnf", ""};
  for (int k = 0; k < 5; ++k)
    a.Str[k] = tokens[k];
  vxm_CEngFontStdModelLayer b(a), c;
  // Slot 1 of the source is empty, so the assignment has to clear this text rather than skip the
  // slot.
  c.Str[1] = "old";
  c = a;
  for (int k = 0; k < 5; ++k) {
    EXPECT_STREQ(b.Str[k].GetChars(), tokens[k]);
    EXPECT_STREQ(c.Str[k].GetChars(), tokens[k]);
  }
}
