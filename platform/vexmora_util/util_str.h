// The engine's 8-bit string, its string builder and the constant-string argument.
#pragma once
#include <cstddef>

// Zero-terminated 8-bit string, empty by default; indices and lengths are ints, -1 means "none".
class vxm_CUtilStr {
public:
  vxm_CUtilStr();                                   // empty string
  vxm_CUtilStr(const char* Chars);                  // copy of a zero-terminated string; null gives empty
  vxm_CUtilStr(const char* Chars, int Len);         // copy of Len bytes (which may hold zeros)
  vxm_CUtilStr(const vxm_CUtilStr& Other);
  vxm_CUtilStr(vxm_CUtilStr&& Other) noexcept;
  ~vxm_CUtilStr();
  vxm_CUtilStr& operator=(const vxm_CUtilStr& Other);
  vxm_CUtilStr& operator=(vxm_CUtilStr&& Other) noexcept;
  vxm_CUtilStr& operator=(const char* Chars);

  const char* GetChars() const { return m_Chars ? m_Chars : ""; } // never null, zero-terminated
  int GetLen() const { return m_Len; }                               // bytes without the terminator
  bool IsEmpty() const { return m_Len == 0; }
  char operator[](int Idx) const { return GetChars()[Idx]; }         // unchecked

  // First Ch at or after Start; -1 when absent (a negative Start searches from 0).
  int SearchChar(char Ch, int Start = 0) const;
  // Last Ch at or before Start, searching backwards; Start -1 means from the end; -1 when absent.
  int SearchCharRev(char Ch, int Start = -1) const;
  // Len bytes from Start, clipped to the string.
  vxm_CUtilStr GetSub(int Start, int Len) const;
  // From Start to the end, clipped to the string.
  vxm_CUtilStr GetTail(int Start) const;
  // A string of one character.
  static vxm_CUtilStr ByChar(char Ch);

  vxm_CUtilStr operator+(const vxm_CUtilStr& Other) const;
  vxm_CUtilStr& operator+=(const vxm_CUtilStr& Other);
  bool operator==(const char* Chars) const;         // byte equality with a zero-terminated string
  bool operator==(const vxm_CUtilStr& Other) const;
  bool operator!=(const vxm_CUtilStr& Other) const { return !(*this == Other); }
  bool operator<(const vxm_CUtilStr& Other) const;  // bytewise as unsigned, shorter first on a tie
  bool operator>(const vxm_CUtilStr& Other) const { return Other < *this; }

private:
  char* m_Chars; // owned, null when empty
  int m_Len;
};

// Appends bytes and code points; GetStr gives the text so far.
class vxm_CUtilStrBuf {
public:
  vxm_CUtilStrBuf();
  ~vxm_CUtilStrBuf();
  vxm_CUtilStrBuf(const vxm_CUtilStrBuf&) = delete;
  vxm_CUtilStrBuf& operator=(const vxm_CUtilStrBuf&) = delete;
  void AppendChar(char Ch);
  void AppendChars(const char* Chars, int Len);
  vxm_CUtilStr GetStr() const;
  int GetLen() const { return m_Len; }

private:
  char* m_Chars;
  int m_Len;
  int m_Cap;
};

// A constant character string passed by value (the keys of setup chunks); the pointer is not owned.
class vxm_CUtilCoStr {
public:
  vxm_CUtilCoStr(const char* Chars) : m_Chars(Chars) {}
  const char* GetChars() const { return m_Chars; }

private:
  const char* m_Chars;
};
