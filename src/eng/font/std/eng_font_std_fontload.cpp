/*
 * Brings a font from its name to an open FreeType face and answers questions about that face. A
 * loading font first reads the whole file into memory, from the fonts folder for '@' names or from
 * the resource manager otherwise, then opens a face on those bytes and puts it in a holder that
 * closes it. Trouble is reported through the message handler and comes back as false or null,
 * except for an oversized file, which throws. The metric helpers read the face's current size, and
 * the text walks at the end work through the font interface, not on the face.
 */
#include "eng/font/std/eng_font_std_fontload.h"

#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "util/base/util_allocator.h"
#include "util/base/util_msgreport.h"
#include "vexmora_util/util_stream.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_fontload";

vxm_CEngFontStdFtFace::vxm_CEngFontStdFtFace(FT_Face F) : Face(F) {}

vxm_CEngFontStdFtFace::~vxm_CEngFontStdFtFace()
{
  // The library that opened the face must still be running: FT_Done_FreeType destroys the faces
  // left open on it, and this call would then reach freed memory. Whoever holds both lets go of
  // this holder first.
  if (Face)
    FT_Done_Face(Face);
}

bool vxm_EngFontStdIsFontsFolderName(const vxm_CUtilStr& File)
{
  const std::string_view name(File.GetChars(), static_cast<std::size_t>(File.GetLen()));
  if (!name.empty() && (name[0] == '/' || name[0] == '\\'))
    return false;
  // A name such as "C:a.ttf" has no leading separator, yet Windows takes it relative to that
  // drive's current folder, so the letter and colon alone are enough to refuse it.
  if (name.size() > 1 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
    return false;
  // Components between separators of either kind; ".." would climb out of the folder.
  std::size_t start = 0;
  // Runs one step past the last character so that the final component is tested too: in "a/.." the
  // separator at 1 ends "a", and i = 4 ends "..". Whole components are compared, so "a..b" passes.
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '/' || name[i] == '\\') {
      if (name.substr(start, i - start) == "..")
        return false;
      start = i + 1;
    }
  }
  return true;
}

vxm_CUtilStr vxm_EngFontStdFontsFolderPath(const vxm_CUtilStr& FontDir, const vxm_CUtilStr& Name)
{
  // Nothing is put between the two parts, so FontDir "fonts/" and Name "@a.ttf" give
  // "fonts/a.ttf".
  return FontDir + Name.GetTail(1);
}

bool vxm_EngFontStdReadFontFile(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                                const vxm_CUtilStr& FontDir, vxm_CCompResMgr* ResMgr, vxm_CUtilNotifRecip* Recip,
                                const vxm_CEngFontStdLoadNotes& Notes, int& FileSize,
                                vxm_CUtilOwnArray<unsigned char>& FileData)
{
  // Cleared before the first early return. Once the size is known, a later failure returns false
  // with FileSize still set, so callers go by the result and not by the size.
  FileSize = 0;
  vxm_CUtilPtr<vxm_CUtilStream> stream;
  if (Name.GetLen() > 0 && Name[0] == '@') {
    if (!vxm_EngFontStdIsFontsFolderName(Name.GetTail(1))) {
      // The list counts from zero: Info is entry 0 and does not appear in the text, which is why
      // Name is [1].
      vxm_UtilMsgReportError(MsgHandler,
                             vxm_CUtilMsg("mod/font/lib_font_fontmgr.font_file_name",
                                          "Font file name \"[1]\" does not name a file inside the fonts folder. ",
                                          {Info, Name}));
      return false;
    }
    stream =
        VXM_NEW(kSrc) vxm_CUtilCachedFile(MsgHandler, Info, "", vxm_EngFontStdFontsFolderPath(FontDir, Name), 10, -1);
    if (!stream)
      return false;
    // Reported as soon as the stream object exists; its validity is tested further down, so this
    // note does not prove that the file could be read.
    vxm_UtilMsgReportNote(MsgHandler, Notes.FileNote);
  } else {
    // Without a resource manager the resource yields no stream.
    if (!ResMgr)
      return false;
    vxm_CUtilStr resInfo;
    bool final = false;
    ResMgr->GetResStream(Info, Name, 1, 1, resInfo, stream, final, Recip);
    if (!stream)
      return false;
    vxm_UtilMsgReportNote(MsgHandler, Notes.ResNote);
  }

  const std::int64_t size = stream->GetSize();
  // Keeps the low 32 bits as a signed number, which the next line widens and compares. A size
  // above 2147483647 comes back different: 3000000000 turns into -1294967296, and 4294967296 into
  // 0.
  FileSize = static_cast<int>(static_cast<std::uint32_t>(size));
  if (static_cast<std::int64_t>(FileSize) != size) {
    FileSize = 0;
    vxm_UtilMsgThrow(MsgHandler,
                     vxm_CUtilMsg("mod/font/lib_font_font.font_file_size", "Font file size too large.", {Info}));
  }
  if (!stream->IsValid())
    return false;
  // An empty file skips the read and still gives true with FileData untouched, so FileSize has to
  // be checked before a face is opened on the bytes.
  if (FileSize > 0) {
    FileData.Alloc(FileSize);
    if (!FileData) // the heap gave nothing: nothing can be read
      return false;
    stream->SetPos(0);
    // The call's own result is not used; a failed read shows in the stream's validity, tested
    // right after.
    stream->Read(FileSize, FileData);
    if (!stream->IsValid())
      return false;
  }
  return true;
}

void vxm_EngFontStdReportFtError(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                                 int Err, const char* Context)
{
  vxm_UtilMsgReportError(MsgHandler,
                         vxm_CUtilMsg("mod/font/lib_font_font.freetype_error", "Font \"[1]\". Context [2]. Error: [#3]",
                                      {Info, Name, Context, vxm_EngFontStdFreeTypeErrorStr(Err)}));
}

bool vxm_EngFontStdCheckFtError(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                                int Err, const char* Context)
{
  if (Err == 0)
    return true;
  vxm_EngFontStdReportFtError(MsgHandler, Info, Name, Err, Context);
  return false;
}

double vxm_EngFontStdFacePixelEm(FT_Face Face)
{
  return Face->size ? std::max(Face->size->metrics.x_ppem, Face->size->metrics.y_ppem) : 0;
}

// The widest real glyphs (ligatures, long dashes, stacked marks) span about two em; bold, slant and hinting add a
// few pixels. 8 em, stretched as far as a transform stretches, plus 16 pixels leaves room for every real font,
// while a damaged outline that claims thousands of em is refused before anything is made of it.
long vxm_EngFontStdGlyphSideLimit(double Em, double Stretch)
{
  // For example, 32 pixels per em stretched 1.5 times give 8 * 32 * 1.5 + 16 = 400 pixels.
  const double limit = 8.0 * Em * Stretch + 16.0;
  return limit < 65536.0 ? static_cast<long>(limit) : 65536L; // also for a NaN stretch
}

void vxm_EngFontStdOutlinePixelSize(const FT_Outline& Outline, long& Width, long& Height)
{
  // The control box encloses all points of the outline, control points included, so it may be
  // larger than the drawn shape but not smaller.
  FT_BBox box;
  FT_Outline_Get_CBox(&Outline, &box);
  // In 26.6 units the upper edge is rounded up and the lower one down: xMin -10 and xMax 70 give 2
  // - (-1) = 3 columns. This relies on the right shift of a negative number rounding downwards.
  Width = ((box.xMax + 63) >> 6) - (box.xMin >> 6);
  Height = ((box.yMax + 63) >> 6) - (box.yMin >> 6);
}

void vxm_EngFontStdReportGlyphTooLarge(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                       const vxm_CUtilStr& Name, int Code, long Width, long Height)
{
  vxm_UtilMsgReportError(
      MsgHandler, vxm_CUtilMsg("mod/font/lib_font_font.glyph_too_large",
                               "Font \"[1]\". The glyph of code point [2] would be [3] x [4] pixels, far beyond its "
                               "size; it is left out. ",
                               {Info, Name, vxm_CUtilStrUtil::StrOfInt(Code, 0, 0),
                                vxm_CUtilStrUtil::StrOfIntps(Width, 0, 0), vxm_CUtilStrUtil::StrOfIntps(Height, 0, 0)}));
}

vxm_CUtilVec2f vxm_EngFontStdLineAdvance(bool Vertical, float Height)
{
  return Vertical ? vxm_CUtilVec2f(Height, 0.0f) : vxm_CUtilVec2f(0.0f, Height);
}

const char* vxm_EngFontStdFaceFormat(FT_Face Face)
{
  const char* f = Face ? FT_Get_Font_Format(Face) : nullptr;
  // The empty string instead of null lets callers hand the result straight to strcmp.
  return f ? f : "";
}

bool vxm_EngFontStdIsTrueTypeFace(FT_Face Face)
{
  const char* f = vxm_EngFontStdFaceFormat(Face);
  return std::strcmp(f, "TrueType") == 0 || std::strcmp(f, "Type 42") == 0;
}

FT_Face vxm_EngFontStdOpenFace(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Name,
                               vxm_CEngFontStdFreeTypeLib* FreeTypeLib, const unsigned char* Data, int Size)
{
  FT_Face face = nullptr;
  // Without a FreeType library the bytes are treated as refused.
  if (!FreeTypeLib)
    return nullptr;
  // FreeType does not copy the bytes, so Data must stay in place and unchanged until the face is
  // closed. Index 0 takes the first face of a font collection.
  if (!vxm_EngFontStdCheckFtError(MsgHandler, Info, Name,
                                  FT_New_Memory_Face(FreeTypeLib->GetLib(), Data, Size, 0, &face),
                                  "FT_New_Memory_Face"))
    return nullptr;
  // Windows FNT/FON faces come with one character map that FreeType leaves unselected; without it every code
  // point would map to glyph 0.
  if (face && !face->charmap && face->num_charmaps > 0 &&
      std::strcmp(vxm_EngFontStdFaceFormat(face), "Windows FNT") == 0)
    FT_Set_Charmap(face, face->charmaps[0]);
  // The caller owns the face from here on and passes it to vxm_EngFontStdNewFaceHolder, which
  // closes it even when no holder can be made.
  return face;
}

namespace {
// The size metrics of the holder's face, or null.
const FT_Size_Metrics* MetricsOf(const vxm_CEngFontStdFtFace* Holder)
{
  FT_Face f = Holder ? Holder->GetFace() : nullptr;
  return f && f->size ? &f->size->metrics : nullptr;
}
} // namespace

float vxm_EngFontStdFtPosToFloat(long Pos) { return static_cast<float>(Pos) / 64.0f; }

float vxm_EngFontStdFaceHeight(const vxm_CEngFontStdFtFace* Holder)
{
  const FT_Size_Metrics* m = MetricsOf(Holder);
  return m ? vxm_EngFontStdFtPosToFloat(m->height) : 0.0f;
}

float vxm_EngFontStdFaceAscender(const vxm_CEngFontStdFtFace* Holder)
{
  const FT_Size_Metrics* m = MetricsOf(Holder);
  return m ? vxm_EngFontStdFtPosToFloat(m->ascender) : 0.0f;
}

float vxm_EngFontStdFaceDescender(const vxm_CEngFontStdFtFace* Holder)
{
  const FT_Size_Metrics* m = MetricsOf(Holder);
  // FreeType counts upwards from the baseline, so a descender of -256 becomes 4.0 here.
  return m ? -vxm_EngFontStdFtPosToFloat(m->descender) : 0.0f;
}

vxm_CUtilVec2f vxm_EngFontStdCalcTextAdvance(vxm_CEngFont& Font, const vxm_CUtilStr& Text)
{
  vxm_CUtilVec2f adv(0.0f, 0.0f);
  // Up to the first zero byte; a malformed sequence decodes to no code point and adds nothing.
  for (const char* p = Text.GetChars(); *p;) {
    // Parse moves p past the sequence it decodes; the loop has no other step.
    vxm_CUtilPtr<vxm_CEngGlyph> g = Font.GetGlyph(vxm_CUtilUnicodeStr::Parse(p));
    if (g)
      adv += g->GetAdvance();
  }
  return adv;
}

void vxm_EngFontStdPrepareText(vxm_CEngFont& Font, const vxm_CUtilStr& Text)
{
  // Walks the text as vxm_EngFontStdCalcTextAdvance does, so it requests the same glyphs that
  // measuring this text will need.
  for (const char* p = Text.GetChars(); *p;)
    Font.GetGlyph(vxm_CUtilUnicodeStr::Parse(p));
}
