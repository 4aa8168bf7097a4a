// vxm_CEngUtilTexUtil: the engine utilities that make driver textures and load bitmaps into them.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_drv_interf/drv_gfx.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_msg.h"

// Failures are reported to the handler at level 2 when there is one and never thrown, as the utility
// library's own reports are; info 0 is the caller's Info.
class vxm_CEngUtilTexUtil {
public:
  // A driver texture of Width x Height x Depth pixels from DrvGfxEng, with the property bits TexProp kept
  // as they are. This stand-in makes plain 2D textures of 32-bit pixels only: Kind, Format and MipCnt
  // must be 0 (a 2D texture, the bitmap's pixel layout, one level) and LodBias is not used. Null, after
  // "eng/util/engutil_tex.create", for a null engine, another kind, format or level count, or a size the
  // engine refuses (below 1, or more than 2^31 - 1 pixels).
  static vxm_CUtilPtr<vxm_CDrvGfxTex> Create(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                             vxm_CDrvGfxEng* DrvGfxEng, int Kind, int TexProp, int Format, int MipCnt,
                                             int Width, int Height, int Depth, float LodBias);
  // Uploads the pixels of Bitmap into level Level (only 0 here) of DrvTex through DrvGfxEng. False, after
  // "eng/util/engutil_tex.load", for a null engine, texture or bitmap, a bitmap without pixels, another
  // level or a bitmap whose size is not the texture's.
  static bool Load(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CDrvGfxEng* DrvGfxEng,
                   vxm_CDrvGfxTex* DrvTex, int Level, vxm_CUtilBitmap* Bitmap);
};
