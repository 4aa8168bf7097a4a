#include "support/freetype_spy.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

FreeTypeSpy& FreeTypeSpy::Get()
{
  static FreeTypeSpy s_Spy;
  return s_Spy;
}

// What a failed init leaves in the handle: a value no library has.
static FT_Library const kFailedHandle = reinterpret_cast<FT_Library>(static_cast<std::uintptr_t>(0xdead));

// The next definition of Name after this program, that is, the system FreeType's.
template <class F> static F RealFunc(const char* Name)
{
  void* Sym = dlsym(RTLD_NEXT, Name);
  if (!Sym) {
    std::fprintf(stderr, "freetype_spy: %s not found\n", Name);
    std::abort();
  }
  return reinterpret_cast<F>(Sym);
}

extern "C" FT_Error FT_Init_FreeType(FT_Library* alibrary)
{
  static auto Real = RealFunc<FT_Error (*)(FT_Library*)>("FT_Init_FreeType");
  FreeTypeSpy& Spy = FreeTypeSpy::Get();
  if (Spy.OnInit)
    Spy.OnInit(Spy.OnInitArg);
  ++Spy.InitCalls;
  if (FT_Error Fail = Spy.FailNextInit) {
    Spy.FailNextInit = 0;
    if (alibrary)
      *alibrary = kFailedHandle;
    return Fail;
  }
  FT_Error Err = Real(alibrary);
  if (Err == 0)
    Spy.LastInit = *alibrary;
  return Err;
}

extern "C" FT_Error FT_Done_FreeType(FT_Library library)
{
  static auto Real = RealFunc<FT_Error (*)(FT_Library)>("FT_Done_FreeType");
  FreeTypeSpy& Spy = FreeTypeSpy::Get();
  ++Spy.DoneCalls;
  Spy.LastDone = library;
  if (library == kFailedHandle)
    return FT_Err_Invalid_Library_Handle; // counted, not passed on to crash the system FreeType
  return Real(library);
}

extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyph_index, FT_Int32 load_flags)
{
  static auto Real = RealFunc<FT_Error (*)(FT_Face, FT_UInt, FT_Int32)>("FT_Load_Glyph");
  // FreeType's auto-fitter loads glyphs through the same function while it sets up a face: only the
  // outermost calls are the module's.
  static int s_Depth = 0;
  FreeTypeSpy& Spy = FreeTypeSpy::Get();
  if (s_Depth == 0) {
    ++Spy.LoadGlyphCalls;
    Spy.LastLoadFlags = load_flags;
  }
  ++s_Depth;
  FT_Error Err = Real(face, glyph_index, load_flags);
  --s_Depth;
  return Err;
}

extern "C" FT_Error FT_Done_Face(FT_Face face)
{
  static auto Real = RealFunc<FT_Error (*)(FT_Face)>("FT_Done_Face");
  if (face)
    ++FreeTypeSpy::Get().DoneFaceCalls;
  return Real(face);
}
