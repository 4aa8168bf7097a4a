// Byte streams of the engine's utility library: the stream interface and a stream over a file.
#pragma once
#include <cstdint>
#include <cstdio>

#include "util/base/util_ptr.h"
#include "vexmora_util/util_msg.h"

// A readable byte stream with a 64-bit size and position; reference counted. A read that cannot
// deliver every byte asked for makes the stream invalid for good.
class vxm_CUtilStream : public vxm_CUtilPtrBase {
public:
  ~vxm_CUtilStream() override;
  virtual bool IsValid() = 0;                    // false after a failed open, seek or read
  virtual void Read(int Cnt, void* Buf) = 0;     // Cnt bytes into Buf; Cnt <= 0 reads nothing
  virtual void SetPos(std::int64_t Pos) = 0;     // byte offset from the start
  virtual std::int64_t GetSize() = 0;            // bytes in the stream; 0 when invalid
};

// A stream over a file. Path may use the engine's backslashes, which become '/' on this host.
class vxm_CUtilCachedFile : public vxm_CUtilStream {
public:
  // Opens Path for reading. Mode "" (the only mode) reads; CacheLog2 sets the read buffer to
  // 2^CacheLog2 bytes (clamped to 2^8 .. 2^20); Limit -1 reads the whole file, a value >= 0 shows only
  // that many bytes. A file that cannot be opened, or a path that is no regular file, gives an invalid stream after a report
  // ("util/file/util_cachedfile.cannot_open", level 2, when there is a handler).
  vxm_CUtilCachedFile(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Mode,
                      const vxm_CUtilStr& Path, int CacheLog2, std::int64_t Limit);
  ~vxm_CUtilCachedFile() override;
  bool IsValid() override;
  void Read(int Cnt, void* Buf) override;
  void SetPos(std::int64_t Pos) override;
  std::int64_t GetSize() override;
  const vxm_CUtilStr& GetHostPath() const { return m_HostPath; } // the path as opened on this host

  // The engine path with every backslash turned into the host's separator.
  static vxm_CUtilStr HostPathOf(const vxm_CUtilStr& EnginePath);

private:
  std::FILE* m_File;
  char* m_Buf;
  std::int64_t m_Size;
  bool m_Valid;
  vxm_CUtilStr m_HostPath;
};
