/*
 * Turns layer 0 of a texture into RGBA bytes and has libpng write them to a file. Each failure
 * goes through Fail, which reports the reason and returns false for the caller to pass on.
 */
#include "vexmora_drv_interf/drv_texpng.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "vexmora_drv_interf/drv_gfx.h"

namespace {
bool Fail(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const char* Path, const char* Reason)
{
  vxm_UtilMsgReportIfHandler(MsgHandler, 2, "drv/drv_texpng.write", "Cannot write the texture to \"[1]\": [2]. ",
                             {Info, Path, Reason});
  return false;
}
} // namespace

bool vxm_DrvGfxTexWritePng(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CDrvGfxTex* Tex,
                           const char* Path)
{
  if (!Tex)
    return Fail(MsgHandler, Info, Path, "there is no texture");
  if (!Path || !*Path)
    return Fail(MsgHandler, Info, Path, "no file name");
  png_image image;
  // libpng's simplified interface expects the structure zeroed apart from the fields set below.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(Tex->GetWidth());
  image.height = static_cast<png_uint_32>(Tex->GetHeight());
  image.format = PNG_FORMAT_RGBA;
  // The bytes in file order (red, green, blue, alpha), whatever order the processor stores a word in.
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  const unsigned int* px = Tex->GetPixels();
  // The buffer is sized for width x height, so deeper layers are not read. A pixel 0x80402010
  // becomes the bytes 10, 20, 40, 80 in hexadecimal.
  for (std::size_t i = 0; i < bytes.size() / 4; ++i)
    for (int b = 0; b < 4; ++b)
      bytes[i * 4 + static_cast<std::size_t>(b)] = static_cast<png_byte>(px[i] >> (8 * b));
  // libpng removes a partly written file itself when it fails.
  if (!png_image_write_to_file(&image, Path, 0, bytes.data(), 0, nullptr))
    return Fail(MsgHandler, Info, Path, image.message);
  return true;
}
