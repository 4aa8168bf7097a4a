// vxm_CEngFontStdFreeTypeLib, the shared holder of one FreeType library instance, and
// vxm_EngFontStdFreeTypeErrorStr, the texts of FreeType's error codes.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

#include "vexmora_util/util_ptrbase.h"
#include "vexmora_util/util_str.h"

// Reference-counted owner of one FreeType library: a font supplier creates it and calls Init, and every
// font of that supplier keeps a reference, so FreeType runs until the supplier and all its fonts let go.
// FT_Done_FreeType is called exactly once if and only if Init succeeded.
class vxm_CEngFontStdFreeTypeLib : public vxm_CUtilPtrBase {
public:
  vxm_CEngFontStdFreeTypeLib();            // not started; Lib is left unset
  ~vxm_CEngFontStdFreeTypeLib() override;  // FT_Done_FreeType when started (its result is not looked at)
  // FT_Init_FreeType into Lib; the holder counts as started only when that gives 0. Returns FreeType's
  // result unchanged (0, or a FreeType error code). Called once per holder.
  int Init();
  // The library handle; asserted (debug) to be started.
  FT_Library GetLib();

private:
  bool Initialized;
  FT_Library Lib;
};

// FreeType 2.1.10's text for the error code Err, for its 82 public codes; any other value, negative ones
// included, gives "Unknow FreeType Error - " followed by Err in signed decimal.
vxm_CUtilStr vxm_EngFontStdFreeTypeErrorStr(int Err);
