/*
 * Implements an owning string with an explicit length and a growing buffer for building strings
 * piece by piece. An empty string is a null pointer with length 0, and a non-empty one owns a
 * malloc block of length plus one bytes ending in a zero. Every constructor and assignment keeps
 * this pairing, which is why the comparisons and copies test the length before they touch the
 * characters. The buffer holds no terminator; GetStr adds it by copying into a string.
 */
#include "vexmora_util/util_str.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Returns a block the caller must free, or null when Len is zero or negative. With a positive Len,
// Chars must have that many readable bytes.
char* DupChars(const char* Chars, int Len)
{
  if (Len <= 0)
    return nullptr;
  char* p = static_cast<char*>(std::malloc(static_cast<std::size_t>(Len) + 1));
  if (!p)
    throw std::bad_alloc();
  std::memcpy(p, Chars, static_cast<std::size_t>(Len));
  p[Len] = 0;
  return p;
}
} // namespace

vxm_CUtilStr::vxm_CUtilStr() : m_Chars(nullptr), m_Len(0) {}

vxm_CUtilStr::vxm_CUtilStr(const char* Chars)
    : vxm_CUtilStr(Chars, Chars ? static_cast<int>(std::strlen(Chars)) : 0)
{
}

vxm_CUtilStr::vxm_CUtilStr(const char* Chars, int Len) : m_Chars(DupChars(Chars, Len)), m_Len(Len > 0 ? Len : 0) {}

vxm_CUtilStr::vxm_CUtilStr(const vxm_CUtilStr& Other) : vxm_CUtilStr(Other.m_Chars, Other.m_Len) {}

vxm_CUtilStr::vxm_CUtilStr(vxm_CUtilStr&& Other) noexcept : m_Chars(Other.m_Chars), m_Len(Other.m_Len)
{
  // Without this both objects would free the same block.
  Other.m_Chars = nullptr;
  Other.m_Len = 0;
}

vxm_CUtilStr::~vxm_CUtilStr() { std::free(m_Chars); }

vxm_CUtilStr& vxm_CUtilStr::operator=(const vxm_CUtilStr& Other)
{
  if (this != &Other) {
    // Copying before freeing leaves the string unchanged when the allocation throws.
    char* p = DupChars(Other.m_Chars, Other.m_Len);
    std::free(m_Chars);
    m_Chars = p;
    m_Len = Other.m_Len;
  }
  return *this;
}

vxm_CUtilStr& vxm_CUtilStr::operator=(vxm_CUtilStr&& Other) noexcept
{
  if (this != &Other) {
    std::free(m_Chars);
    m_Chars = Other.m_Chars;
    m_Len = Other.m_Len;
    Other.m_Chars = nullptr;
    Other.m_Len = 0;
  }
  return *this;
}

// The temporary copies Chars before the old block is freed, so Chars may point into this very
// string.
vxm_CUtilStr& vxm_CUtilStr::operator=(const char* Chars) { return *this = vxm_CUtilStr(Chars); }

int vxm_CUtilStr::SearchChar(char Ch, int Start) const
{
  for (int i = Start < 0 ? 0 : Start; i < m_Len; ++i)
    if (m_Chars[i] == Ch)
      return i;
  return -1;
}

int vxm_CUtilStr::SearchCharRev(char Ch, int Start) const
{
  // A Start outside the string means the last character. For an empty string that is -1, so the
  // loop does not run.
  int i = (Start < 0 || Start >= m_Len) ? m_Len - 1 : Start;
  for (; i >= 0; --i)
    if (m_Chars[i] == Ch)
      return i;
  return -1;
}

vxm_CUtilStr vxm_CUtilStr::GetSub(int Start, int Len) const
{
  // A negative Start uses up part of Len: GetSub(-2, 5) on "abcdef" becomes start 0, length 3, and
  // gives "abc".
  if (Start < 0) {
    Len += Start;
    Start = 0;
  }
  if (Start > m_Len)
    Start = m_Len;
  // Comparing with the remaining length avoids the sum Start + Len, which could overflow for a
  // large Len.
  if (Len > m_Len - Start)
    Len = m_Len - Start;
  if (Len <= 0)
    return vxm_CUtilStr();
  return vxm_CUtilStr(m_Chars + Start, Len);
}

// The full length is an upper bound that GetSub cuts to the rest: GetTail(2) on "abcde" asks for 5
// and gets "cde".
vxm_CUtilStr vxm_CUtilStr::GetTail(int Start) const { return GetSub(Start, m_Len); }

vxm_CUtilStr vxm_CUtilStr::ByChar(char Ch) { return vxm_CUtilStr(&Ch, 1); }

vxm_CUtilStr vxm_CUtilStr::operator+(const vxm_CUtilStr& Other) const
{
  vxm_CUtilStr r(*this);
  r += Other;
  return r;
}

vxm_CUtilStr& vxm_CUtilStr::operator+=(const vxm_CUtilStr& Other)
{
  if (Other.m_Len == 0)
    return *this;
  int len = m_Len + Other.m_Len;
  char* p = static_cast<char*>(std::malloc(static_cast<std::size_t>(len) + 1));
  if (!p)
    throw std::bad_alloc();
  if (m_Len)
    std::memcpy(p, m_Chars, static_cast<std::size_t>(m_Len));
  std::memcpy(p + m_Len, Other.m_Chars, static_cast<std::size_t>(Other.m_Len));
  p[len] = 0;
  // The old block goes only after both copies, so appending a string to itself works.
  std::free(m_Chars);
  m_Chars = p;
  m_Len = len;
  return *this;
}

bool vxm_CUtilStr::operator==(const char* Chars) const
{
  // A null pointer compares equal to the empty string.
  if (!Chars)
    return m_Len == 0;
  std::size_t n = std::strlen(Chars);
  return n == static_cast<std::size_t>(m_Len) && (n == 0 || std::memcmp(m_Chars, Chars, n) == 0);
}

bool vxm_CUtilStr::operator==(const vxm_CUtilStr& Other) const
{
  return m_Len == Other.m_Len && (m_Len == 0 || std::memcmp(m_Chars, Other.m_Chars, static_cast<std::size_t>(m_Len)) == 0);
}

bool vxm_CUtilStr::operator<(const vxm_CUtilStr& Other) const
{
  int n = m_Len < Other.m_Len ? m_Len : Other.m_Len;
  int c = n ? std::memcmp(m_Chars, Other.m_Chars, static_cast<std::size_t>(n)) : 0;
  // Bytes compare as unsigned values, and when the common part is equal the shorter string comes
  // first: "ab" is before "abc".
  return c < 0 || (c == 0 && m_Len < Other.m_Len);
}

vxm_CUtilStrBuf::vxm_CUtilStrBuf() : m_Chars(nullptr), m_Len(0), m_Cap(0) {}
vxm_CUtilStrBuf::~vxm_CUtilStrBuf() { std::free(m_Chars); }

void vxm_CUtilStrBuf::AppendChar(char Ch) { AppendChars(&Ch, 1); }

void vxm_CUtilStrBuf::AppendChars(const char* Chars, int Len)
{
  if (Len <= 0)
    return;
  if (m_Len + Len > m_Cap) {
    // Capacity starts at 16 and doubles until the new length fits, so 40 characters added to an
    // empty buffer give 64. Doubling keeps repeated single appends from reallocating each time.
    int cap = m_Cap ? m_Cap : 16;
    while (cap < m_Len + Len)
      cap *= 2;
    // The result goes to p first because a failed realloc leaves the old block alive, and the
    // destructor must still free it.
    char* p = static_cast<char*>(std::realloc(m_Chars, static_cast<std::size_t>(cap)));
    if (!p)
      throw std::bad_alloc();
    m_Chars = p;
    m_Cap = cap;
  }
  std::memcpy(m_Chars + m_Len, Chars, static_cast<std::size_t>(Len));
  m_Len += Len;
}

// The result is an independent copy, so the buffer can be appended to further.
vxm_CUtilStr vxm_CUtilStrBuf::GetStr() const { return vxm_CUtilStr(m_Chars, m_Len); }
