/*
 * Turns numbers into text and back, and UTF-8 bytes into code points and back. The parsers check
 * the whole string first and write their result only on success. The formatters produce plain text
 * and share one padding step. On the UTF-8 side, decoding moves the caller's position along, while
 * encoding appends to a string builder.
 */
#include "vexmora_util/util_strutil.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Text already as long as Width is returned whole, never cut. "-5" with Width 4 becomes "-005"
// when Flags has bit 1, otherwise two blanks and "-5".
vxm_CUtilStr Pad(std::string Text, int Width, int Flags)
{
  if (Width > 0 && static_cast<int>(Text.size()) < Width) {
    std::size_t n = static_cast<std::size_t>(Width) - Text.size();
    if (Flags & 1) {
      std::size_t at = (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) ? 1 : 0;
      Text.insert(at, n, '0');
    } else {
      Text.insert(0, n, ' ');
    }
  }
  return vxm_CUtilStr(Text.c_str(), static_cast<int>(Text.size()));
}
} // namespace

bool vxm_CUtilStrUtil::ParseInt(int& Out, const vxm_CUtilStr& Str)
{
  const char* s = Str.GetChars();
  int len = Str.GetLen();
  int i = 0;
  bool neg = false;
  if (i < len && (s[i] == '+' || s[i] == '-'))
    neg = s[i++] == '-';
  if (i == len)
    return false;
  long long v = 0;
  for (; i < len; ++i) {
    if (!IsDigit(s[i]))
      return false;
    v = v * 10 + (s[i] - '0');
    // Checking after every digit keeps v far from overflow, however long the input. 2147483648
    // must pass here because "-2147483648" is a valid int; without the minus sign it is refused
    // after the loop.
    if (v > 2147483648LL)
      return false;
  }
  if (neg)
    v = -v;
  if (v > 2147483647LL)
    return false;
  Out = static_cast<int>(v);
  return true;
}

// Scans the grammar by hand before converting, since from_chars alone would accept "inf" and "nan"
// and would stop quietly at trailing characters. "1." and ".5" pass; "." and "1e" do not.
bool vxm_CUtilStrUtil::ParseFloat(float& Out, const vxm_CUtilStr& Str)
{
  const char* s = Str.GetChars();
  int len = Str.GetLen();
  int i = 0;
  if (i < len && (s[i] == '+' || s[i] == '-'))
    ++i;
  int start = s[0] == '+' ? 1 : 0; // from_chars takes '-' but not '+'
  int digits = 0;
  while (i < len && IsDigit(s[i]))
    ++i, ++digits;
  if (i < len && s[i] == '.') {
    ++i;
    while (i < len && IsDigit(s[i]))
      ++i, ++digits;
  }
  if (digits == 0)
    return false;
  if (i < len && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < len && (s[i] == '+' || s[i] == '-'))
      ++i;
    int expDigits = 0;
    while (i < len && IsDigit(s[i]))
      ++i, ++expDigits;
    if (expDigits == 0)
      return false;
  }
  if (i != len)
    return false;
  float v = 0;
  auto r = std::from_chars(s + start, s + len, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != s + len || !std::isfinite(v))
    return false;
  Out = v;
  return true;
}

vxm_CUtilStr vxm_CUtilStrUtil::StrOfInt(int Val, int Width, int Flags) { return Pad(std::to_string(Val), Width, Flags); }

vxm_CUtilStr vxm_CUtilStrUtil::StrOfIntps(std::intptr_t Val, int Width, int Flags)
{
  return Pad(std::to_string(static_cast<long long>(Val)), Width, Flags);
}

vxm_CUtilStr vxm_CUtilStrUtil::StrOfFloat(float Val, int Width, int Flags, int Prec)
{
  // The longest fixed text is a sign, 39 digits, the point and 60 decimals, 101 characters, so the
  // cap on Prec keeps it within buf.
  char buf[128];
  std::to_chars_result r;
  if (Prec < 0)
    r = std::to_chars(buf, buf + sizeof buf, Val);
  else
    r = std::to_chars(buf, buf + sizeof buf, Val, std::chars_format::fixed, Prec > 60 ? 60 : Prec);
  if (r.ec != std::errc())
    return vxm_CUtilStr();
  return Pad(std::string(buf, r.ptr), Width, Flags);
}

// The lead byte gives the number n of continuation bytes and the smallest code point that needs
// this length. E2 82 AC starts with 2, becomes 130, then 8364 (U+20AC), and P moves by 3.
int vxm_CUtilUnicodeStr::Parse(const char*& P)
{
  const unsigned char* s = reinterpret_cast<const unsigned char*>(P);
  unsigned c = s[0];
  if (c == 0)
    return 0;
  int n;
  unsigned cp, min;
  if (c < 0x80) {
    ++P;
    return static_cast<int>(c);
  } else if ((c & 0xE0) == 0xC0) {
    n = 1, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 2, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 3, cp = c & 0x07, min = 0x10000;
  } else {
    ++P;
    return -1;
  }
  for (int k = 1; k <= n; ++k) {
    if ((s[k] & 0xC0) != 0x80) { // also stops at the terminating zero
      ++P;
      return -1;
    }
    cp = (cp << 6) | (s[k] & 0x3F);
  }
  // min catches overlong forms: C0 80 decodes to 0, below 0x80. Moving one byte only lets the next
  // call try again at the following byte.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++P;
    return -1;
  }
  P += n + 1;
  return static_cast<int>(cp);
}

int vxm_CUtilUnicodeStr::Parse(const vxm_CUtilStr& Str, int& Idx)
{
  if (Idx < 0 || Idx >= Str.GetLen())
    return 0;
  // The string's own bytes may contain a zero; it is decoded as U+0000 would be: as the end.
  const char* p = Str.GetChars() + Idx;
  // Works on a local pointer, whose distance from the start becomes the new Idx.
  int cp = Parse(p);
  // A sequence must not run past the string's length (it cannot: the string is zero-terminated).
  Idx = static_cast<int>(p - Str.GetChars());
  return cp;
}

void vxm_CUtilUnicodeStr::Expand(vxm_CUtilStrBuf& Buf, int Code)
{
  char b[4];
  // Drops the -1 that Parse gives for malformed input, so decoding and re-encoding a text leaves
  // such bytes out.
  if (Code < 0 || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
    return;
  unsigned c = static_cast<unsigned>(Code);
  if (c < 0x80) {
    b[0] = static_cast<char>(c);
    Buf.AppendChars(b, 1);
  } else if (c < 0x800) {
    b[0] = static_cast<char>(0xC0 | (c >> 6));
    b[1] = static_cast<char>(0x80 | (c & 0x3F));
    Buf.AppendChars(b, 2);
  } else if (c < 0x10000) {
    // U+20AC gives E2 82 AC: the top 4 bits, then two groups of 6.
    b[0] = static_cast<char>(0xE0 | (c >> 12));
    b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    b[2] = static_cast<char>(0x80 | (c & 0x3F));
    Buf.AppendChars(b, 3);
  } else {
    b[0] = static_cast<char>(0xF0 | (c >> 18));
    b[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    b[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    b[3] = static_cast<char>(0x80 | (c & 0x3F));
    Buf.AppendChars(b, 4);
  }
}
