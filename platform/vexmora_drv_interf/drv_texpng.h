// Writing a driver texture as a PNG file, for looking at what was uploaded.
#pragma once
#include "vexmora_util/util_msg.h"

class vxm_CDrvGfxTex;

// Writes layer 0 of Tex to the file Path as an 8-bit RGBA PNG, taking red from bits 0-7 of each pixel,
// green 8-15, blue 16-23 and alpha 24-31, rows top first. True on success; otherwise reports
// "drv/drv_texpng.write" (level 2, only when there is a handler; infos: Info, Path, the reason) and
// gives false (libpng removes a partly written file). A null Tex is such a failure.
bool vxm_DrvGfxTexWritePng(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CDrvGfxTex* Tex,
                           const char* Path);
