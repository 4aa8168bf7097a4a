// Number parsing and formatting, and the UTF-8 codec of the engine's utility library.
#pragma once
#include <cstdint>

#include "vexmora_util/util_str.h"

class vxm_CUtilStrUtil {
public:
  // Decimal integer: an optional '+' or '-', then one or more digits 0-9, nothing else (no blanks,
  // no hex, no trailing characters), within the int range. On false Out is left unchanged.
  static bool ParseInt(int& Out, const vxm_CUtilStr& Str);
  // Decimal float: optional sign, digits with an optional '.' fraction (at least one digit in all),
  // an optional exponent 'e'/'E' with optional sign and digits; no blanks, no "inf"/"nan", no hex,
  // and the value must be finite as a float. On false Out is left unchanged.
  static bool ParseFloat(float& Out, const vxm_CUtilStr& Str);
  // Signed decimal text of Val, left-padded with blanks to Width characters (0 = no padding);
  // Flags bit 1 pads with zeros after the sign instead. The module passes (Val, 0, 0).
  static vxm_CUtilStr StrOfInt(int Val, int Width, int Flags);
  // The same for a pointer-sized integer (sizes and indices on this 64-bit target).
  static vxm_CUtilStr StrOfIntps(std::intptr_t Val, int Width, int Flags);
  // Decimal text of Val; Prec -1 gives the shortest text that reads back to the same float
  // (such as "0.5", "12", "1e+20"), Prec >= 0 that many digits after the point. Width and Flags as above.
  static vxm_CUtilStr StrOfFloat(float Val, int Width, int Flags, int Prec);
};

class vxm_CUtilUnicodeStr {
public:
  // Decodes the UTF-8 code point at P and moves P past it. Gives 0 at the terminating zero (P stays)
  // and -1 for a malformed sequence (overlong, surrogate, above U+10FFFF, truncated, stray
  // continuation byte), after moving P past the first offending byte.
  static int Parse(const char*& P);
  // The same at byte index Idx of Str; 0 at the end of the string (Idx stays).
  static int Parse(const vxm_CUtilStr& Str, int& Idx);
  // Appends the UTF-8 form of Code (U+0000 to U+10FFFF, surrogates excluded); other values append nothing.
  static void Expand(vxm_CUtilStrBuf& Buf, int Code);
};
