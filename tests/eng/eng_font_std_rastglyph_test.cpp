// Raster glyph details: the coverage conversion of FreeType bitmaps, the pen rounding of DrawBitmap,
// and glyph creation compared with the same FreeType calls made directly.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/freetype_spy.h"
#include "support/rast_fixture.h"

#include FT_SYNTHESIS_H
#include "vexmora_util/util_bitmap.h"

namespace {
// The coverage FreeType itself gives for Code of the font file Path at Size with the given steps.
struct Direct {
  // The size stays -1 x -1 if any FreeType step fails, so a failed direct rendering cannot equal a
  // glyph that the engine produced.
  int Width = -1, Height = -1;
  std::vector<unsigned char> Cov;
  bool operator==(const Direct& o) const { return Width == o.Width && Height == o.Height && Cov == o.Cov; }
};
// Each value is a separate bit tested with &, and kPlain is the absence of all of them. If both
// orders were given, bold first would win.
enum Steps { kPlain = 0, kAutohint = 1, kBoldThenOblique = 2, kObliqueThenBold = 4 };

// Runs the FreeType steps in a library instance of its own, so nothing set on the supplier's faces
// can influence the reference picture.
Direct RenderDirect(const std::string& Bytes, int Size, int Code, int How)
{
  Direct d;
  FT_Library lib;
  FT_Face face;
  if (FT_Init_FreeType(&lib))
    return d;
  // FreeType returns 0 on success, hence the negations here and below. The memory face reads
  // straight from Bytes without copying them, so the string must live until FT_Done_Face.
  if (!FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(Bytes.data()), static_cast<FT_Long>(Bytes.size()), 0, &face)) {
    // A width of 0 tells FreeType to use the height for both directions.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(Size));
    // Loaded without FT_LOAD_RENDER, so that an outline is still in the slot for the bold and
    // slant steps. Those change the outline and must come before FT_Render_Glyph.
    if (!FT_Load_Glyph(face, FT_Get_Char_Index(face, static_cast<FT_ULong>(Code)),
                       (How & kAutohint) ? FT_LOAD_FORCE_AUTOHINT : FT_LOAD_DEFAULT)) {
      if (How & kBoldThenOblique) {
        FT_GlyphSlot_Embolden(face->glyph);
        FT_GlyphSlot_Oblique(face->glyph);
      } else if (How & kObliqueThenBold) {
        FT_GlyphSlot_Oblique(face->glyph);
        FT_GlyphSlot_Embolden(face->glyph);
      }
      if (!FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) {
        const FT_Bitmap& b = face->glyph->bitmap;
        d.Width = static_cast<int>(b.width);
        d.Height = static_cast<int>(b.rows);
        d.Cov.resize(static_cast<std::size_t>(d.Width) * static_cast<std::size_t>(d.Height));
        // The bytes pass through the engine's own conversion, so comparisons built on this
        // function cannot reveal a mistake in it. The RastCoverage tests check it against bytes
        // written by hand.
        if (!d.Cov.empty())
          vxm_EngFontStdCopyCoverage(b, d.Width, d.Height, d.Cov.data());
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return d;
}

// G must be a non-null raster glyph, because the cast is unchecked. The coverage is copied, so the
// result stays valid after the glyph is released.
Direct OfGlyph(vxm_CEngGlyph* G)
{
  Direct d;
  auto* r = static_cast<vxm_CEngFontStdRastGlyph*>(G);
  d.Width = r->Width;
  d.Height = r->Height;
  d.Cov.assign(r->Data.Get(), r->Data.Get() + r->Width * r->Height);
  return d;
}

// Counts calls instead of setting a flag, so that a user told twice about one change is noticed as
// well.
struct Watcher : vxm_CUtilNotifRecip {
  void HandleNotif() override { ++Told; }
  int Told = 0;
};
} // namespace

TEST(RastCoverage, MonoBitsRunFromTheMostSignificantBit)
{
  // 10 pixels a row: pixel 8 is the top bit of the second byte.
  unsigned char rows[2][2] = {{0x80, 0x80}, {0x01, 0x40}};
  FT_Bitmap b{};
  b.width = 10;
  b.rows = 2;
  // The pitch counts bytes: 10 one-bit pixels need 2 bytes, and the low 6 bits of the second are
  // padding.
  b.pitch = 2;
  b.buffer = &rows[0][0];
  b.pixel_mode = FT_PIXEL_MODE_MONO;
  unsigned char out[20];
  vxm_EngFontStdCopyCoverage(b, 10, 2, out);
  // In the first row 0x80, 0x80 sets pixels 0 and 8. In the second 0x01 sets pixel 7 and 0x40
  // pixel 9, which are entries 17 and 19 here.
  const unsigned char want[20] = {255, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255};
  EXPECT_EQ(std::memcmp(out, want, 20), 0);
  // Rows stored bottom-up (FreeType's negative pitch: the buffer starts with the bottom row) read the
  // same picture.
  unsigned char flipped[2][2] = {{0x01, 0x40}, {0x80, 0x80}};
  b.buffer = &flipped[0][0];
  b.pitch = -2;
  vxm_EngFontStdCopyCoverage(b, 10, 2, out);
  EXPECT_EQ(std::memcmp(out, want, 20), 0);
}

TEST(RastCoverage, GreyIsCopiedAndOtherDepthsDrawNothing)
{
  unsigned char grey[6] = {0, 10, 200, 255, 1, 2};
  FT_Bitmap b{};
  b.width = 3;
  b.rows = 2;
  b.pitch = 3;
  b.buffer = grey;
  b.pixel_mode = FT_PIXEL_MODE_GRAY;
  unsigned char out[6];
  vxm_EngFontStdCopyCoverage(b, 3, 2, out);
  EXPECT_EQ(std::memcmp(out, grey, 6), 0);
  // 2-bit and 4-bit rows are shorter than the width in bytes: nothing of them is read.
  for (FT_Pixel_Mode mode : {FT_PIXEL_MODE_GRAY2, FT_PIXEL_MODE_GRAY4, FT_PIXEL_MODE_LCD}) {
    // Every bit is set, so any byte taken as coverage would show up as non-zero. The buffer holds
    // just the two one-byte rows, so reading three bytes per row would run past its end.
    std::vector<unsigned char> packed(2, 0xFF);
    FT_Bitmap s{};
    s.width = 3;
    s.rows = 2;
    s.pitch = 1;
    s.buffer = packed.data();
    s.pixel_mode = static_cast<unsigned char>(mode);
    // The 7s prove that the zeros are written by the call and were not simply left over.
    std::memset(out, 7, 6);
    vxm_EngFontStdCopyCoverage(s, 3, 2, out);
    for (unsigned char c : out)
      EXPECT_EQ(c, 0) << int(mode);
  }
}

TEST(RastGlyph, ThePenRoundsHalfUpAndANullBitmapIsFine)
{
  // The cases separate rules that often agree. Rounding halves to even would turn 10.5 into 10
  // instead of 11, and rounding halves away from zero would turn -0.5 into -1, which puts the
  // pixel outside the bitmap.
  struct Case {
    float X, Y;
    int WantX, WantY;
  } cases[] = {{10.5f, 20.5f, 11, 21}, {10.49f, 20.49f, 10, 20}, {-0.5f, 0.0f, 0, 0}, {3.0f, 4.0f, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
    vxm_CUtilOwnArray<unsigned char> cov;
    // Allocated anew for every case, because the glyph's constructor empties the array it is
    // given.
    cov.Alloc(1);
    cov[0] = 255;
    vxm_CUtilPtr<vxm_CEngFontStdRastGlyph> g(
        new vxm_CEngFontStdRastGlyph(1, 1, cov, vxm_CUtilVec2f(0.0f, 0.0f), vxm_CUtilVec2f(1.0f, 0.0f)));
    EXPECT_EQ(cov.Get(), nullptr); // taken over
    vxm_CUtilPtr<vxm_CUtilBitmap> bmp(new vxm_CUtilBitmap(32, 32, 0));
    g->DrawBitmap(bmp, vxm_CUtilVec2f(c.X, c.Y), 0xFF00FF00u);
    int found = 0;
    for (int i = 0; i < 32 * 32; ++i)
      if (bmp->Pixels[i]) {
        ++found;
        // Pixels are stored row by row: a pen at 10.5, 20.5 must hit entry 21 * 32 + 11 = 683.
        EXPECT_EQ(i, c.WantY * 32 + c.WantX);
        // Full coverage replaces the pixel, so the colour arrives unchanged in all four bytes.
        EXPECT_EQ(bmp->Pixels[i], 0xFF00FF00u);
      }
    EXPECT_EQ(found, 1);
    // There is nothing to compare here; the call passes by returning.
    g->DrawBitmap(nullptr, vxm_CUtilVec2f(c.X, c.Y), 1);
  }
}

TEST_F(RastFixture, GlyphsAreWhatFreeTypeGivesWithTheEnginesHinting)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  CopyRes("tiny.t42", "tiny.t42", true);
  struct Case {
    const char* Res;
    std::string Path;
    int Size, Code;
  } cases[] = {{"DejaVuSans.ttf", kDejaVuSans, 13, 'B'}, {"DejaVuSans.ttf", kDejaVuSans, 11, 'a'},
               {"tiny.t42", std::string(VXM_TEST_FONTS_DIR) + "/tiny.t42", 11, 'B'}};
  // Counts the cases where auto-hinted and native pictures differ. If they were all alike, the
  // equality checks in the loop would pass with either hinting and prove nothing.
  int differing = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Res);
    const std::string bytes = ReadFile(c.Path);
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, (std::string(c.Res) + "#" + std::to_string(c.Size) + ",").c_str());
    vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph(c.Code);
    ASSERT_NE(static_cast<vxm_CEngGlyph*>(g), nullptr);
    const Direct auto_ = RenderDirect(bytes, c.Size, c.Code, kAutohint);
    const Direct native = RenderDirect(bytes, c.Size, c.Code, kPlain);
    EXPECT_TRUE(OfGlyph(g) == auto_); // hinted by the auto-fitter, not by the font's own bytecode
    differing += !(auto_ == native);
  }
  EXPECT_GT(differing, 0); // the cases can tell the two hintings apart
}

TEST_F(RastFixture, BoldComesBeforeTheSlant)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  CopyRes("tiny.otf", "tiny.otf", true);
  const std::string bytes = ReadFile(std::string(VXM_TEST_FONTS_DIR) + "/tiny.otf");
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "tiny.otf#40,bs");
  vxm_CUtilPtr<vxm_CEngGlyph> g = f->GetGlyph('B');
  ASSERT_NE(static_cast<vxm_CEngGlyph*>(g), nullptr);
  const Direct boldFirst = RenderDirect(bytes, 40, 'B', kBoldThenOblique);
  const Direct slantFirst = RenderDirect(bytes, 40, 'B', kObliqueThenBold);
  // This also stops the test if both direct renderings failed, since they would then be equal at
  // -1 x -1.
  ASSERT_FALSE(boldFirst == slantFirst); // the glyph tells the two orders apart
  EXPECT_TRUE(OfGlyph(g) == boldFirst);
}

TEST_F(RastFixture, LoadFlagsFollowTheOptionsAndTheFormat)
{
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  // The two flags are expected to be independent: "v" alone decides the vertical layout, while the
  // automatic hinter is forced for the .ttf and not for the .otf, with or without "v".
  struct Case {
    const char* Desc;
    bool Vertical, Autohint;
  } cases[] = {{"DejaVuSans.ttf#32,", false, true}, {"DejaVuSans.ttf#32,v", true, true}, {"tiny.otf#32,", false, false},
               {"tiny.otf#32,v", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Desc);
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, c.Desc);
    // Reset after the font is made, so that only the load caused by GetGlyph is counted.
    FreeTypeSpy::Get().LoadGlyphCalls = 0;
    ASSERT_NE(static_cast<vxm_CEngGlyph*>(f->GetGlyph('O')), nullptr);
    EXPECT_EQ(FreeTypeSpy::Get().LoadGlyphCalls, 1);
    const FT_Int32 flags = FreeTypeSpy::Get().LastLoadFlags;
    EXPECT_EQ((flags & FT_LOAD_VERTICAL_LAYOUT) != 0, c.Vertical);
    EXPECT_EQ((flags & FT_LOAD_FORCE_AUTOHINT) != 0, c.Autohint);
    // No further flag may slip in. FT_LOAD_RENDER, for example, would render the glyph before a
    // bold or slant step could change its outline.
    EXPECT_EQ(flags & ~(FT_LOAD_VERTICAL_LAYOUT | FT_LOAD_FORCE_AUTOHINT), 0);
    // Code points 0 and below reach no FreeType function.
    f->GetGlyph(0);
    f->GetGlyph(-5);
    EXPECT_EQ(FreeTypeSpy::Get().LoadGlyphCalls, 1);
  }
}

TEST_F(RastFixture, ARefusedFaceIsNeverClosed)
{
  WriteRes("garbage.ttf", std::string(300, 'q'));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, "garbage.ttf#16,");
  // A face object exists even though FreeType refuses the bytes, so releasing the font has
  // something to destroy and could wrongly close a face that never opened.
  ASSERT_NE(static_cast<vxm_CEngFontStdRastFace*>(f->Face), nullptr);
  // The spy's counter runs on across fonts, so the checks compare against its value from before
  // the release.
  const int before = FreeTypeSpy::Get().DoneFaceCalls;
  f.Reset();
  EXPECT_EQ(FreeTypeSpy::Get().DoneFaceCalls, before);
  // The counterpart with a good font shows that the spy does see a close, and that it happens as
  // soon as the last reference goes. Without it the check above could pass for a spy that counts
  // nothing.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> g = Font(s, "DejaVuSans.ttf#16,");
  g.Reset();
  EXPECT_EQ(FreeTypeSpy::Get().DoneFaceCalls, before + 1);
}

TEST_F(RastFixture, EmptyAndRefusedFilesStillTellTheUsersOnReload)
{
  WriteRes("empty.ttf", "");
  WriteRes("garbage.ttf", std::string(500, 'z'));
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  for (const char* desc : {"empty.ttf#16,", "garbage.ttf#16,"}) {
    SCOPED_TRACE(desc);
    vxm_CUtilPtr<vxm_CEngFontStdRastFont> f = Font(s, desc);
    Watcher w;
    ASSERT_TRUE(f->RegisterNotif(&w));
    // The resource manager knows files by name only, so the part from '#' on is cut off:
    // "empty.ttf#16," becomes "empty.ttf".
    ASSERT_TRUE(ResMgr->NotifyChanged(vxm_CUtilStr(desc).GetSub(0, vxm_CUtilStr(desc).SearchChar('#', 0))));
    EXPECT_EQ(w.Told, 1);
  }
  // A missing resource notifies nobody.
  vxm_CUtilPtr<vxm_CEngFontStdRastFont> m = Font(s, "missing.ttf#16,");
  Watcher w;
  ASSERT_TRUE(m->RegisterNotif(&w));
  // The manager accepts the name of a missing resource too, so only the watcher's count shows that
  // no user was told.
  ASSERT_TRUE(ResMgr->NotifyChanged("missing.ttf"));
  EXPECT_EQ(w.Told, 0);
}

TEST_F(RastFixture, AFontFileTooLargeIsFatalEvenWithAHandler)
{
  // A sparse file of 2^31 bytes: its size does not fit a signed 32-bit integer.
  WriteRes("huge.ttf", "");
  // The largest signed 32-bit value is 2^31 - 1, so this size is the first that does not fit. The
  // cast comes before the shift because shifting a 32-bit int that far would overflow.
  ASSERT_EQ(truncate((ResDir + "/huge.ttf").c_str(), static_cast<off_t>(1) << 31), 0);
  vxm_CUtilPtr<vxm_CEngFontStdRastFontSuppl> s = MakeSuppl();
  Rec->Clear();
  // Both must happen: the handler gets the message and the call still throws, unlike for garbage
  // files, which yield a font.
  EXPECT_THROW(s->SupplObj(Rec, "req", "huge.ttf#16,", "vexmora_c164x12u"), vxm_CUtilMsg);
  ASSERT_EQ(Rec->CountKey("mod/font/lib_font_font.font_file_size"), 1);
  const auto& e = Rec->Get(Rec->GetCnt() - 1);
  EXPECT_EQ(e.Level, 3);
  EXPECT_STREQ(e.Msg.Text.GetChars(), "Font file size too large.");
  ASSERT_EQ(e.Msg.GetInfoCnt(), 1);
  EXPECT_STREQ(e.Msg.GetInfo(0).GetChars(), "req");
}
