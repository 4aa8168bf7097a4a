// FreeTypeSpy: watches FT_Init_FreeType, FT_Done_FreeType, FT_Load_Glyph and FT_Done_Face for the whole
// test program, can make FT_Init_FreeType fail and can call back when it starts.
#pragma once
#include <ft2build.h>
#include FT_FREETYPE_H

// The test program defines both functions itself (freetype_spy.cpp), so every call that the module's
// objects linked into it make comes here first and is forwarded to the system FreeType.
struct FreeTypeSpy {
  int InitCalls = 0;               // FT_Init_FreeType calls
  int DoneCalls = 0;               // FT_Done_FreeType calls
  FT_Library LastInit = nullptr;   // library handed out by the last successful init
  FT_Library LastDone = nullptr;   // library passed to the last FT_Done_FreeType
  // When not 0, the next FT_Init_FreeType returns this code without starting FreeType and stores an
  // invalid non-null handle, so that a holder passing it on would be caught; then it is cleared.
  FT_Error FailNextInit = 0;
  // When set, called at the start of every FT_Init_FreeType, before it is counted or fails, with OnInitArg.
  void (*OnInit)(void* Arg) = nullptr;
  void* OnInitArg = nullptr;
  int LoadGlyphCalls = 0;          // FT_Load_Glyph calls from outside FreeType
  FT_Int32 LastLoadFlags = 0;      // the flags of the last one
  int DoneFaceCalls = 0;           // FT_Done_Face calls with a face

  static FreeTypeSpy& Get();
  static void Reset() { Get() = FreeTypeSpy(); } // counts from zero, no failure pending
};
