/*
 * Reads a file as a stream whose validity, once lost, never comes back. The constructor opens the
 * file, gives it a buffer and fixes the readable size; reads and seeks then work only while
 * m_Valid holds. The current position lives in the FILE, not in a member.
 */
#include "vexmora_util/util_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

vxm_CUtilStream::~vxm_CUtilStream() = default;

vxm_CUtilStr vxm_CUtilCachedFile::HostPathOf(const vxm_CUtilStr& EnginePath)
{
  vxm_CUtilStrBuf b;
  for (int i = 0; i < EnginePath.GetLen(); ++i)
    b.AppendChar(EnginePath[i] == '\\' ? '/' : EnginePath[i]);
  return b.GetStr();
}

vxm_CUtilCachedFile::vxm_CUtilCachedFile(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                         const vxm_CUtilStr& Mode, const vxm_CUtilStr& Path, int CacheLog2,
                                         std::int64_t Limit)
    : m_File(nullptr), m_Buf(nullptr), m_Size(0), m_Valid(false), m_HostPath(HostPathOf(Path))
{
  const char* why = nullptr;
  if (!Mode.IsEmpty())
    why = "unsupported mode";
  else if (!(m_File = std::fopen(m_HostPath.GetChars(), "rb")))
    why = std::strerror(errno);
  else {
    // A folder opens as a FILE on this host, but is no file to read.
    struct stat st;
    if (fstat(fileno(m_File), &st) != 0 || !S_ISREG(st.st_mode))
      why = "not a regular file";
  }
  // Runs only for a regular file that opened; each failure above or below sets why and ends in the
  // one report.
  if (!why) {
    int log2 = CacheLog2 < 8 ? 8 : CacheLog2 > 20 ? 20 : CacheLog2;
    // CacheLog2 12 gives 4096 bytes; 3 is raised to 8 and gives 256.
    std::size_t bufSize = static_cast<std::size_t>(1) << log2;
    // setvbuf must precede the first seek or read. Without memory the FILE keeps its default
    // buffer.
    m_Buf = static_cast<char*>(std::malloc(bufSize));
    if (m_Buf)
      std::setvbuf(m_File, m_Buf, _IOFBF, bufSize);
    if (fseeko(m_File, 0, SEEK_END) != 0 || (m_Size = ftello(m_File)) < 0 || fseeko(m_File, 0, SEEK_SET) != 0)
      why = "cannot determine the size";
    else if (Limit >= 0 && Limit < m_Size)
      m_Size = Limit;
  }
  if (why) {
    m_Size = 0;
    vxm_UtilMsgReportIfHandler(MsgHandler, 2,
                               vxm_CUtilMsg("util/file/util_cachedfile.cannot_open", "Cannot open file \"[1]\": [2]. ",
                                            {Info, m_HostPath, why}));
    return;
  }
  m_Valid = true;
}

vxm_CUtilCachedFile::~vxm_CUtilCachedFile()
{
  // The FILE may use m_Buf until fclose, so the buffer is freed last.
  if (m_File)
    std::fclose(m_File);
  std::free(m_Buf);
}

bool vxm_CUtilCachedFile::IsValid() { return m_Valid; }

void vxm_CUtilCachedFile::Read(int Cnt, void* Buf)
{
  if (!m_Valid || Cnt <= 0)
    return;
  off_t pos = ftello(m_File);
  // With m_Size 10 and position 8, a Cnt of 4 fails before fread, leaving Buf untouched.
  if (pos < 0 || pos + Cnt > m_Size || std::fread(Buf, 1, static_cast<std::size_t>(Cnt), m_File) != static_cast<std::size_t>(Cnt))
    m_Valid = false;
}

void vxm_CUtilCachedFile::SetPos(std::int64_t Pos)
{
  if (!m_Valid)
    return;
  // Pos equal to m_Size is accepted.
  if (Pos < 0 || Pos > m_Size || fseeko(m_File, static_cast<off_t>(Pos), SEEK_SET) != 0)
    m_Valid = false;
}

std::int64_t vxm_CUtilCachedFile::GetSize() { return m_Size; }
