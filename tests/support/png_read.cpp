/*
 * Decodes a PNG through libpng's simplified API in two stages, header then pixels, and packs each
 * pixel into one 32-bit word; Out is written only once both stages have succeeded.
 */
#include "support/png_read.h"

#include <png.h>

#include <cstring>

bool vxm_TestReadPng(const std::string& Path, vxm_TestPng& Out, std::string& Error)
{
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, Path.c_str())) {
    Error = Path + ": " + image.message;
    return false;
  }
  // The file's own format, before any conversion: 8 bits per channel, colour with alpha.
  if (image.format != PNG_FORMAT_RGBA) {
    // png_image_finish_read, which would release the decoder's state, is not reached on this path.
    png_image_free(&image);
    Error = Path + ": not an 8-bit RGBA PNG";
    return false;
  }
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    Error = Path + ": " + image.message;
    return false;
  }
  Out.Width = static_cast<int>(image.width);
  Out.Height = static_cast<int>(image.height);
  Out.Pixels.assign(static_cast<std::size_t>(Out.Width) * static_cast<std::size_t>(Out.Height), 0u);
  // Shifting instead of copying keeps the layout independent of the host's byte order: bytes 10 20
  // 30 FF (hex) become 0xFF302010.
  for (std::size_t i = 0; i < Out.Pixels.size(); ++i)
    for (int b = 0; b < 4; ++b)
      Out.Pixels[i] |= static_cast<unsigned int>(bytes[i * 4 + static_cast<std::size_t>(b)]) << (8 * b);
  return true;
}
