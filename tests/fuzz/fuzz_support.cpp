/*
 * Cuts the input bytes into fields, makes fonts through suppliers over a folder, and takes and
 * checks their glyphs; a failed check aborts the process. Messages raised on the way end in the
 * sink, whose count vxm_FuzzParse compares before and after a parse. The shared world and the
 * resource folder are built on first use and then kept, so later runs in the same process reuse
 * them.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "eng/font/std/eng_font_std_vecfont.h"
#include "eng/font/std/eng_font_std_vecparam.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"

void vxm_FuzzCheck(bool Cond, const char* What)
{
  if (Cond)
    return;
  std::fprintf(stderr, "fuzz check failed: %s\n", What);
  std::abort();
}

void vxm_CFuzzMsgSink::Report(int Level, const vxm_CUtilMsg& Msg)
{
  vxm_FuzzCheck(Level >= 1 && Level <= 3, "a message level is 1, 2 or 3");
  vxm_FuzzCheck(!Msg.Key.IsEmpty(), "a message has a key");
  vxm_FuzzCheck(Msg.GetInfoCnt() >= 1, "a message has its context as info 0");
  (void)vxm_UtilMsgFormat(Msg);
  // Counted once per message, after the checks: vxm_FuzzParse expects a difference of exactly 1
  // for a malformed identifier and 0 otherwise.
  ++Cnt;
  if (Level > 1)
    ++CntAbove1;
}

std::uint8_t vxm_CFuzzInput::Byte() { return m_P < m_End ? *m_P++ : 0; }

std::string vxm_CFuzzInput::Line()
{
  const std::uint8_t* start = m_P;
  while (m_P < m_End && *m_P != '\n')
    ++m_P;
  std::string line(start, m_P);
  // "ab\ncd" gives "ab" and leaves the cursor on 'c'. Without a newline the cursor stays at m_End,
  // which it must not pass, because Rest builds a string from m_P to m_End.
  if (m_P < m_End)
    ++m_P;
  return line;
}

std::string vxm_CFuzzInput::Rest()
{
  std::string rest(m_P, m_End);
  m_P = m_End;
  return rest;
}

vxm_CUtilPtr<vxm_CEngFont> vxm_FuzzFontOf(vxm_CCompObj* Obj)
{
  return Obj ? static_cast<vxm_CEngFont*>(Obj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont)) : nullptr;
}

const std::string& vxm_FuzzResDir()
{
  static const std::string* dir = [] {
    // A writable array, since mkdtemp puts the final name in place of the X's.
    char tmpl[] = "/tmp/vxm_fuzz_fontbytes.XXXXXX";
    vxm_FuzzCheck(mkdtemp(tmpl) != nullptr, "a resource folder can be made");
    // Not freed: a static std::string would be destroyed before the exit handler below, registered
    // during its initialisation, could read it.
    auto* d = new std::string(tmpl);
    // The file goes first, as rmdir removes only empty folders.
    std::atexit([] { std::remove((*dir + "/f").c_str()), rmdir(dir->c_str()); });
    return d;
  }();
  return *dir;
}

void vxm_FuzzWriteRes(const std::string& Bytes)
{
  // Mode "wb" empties the file first, so the half and the empty content of vxm_FuzzReloads leave
  // no old tail behind.
  FILE* f = std::fopen((vxm_FuzzResDir() + "/f").c_str(), "wb");
  vxm_FuzzCheck(f != nullptr, "the resource can be written");
  std::fwrite(Bytes.data(), 1, Bytes.size(), f);
  std::fclose(f);
}

const char* const vxm_FuzzVersion = "vexmora_c164x12u";

vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> vxm_FuzzMakeVecSuppl(vxm_CFuzzMsgSink* Sink, vxm_CCompRegistry* Registry,
                                                               vxm_CCompResMgr* ResMgr, vxm_CUtilMemPool* MemPool,
                                                               const char* FontDir)
{
  // Registered before SetupInit, whose chunk refers to "env" by name. Callers pass a registry that
  // has no "env" yet.
  Registry->Add("env", new vxm_CCompEnv(ResMgr, MemPool, new vxm_CUtilAtomMgr()));
  vxm_CUtilPtr<vxm_CEngFontStdVecFontSuppl> s(new vxm_CEngFontStdVecFontSuppl());
  vxm_CUtilQlbChunk chunk;
  chunk.Add("env", "env", "fuzz setup");
  s->SetupInit(Sink, "fuzz", Registry, &chunk);
  s->SetupDone();
  // The setup takes the Windows fonts folder; '@' names read FontDir instead.
  s->FontDir = FontDir;
  return s;
}

vxm_SFuzzWorld& vxm_SFuzzWorld::Get()
{
  // Each part is made before those that take it as an argument, so the order matters. The world is
  // never deleted.
  static vxm_SFuzzWorld* world = [] {
    auto* w = new vxm_SFuzzWorld();
    w->Sink = new vxm_CFuzzMsgSink();
    w->ResMgr = new vxm_CCompResMgr(w->Sink, VXM_FUZZ_RES_DIR);
    // The fonts folder of '@' names is the same folder.
    w->RastSuppl = new vxm_CEngFontStdRastFontSuppl(w->Sink, "fuzz", w->ResMgr, VXM_FUZZ_RES_DIR "/");
    w->MemPool = new vxm_CUtilMemPool();
    w->Registry = new vxm_CCompRegistry();
    w->VecSuppl = vxm_FuzzMakeVecSuppl(w->Sink, w->Registry, w->ResMgr, w->MemPool, VXM_FUZZ_RES_DIR "/");
    w->Registry->Add("vecfonts", w->VecSuppl);
    return w;
  }();
  return *world;
}

std::vector<int> vxm_FuzzCodesOf(FT_Face Face)
{
  std::vector<int> codes = {'A', 'g', ' ', 0xE9, 0x6C34};
  if (Face) {
    FT_UInt index = 0;
    FT_ULong c = FT_Get_First_Char(Face, &index);
    // The end is told by index 0, not by the code. A face with 3 mapped characters gives 8 codes;
    // one that maps 'A' early lists it twice.
    for (int n = 0; index != 0 && n < 16; ++n, c = FT_Get_Next_Char(Face, c, &index))
      codes.push_back(static_cast<int>(c));
  }
  return codes;
}

std::vector<vxm_SFuzzVecGlyphSeen> vxm_FuzzUseVecFont(vxm_CEngFont* Font)
{
  auto* font = static_cast<vxm_CEngFontStdVecFont*>(Font);
  vxm_FuzzCheck(font->IsVectorizable() && !font->IsRasterizable(), "a vector font is vectorizable only");
  const std::vector<int> codes = vxm_FuzzCodesOf(font->Face ? font->Face->GetFace() : nullptr);
  vxm_CUtilMemPool pool;
  vxm_CUtilMemPoolFrm frame(&pool);
  std::vector<vxm_SFuzzVecGlyphSeen> seen;
  long long verts = 0;
  for (int code : codes) {
    // Tested before each glyph, so the last one may overshoot: at 32767 vertices another glyph is
    // still taken.
    if (verts >= vxm_FuzzVecVertBudget)
      break;
    vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(code);
    if (!g) {
      // An absent glyph keeps its place in the list, so one that appears or vanishes on a reload
      // breaks the comparison.
      seen.push_back({false, 0, 0, 0, 0, 0, 0, 0});
      continue;
    }
    // Starting values that fail the checks below if GetGeometry leaves them unset.
    int n = -1, outCnt = -1, triCnt = -1;
    vxm_CUtilVec2f *points = nullptr, *normals = nullptr;
    float* coords = nullptr;
    unsigned int *outline = nullptr, *interior = nullptr;
    g->GetGeometry(&pool, n, points, normals, coords, outCnt, outline, triCnt, interior);
    vxm_FuzzCheck(n >= 0 && outCnt >= 0 && triCnt >= 0 && outCnt % 2 == 0 && triCnt % 3 == 0,
                  "a glyph's counts are whole edges and triangles");
    vxm_FuzzCheck(points && normals && outline && interior && (n == 0 || coords), "a glyph's arrays are there");
    for (int i = 0; i < outCnt; ++i)
      vxm_FuzzCheck(outline[i] < static_cast<unsigned int>(n), "an outline index names a vertex");
    for (int i = 0; i < triCnt; ++i)
      vxm_FuzzCheck(interior[i] < static_cast<unsigned int>(n), "an interior index names a vertex");
    for (int i = 1; i < n; ++i)
      vxm_FuzzCheck(!(coords[i] < coords[i - 1]), "arc lengths never decrease");
    seen.push_back({true, n, outCnt, triCnt, g->GetStart().x, g->GetStart().y, g->GetAdvance().x, g->GetAdvance().y});
    verts += n;
  }
  (void)font->CalcTextAdvance("Ag");
  (void)font->GetHeight();
  (void)font->GetLineAdvance();
  return seen;
}

// Both bounds are exclusive: "f#12,,300" is slow, while counts of 40, 256 and 1e30 are not.
bool vxm_FuzzVecDescIsSlow(const vxm_CUtilStr& Desc)
{
  // Parsed quietly: the supplier reports a malformed identifier itself.
  vxm_CUtilPtr<vxm_CUtilMsgHandlerRecorder> quiet(new vxm_CUtilMsgHandlerRecorder());
  const float subdiv = vxm_CEngFontStdVecParam::CalcParamOfStr(quiet, "fuzz", Desc).SubdivPerRad;
  // From 1e6 on, the curves of a letter (turning by radians in all) ask for millions of steps and the glyph is
  // refused at once; between 256 and that a glyph may come close to the bound.
  return subdiv > 256.0f && subdiv < 1e6f;
}
