// The stand-in graphics pieces: the bitmap, the driver engine and its textures, the engine utilities'
// texture creation and loading, the graphics-object base, and PNG writing of a driver texture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <string>
#include <vector>

#include "support/png_read.h"
#include "vexmora_drv_interf/drv_gfx.h"
#include "vexmora_drv_interf/drv_texpng.h"
#include "vexmora_eng_util/engutil_gfximmut.h"
#include "vexmora_eng_util/engutil_texutil.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_msghandler.h"

TEST(Bitmap, SizesThatCannotBeStoredGiveAnEmptyBitmap)
{
  // A pixel count that overflows an int must not leave a size larger than the pixel array.
  struct Case {
    // The products matter as much as the single sizes: 65536 x 65536 is 2^32, which wraps to 0 in
    // 32 bits, and 46341 x 46341 is 2147488281, just above the largest int, 2147483647. A refused
    // size must leave width and height at 0 and no pixel array, so that loops over the size touch
    // nothing.
    int W, H;
    bool Stored;
  } cases[] = {{1, 1, true},           {3, 2, true},      {0, 5, false},      {5, 0, false},
               {-1, 4, false},         {65536, 65536, false}, {INT_MAX, 2, false}, {2, INT_MAX, false},
               {46341, 46341, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
    vxm_CUtilPtr<vxm_CUtilBitmap> b(new vxm_CUtilBitmap(c.W, c.H, 0));
    EXPECT_EQ(b->Width, c.Stored ? c.W : 0);
    EXPECT_EQ(b->Height, c.Stored ? c.H : 0);
    EXPECT_EQ(b->Pixels != nullptr, c.Stored);
    b->Clear(0x12345678u); // nothing to write into an empty bitmap
    if (c.Stored) {
      for (int i = 0; i < c.W * c.H; ++i)
        EXPECT_EQ(b->Pixels[i], 0x12345678u);
    }
  }
}

TEST(Bitmap, ClearWritesEveryPixelAndNothingElse)
{
  // Pixel counts of every remainder of the vector steps (4, 8, 16 and 32 pixels); the bitmap starts at 0.
  // A store past the end is caught by the sanitizer build.
  for (int w = 1; w <= 70; ++w)
    for (int h : {1, 3}) {
      // With one row, widths 1 to 32 already give every remainder of a 32-pixel step, and widths
      // up to 70 add two full steps with a rest of up to 6. Three rows bring the count up to 210.
      vxm_CUtilPtr<vxm_CUtilBitmap> b(new vxm_CUtilBitmap(w, h, 0));
      for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(b->Pixels[i], 0u);
      // The four bytes of the value differ, so a fill that repeats one byte or shifts its lanes
      // would show.
      b->Clear(0xA1B2C3D4u);
      for (int i = 0; i < w * h; ++i)
        ASSERT_EQ(b->Pixels[i], 0xA1B2C3D4u) << w << " x " << h << " pixel " << i;
    }
}

TEST(DrvGfx, TexturesKeepWhatIsLoadedAndCountLoads)
{
  vxm_CUtilPtr<vxm_CDrvGfxEng> eng(new vxm_CDrvGfxEng());
  // Both refused sizes return null and are not counted: the creation count below is 2, for the two
  // textures that follow. The second size is the one whose pixel count wraps to 0.
  EXPECT_EQ(static_cast<vxm_CDrvGfxTex*>(eng->CreateTex(0, 0, 4, 1)), nullptr);
  EXPECT_EQ(static_cast<vxm_CDrvGfxTex*>(eng->CreateTex(0, 65536, 65536, 1)), nullptr);
  vxm_CUtilPtr<vxm_CDrvGfxTex> a = eng->CreateTex(0x12, 3, 2, 1), b = eng->CreateTex(0, 3, 2, 1);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(eng->GetTexCreateCnt(), 2);
  EXPECT_EQ(a->GetTexProp(), 0x12);
  EXPECT_EQ(a->GetLoadSeq(), 0u);
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(a->GetPixels()[i], 0u);
  const unsigned int px[6] = {1, 2, 3, 4, 5, 6};
  // The second texture is loaded before the first so that the sequence numbers must follow the
  // order of loading, not of creation. A sequence number of 0 means not loaded yet.
  EXPECT_TRUE(eng->LoadTex(b, px, 3, 2));
  EXPECT_TRUE(eng->LoadTex(a, px, 3, 2));
  // Both 2 x 3 and 3 x 2 hold 6 pixels, so comparing pixel counts would not be enough to refuse
  // this load.
  EXPECT_FALSE(eng->LoadTex(a, px, 2, 3)); // another size: nothing copied, nothing counted
  EXPECT_FALSE(eng->LoadTex(nullptr, px, 3, 2));
  EXPECT_FALSE(eng->LoadTex(a, nullptr, 3, 2));
  EXPECT_GT(a->GetLoadSeq(), b->GetLoadSeq());
  EXPECT_EQ(a->GetLoadCnt(), 1);
  EXPECT_EQ(eng->GetTexLoadCnt(), 2u);
  EXPECT_EQ(std::vector<unsigned int>(a->GetPixels(), a->GetPixels() + 6), std::vector<unsigned int>(px, px + 6));
}

TEST(EngUtilTexUtil, RefusalsAreReportedAndNeverThrown)
{
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  vxm_CUtilPtr<vxm_CDrvGfxEng> eng(new vxm_CDrvGfxEng());
  vxm_CUtilPtr<vxm_CDrvGfxTex> tex = vxm_CEngUtilTexUtil::Create(rec, "ctx", eng, 0, 0x40, 0, 0, 4, 2, 1, 0.0f);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->GetTexProp(), 0x40);
  EXPECT_EQ(rec->GetCnt(), 0);
  struct Case {
    vxm_CDrvGfxEng* Eng;
    // Each row departs from the accepted call above in one respect: no engine, kind 1, format 1,
    // mip count 2, an empty size, and a negative height.
    int Kind, Format, MipCnt, W, H;
  } refused[] = {{nullptr, 0, 0, 0, 4, 2}, {eng, 1, 0, 0, 4, 2}, {eng, 0, 1, 0, 4, 2},
                 {eng, 0, 0, 2, 4, 2},     {eng, 0, 0, 0, 0, 0}, {eng, 0, 0, 0, 4, -2}};
  for (const Case& c : refused) {
    // Clearing per row makes the count of 1 and the message at index 0 belong to this refusal
    // alone.
    rec->Clear();
    EXPECT_FALSE(vxm_CEngUtilTexUtil::Create(rec, "ctx", c.Eng, c.Kind, 0, c.Format, c.MipCnt, c.W, c.H, 1, 0.0f));
    ASSERT_EQ(rec->CountKey("eng/util/engutil_tex.create"), 1);
    EXPECT_STREQ(rec->Get(0).Msg.GetInfo(0).GetChars(), "ctx");
    // The same refusal without a handler has nowhere to report to and must still just return an
    // empty pointer.
    EXPECT_FALSE(vxm_CEngUtilTexUtil::Create(nullptr, "", c.Eng, c.Kind, 0, c.Format, c.MipCnt, c.W, c.H, 1, 0.0f));
  }

  // The second bitmap is 2 x 4 and has the same 8 pixels as the 4 x 2 texture, so its refusal
  // depends on the sides being compared.
  vxm_CUtilPtr<vxm_CUtilBitmap> bmp(new vxm_CUtilBitmap(4, 2, 0)), other(new vxm_CUtilBitmap(2, 4, 0)),
      empty(new vxm_CUtilBitmap(0, 0, 0));
  bmp->Clear(7);
  rec->Clear();
  EXPECT_TRUE(vxm_CEngUtilTexUtil::Load(rec, "ctx", eng, tex, 0, bmp));
  // Index 7 is the last pixel of the 4 x 2 texture, so the copy reached the end.
  EXPECT_EQ(tex->GetPixels()[7], 7u);
  EXPECT_EQ(rec->GetCnt(), 0);
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(rec, "ctx", nullptr, tex, 0, bmp));
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(rec, "ctx", eng, nullptr, 0, bmp));
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(rec, "ctx", eng, tex, 0, nullptr));
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(rec, "ctx", eng, tex, 0, empty));
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(rec, "ctx", eng, tex, 1, bmp));
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(rec, "ctx", eng, tex, 0, other));
  // One message for each of the six refused loads above. The load count of 1 at the end shows that
  // none of them, nor the one without a handler, got as far as the texture.
  EXPECT_EQ(rec->CountKey("eng/util/engutil_tex.load"), 6);
  EXPECT_FALSE(vxm_CEngUtilTexUtil::Load(nullptr, "", eng, nullptr, 0, bmp)); // no handler: not thrown
  EXPECT_EQ(tex->GetLoadCnt(), 1);
}

TEST(EngUtilGfxBase, AssignmentHoldsTheManagerAndTellsEachChange)
{
  struct Obj : vxm_CEngUtilGfxImmut {
    // The hook runs on assigning and on unassigning alike, which gives the 2 changes expected
    // below.
    void GfxMgrChanged() override { ++Changes; }
    int Changes = 0;
  } obj;
  vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(new vxm_CEngGfxMgr(new vxm_CDrvGfxEng()));
  EXPECT_EQ(obj.GfxGetMgr(), nullptr);
  obj.GfxAssign(mgr);
  EXPECT_EQ(obj.GfxGetMgr(), static_cast<vxm_CEngGfxMgr*>(mgr));
  // One reference is the local pointer's and one is the object's. Unassigning must give back
  // exactly the object's own, leaving 1.
  EXPECT_EQ(mgr->RefCnt(), 2);
  obj.GfxUnassign();
  EXPECT_EQ(obj.GfxGetMgr(), nullptr);
  EXPECT_EQ(mgr->RefCnt(), 1);
  EXPECT_EQ(obj.Changes, 2);
  EXPECT_FALSE(obj.GfxGetObj(mgr));
  // A base may lie at another address than the object itself, so the result is compared with the
  // pointer that static_cast computes for that base. A type that is not among the bases gives
  // null.
  EXPECT_EQ(obj.RttiCast(&vxm_UtilRttiDesc_vxm_CEngUtilGfxBase),
            static_cast<void*>(static_cast<vxm_CEngUtilGfxBase*>(&obj)));
  EXPECT_EQ(obj.RttiCast(&vxm_UtilRttiDesc_vxm_CCompSerBase), static_cast<void*>(static_cast<vxm_CCompSerBase*>(&obj)));
  EXPECT_EQ(obj.RttiCast(&vxm_UtilRttiDesc_vxm_CCompUniqueBase), nullptr);
}

TEST(DrvTexPng, WritesRedInTheLowestAndAlphaInTheHighestByte)
{
  vxm_CUtilPtr<vxm_CDrvGfxEng> eng(new vxm_CDrvGfxEng());
  vxm_CUtilPtr<vxm_CDrvGfxTex> tex = eng->CreateTex(0, 3, 2, 1);
  // Every byte of every pixel different, and alpha 0 in one pixel, which a writer might drop.
  const unsigned int px[6] = {0x04030201u, 0x08070605u, 0xFF00FF00u, 0x00FFFFFFu, 0x80402010u, 0x7F3F1F0Fu};
  ASSERT_TRUE(eng->LoadTex(tex, px, 3, 2));
  const std::string path = std::string(VXM_TEST_BINARY_DIR) + "/drvtexpng_lanes.png";
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> rec(new vxm_CUtilMsgHandlerRecorder());
  ASSERT_TRUE(vxm_DrvGfxTexWritePng(rec, "ctx", tex, path.c_str()));
  EXPECT_EQ(rec->GetCnt(), 0);
  vxm_TestPng png;
  std::string err;
  ASSERT_TRUE(vxm_TestReadPng(path, png, err)) << err;
  EXPECT_EQ(png.Width, 3);
  EXPECT_EQ(png.Height, 2);
  // The reader assembles the file's red, green, blue and alpha bytes from the lowest byte up.
  EXPECT_EQ(png.Pixels, std::vector<unsigned int>(px, px + 6));

  EXPECT_FALSE(vxm_DrvGfxTexWritePng(rec, "ctx", nullptr, path.c_str()));
  EXPECT_FALSE(vxm_DrvGfxTexWritePng(rec, "ctx", tex, (std::string(VXM_TEST_BINARY_DIR) + "/no/such/dir/x.png").c_str()));
  EXPECT_FALSE(vxm_DrvGfxTexWritePng(nullptr, "", tex, ""));
  // Three writes fail but only two are counted, since the last one has no handler to report to.
  EXPECT_EQ(rec->CountKey("drv/drv_texpng.write"), 2);
  EXPECT_STREQ(rec->Get(0).Msg.GetInfo(0).GetChars(), "ctx");
}
