/*
 * Makes driver textures and uploads bitmaps into them through a driver graphics engine. Each call
 * tests its arguments in order, stops at the first failure and reports that single reason. The
 * return value, null or false, carries the failure to a caller that passed no handler.
 */
#include "vexmora_eng_util/engutil_texutil.h"

namespace {
void ReportCreate(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const char* Reason)
{
  vxm_UtilMsgReportIfHandler(MsgHandler, 2, "eng/util/engutil_tex.create", "[0:]Cannot create a driver texture: [1]. ",
                             {Info, Reason});
}

void ReportLoad(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const char* Reason)
{
  vxm_UtilMsgReportIfHandler(MsgHandler, 2, "eng/util/engutil_tex.load", "[0:]Cannot load the driver texture: [1]. ",
                             {Info, Reason});
}
} // namespace

vxm_CUtilPtr<vxm_CDrvGfxTex> vxm_CEngUtilTexUtil::Create(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                                         vxm_CDrvGfxEng* DrvGfxEng, int Kind, int TexProp, int Format,
                                                         int MipCnt, int Width, int Height, int Depth, float)
{
  vxm_CUtilPtr<vxm_CDrvGfxTex> tex;
  // The driver call comes last in the chain, so it is reached only with an engine and a supported
  // request, and tex stays null on the other branches. With Kind 0, Format 0 and MipCnt 2, for
  // example, the second test reports and the driver is not asked.
  if (!DrvGfxEng)
    ReportCreate(MsgHandler, Info, "there is no driver graphics engine");
  else if (Kind != 0 || Format != 0 || MipCnt != 0)
    ReportCreate(MsgHandler, Info, "only 2D textures of 32-bit pixels with one level are made");
  else if (!(tex = DrvGfxEng->CreateTex(TexProp, Width, Height, Depth)))
    ReportCreate(MsgHandler, Info, "the driver refused the size or had no memory");
  return tex;
}

bool vxm_CEngUtilTexUtil::Load(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CDrvGfxEng* DrvGfxEng,
                               vxm_CDrvGfxTex* DrvTex, int Level, vxm_CUtilBitmap* Bitmap)
{
  const char* reason = nullptr;
  // The order matters: Bitmap is tested before its Pixels are read, and LoadTex comes last because
  // it needs all the pointers checked above it.
  if (!DrvGfxEng)
    reason = "there is no driver graphics engine";
  else if (!DrvTex)
    reason = "there is no driver texture";
  else if (!Bitmap || !Bitmap->Pixels)
    reason = "there is no bitmap";
  else if (Level != 0)
    reason = "only level 0 exists";
  else if (!DrvGfxEng->LoadTex(DrvTex, Bitmap->Pixels, Bitmap->Width, Bitmap->Height))
    reason = "the bitmap's size is not the texture's";
  // A null reason doubles as the success flag: it is left only when LoadTex returned true.
  if (reason)
    ReportLoad(MsgHandler, Info, reason);
  return reason == nullptr;
}
