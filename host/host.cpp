// The host plays the engine: it loads the font module through its entrance, prints what the module
// says of itself, creates the root supplier and asks it for the suppliers named on the command line;
// given a raster font identifier it also sets up a raster font supplier and lists the font's metrics
// and the glyphs of a text, or draws the text into a font texture and writes the texture that a
// graphics manager receives as a PNG file; given a vector font identifier it writes the text's
// outlines and triangles as an SVG file.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host_svg.h"
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_comp/comp_modulelib.h"
#include "vexmora_drv_interf/drv_gfx.h"
#include "vexmora_drv_interf/drv_texpng.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_eng_interf/engi_fonttex.h"
#include "vexmora_eng_interf/engi_gfx.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_msghandler.h"
#include "vexmora_util/util_qlb.h"
#include "vexmora_util/util_strutil.h"

namespace {
// Passed with each object request in this host, from the root supplier down to fonts and textures,
// and shown in the help text. The module's compatibility tag is only printed, not compared with it
// here.
const char* const kVersion = "vexmora_c164x12u";

// The text is a printf format: its one conversion takes kVersion, so a literal percent sign added
// to it must be doubled. The defaults it quotes are written out by hand and have to follow
// DrawArgs and the initial values in main.
void PrintHelp()
{
  std::printf(
      "usage: host [--module FILE] [--info TEXT] [--res DIR] [--windir DIR]\n"
      "            [--rast FONT_ID [--text TEXT]] [SUPPLIER...]\n"
      "       host [...] --vec FONT_ID [--text TEXT] [--svg FILE]\n"
      "       host [...] --draw FONT_ID [--tex TEX_STR] [--pos X,Y] [--align LETTERS] [--colour R,G,B,A]\n"
      "            [--text TEXT] [--png FILE]\n"
      "\n"
      "Loads the standard font module (by default the one built beside this host) through its entrance,\n"
      "prints its compatibility tag, name and build identification, creates its root supplier (the credits\n"
      "note appears on standard error) and asks it, at version %s, for each SUPPLIER named\n"
      "(rastfontsuppl, vecfontsuppl, texsuppl, modelsuppl).\n"
      "\n"
      "  --rast FONT_ID  a raster font identifier 'resource#size,options' (options: v vertical, s oblique,\n"
      "                  b bold, m monochrome), e.g. \"DejaVuSans.ttf#32,\"; a resource beginning with '@' is a\n"
      "                  file of the fonts folder (the Windows directory's FONTS). Lists the font's metrics\n"
      "                  and, for each character of the text, its start, advance and inked size in pixels.\n"
      "  --vec FONT_ID   a vector font identifier 'resource#size,options,subdivisions' (size 0: unscaled,\n"
      "                  font units / 64; options v, s, b; curve steps per radian, default 5), e.g.\n"
      "                  \"DejaVuSans.ttf#48,,5\". Lists the font's metrics and each glyph's points, edges and\n"
      "                  triangles, and writes the text's outlines, normals (red ticks) and interior\n"
      "                  triangles as an SVG file.\n"
      "  --svg FILE      where --vec writes the SVG (default host-vec.svg).\n"
      "  --draw FONT_ID  draws the text with that raster font into a font texture (from the supplier\n"
      "                  texsuppl) cleared to opaque white, gets the texture of one graphics manager and\n"
      "                  writes it as an RGBA PNG file.\n"
      "  --tex TEX_STR   the font texture string 'width,height|letters' (default \"320,64|\").\n"
      "  --pos X,Y       the text's reference point in texture pixels, y down (default 160,32).\n"
      "  --align LETTERS how the text sits at the point: l, c or r across, b (baseline), m or t (top of\n"
      "                  the ascender) up and down (default cm).\n"
      "  --colour R,G,B,A the text colour, each 0 to 1 (default 0,0,0,1).\n"
      "  --png FILE      where --draw writes the PNG (default host-text.png).\n"
      "  --text TEXT     the UTF-8 text for --rast, --vec and --draw (default \"Hello\").\n"
      "  --res DIR       the resource folder (default /usr/share/fonts/truetype/dejavu).\n"
      "  --windir DIR    the Windows directory (sets VXM_WINDOWS_DIR; the fonts folder is DIR/FONTS).\n"
      "\n"
      "Messages go to standard error, one per line. Exit status: 0 when the module loaded (and the font,\n"
      "when one was asked for, was created, and the PNG, when one was asked for, was written), 1 otherwise,\n"
      "2 on bad usage.\n",
      kVersion);
}

// The inked box of a glyph drawn through the engine's glyph interface: left, top, width, height.
void InkBox(vxm_CEngGlyph* Glyph, int Box[4])
{
  // The glyph is drawn with its start at (128, 128) of a 512 by 512 bitmap, which leaves 128
  // pixels for ink to the left and above and 384 to the right and below. Larger glyphs need a
  // larger canvas here.
  const int size = 512, origin = 128;
  vxm_CUtilPtr<vxm_CUtilBitmap> bmp(new vxm_CUtilBitmap(size, size, 0));
  Glyph->DrawBitmap(bmp, vxm_CUtilVec2f(static_cast<float>(origin), static_cast<float>(origin)), 0xFFFFFFFFu);
  // The minima start past the last pixel and the maxima before the first, so the first inked pixel
  // sets all four. x1 stays at -1 when no pixel is inked.
  int x0 = size, y0 = size, x1 = -1, y1 = -1;
  const unsigned int* px = bmp->Pixels;
  // Any nonzero pixel counts as ink, so faint antialiased edges widen the box too.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (px[y * size + x]) {
        x0 = x < x0 ? x : x0;
        y0 = y < y0 ? y : y0;
        x1 = x > x1 ? x : x1;
        y1 = y > y1 ? y : y1;
      }
  // A glyph without ink, such as a space, gets a box of zeros; the subtraction below would
  // otherwise give a negative size.
  if (x1 < 0) {
    Box[0] = Box[1] = Box[2] = Box[3] = 0;
    return;
  }
  // Back to coordinates from the glyph's start: ink in columns 130 to 139 gives left 2 and width
  // 10. Left and top are negative for ink before or above the start.
  Box[0] = x0 - origin;
  Box[1] = y0 - origin;
  Box[2] = x1 - x0 + 1;
  Box[3] = y1 - y0 + 1;
}

// A supplier of the module from the root supplier, set up with the engine's environment "env" of the
// registry, or null after a message.
vxm_CUtilPtr<vxm_CCompObj> SetUpSuppl(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root,
                                      vxm_CCompRegistry* Registry, const char* Ident, vxm_CCompSuppl*& Suppl)
{
  // Cleared first, so that after every early return the callers need only test Suppl. On success
  // it points into the returned object and is usable only while the caller holds that object.
  Suppl = nullptr;
  vxm_CUtilPtr<vxm_CCompObj> supplObj = vxm_CompSupplObj(Handler, Info, Root, Ident, kVersion);
  if (!supplObj)
    return supplObj;
  // Both interfaces are looked up before either is used, so an object lacking one of them is
  // turned down without being half set up.
  auto* suppl = static_cast<vxm_CCompSuppl*>(supplObj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSuppl));
  auto* setup = static_cast<vxm_CCompSetup*>(supplObj->RttiCast(&vxm_UtilRttiDesc_vxm_CCompSetup));
  if (!suppl || !setup) {
    std::fprintf(stderr, "host: %s is not a supplier with a setup\n", Ident);
    return vxm_CUtilPtr<vxm_CCompObj>();
  }
  vxm_CUtilQlbChunk chunk;
  // The environment is passed by name; it must be the name under which main adds it to the
  // registry.
  chunk.Add("env", "env", "host");
  // Suppl is handed out only after both setup calls, so no caller can ask for a font or a texture
  // before the setup is finished.
  setup->SetupInit(Handler, Info, Registry, &chunk);
  setup->SetupDone();
  Suppl = suppl;
  return supplObj;
}

// The font of FontId from the module's raster (or, with Vector, vector) font supplier, or null after a line
// saying so; FontObj holds it.
vxm_CEngFont* MakeFont(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root, vxm_CCompRegistry* Registry,
                       const char* FontId, vxm_CUtilPtr<vxm_CCompObj>& FontObj, bool Vector = false)
{
  // The supplier's holder is local, so this function's hold on it ends on return and the caller
  // goes on with the font object alone.
  vxm_CCompSuppl* suppl = nullptr;
  vxm_CUtilPtr<vxm_CCompObj> supplObj =
      SetUpSuppl(Handler, Info, Root, Registry, Vector ? "vecfontsuppl" : "rastfontsuppl", suppl);
  if (!suppl)
    return nullptr;
  FontObj = vxm_CompSupplObj(Handler, Info, suppl, FontId, kVersion);
  // The font is the same object seen through another interface, not a second one to release; it
  // lives as long as FontObj holds it.
  vxm_CEngFont* font = FontObj ? static_cast<vxm_CEngFont*>(FontObj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFont)) : nullptr;
  if (!font)
    std::printf("%s font %s: none\n", Vector ? "vector" : "raster", FontId);
  return font;
}

// Prints a font's metrics and the advance of Text.
void PrintMetrics(vxm_CEngFont* Font, const char* Kind, const char* FontId, const char* Type, const char* Text)
{
  const vxm_CUtilVec2f line = Font->GetLineAdvance();
  std::printf("%s font %s: %s\n", Kind, FontId, Type);
  std::printf("  height %g  ascender %g  descender %g  line advance (%g, %g)\n", Font->GetHeight(), Font->GetAscender(),
              Font->GetDescender(), line.x, line.y);
  const vxm_CUtilVec2f adv = Font->CalcTextAdvance(Text);
  std::printf("  text \"%s\": advance (%g, %g)\n", Text, adv.x, adv.y);
}

// Returns the process's exit status: 0 when the SVG was written, 1 when the font or the file could
// not be made. The metrics are printed before the writing, so they appear even if that fails.
int WriteVectorFontSvg(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root,
                       vxm_CCompRegistry* Registry, vxm_CUtilMemPool* Pool, const char* FontId, const char* Text,
                       const char* Svg)
{
  vxm_CUtilPtr<vxm_CCompObj> fontObj;
  vxm_CEngFont* font = MakeFont(Handler, Info, Root, Registry, FontId, fontObj, true);
  if (!font)
    return 1;
  PrintMetrics(font, "vector", FontId, fontObj->RttiTypeName(), Text);
  if (!vxm_HostWriteTextSvg(font, Pool, Text, Svg))
    return 1;
  // realpath resolves only a path that exists, hence after the writing, and needs a buffer of
  // PATH_MAX bytes. If it fails, the path is shown as given.
  char full[PATH_MAX];
  std::printf("wrote SVG: %s\n", realpath(Svg, full) ? full : Svg);
  return 0;
}

// Returns exit status 1 only when there is no font; a character without a glyph gets its own line
// and the listing goes on.
int ListRasterFont(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root, vxm_CCompRegistry* Registry,
                   const char* FontId, const char* Text)
{
  vxm_CUtilPtr<vxm_CCompObj> fontObj;
  vxm_CEngFont* font = MakeFont(Handler, Info, Root, Registry, FontId, fontObj);
  if (!font)
    return 1;
  PrintMetrics(font, "raster", FontId, fontObj->RttiTypeName(), Text);
  // Parse moves p past one character while "at" keeps its start, so p - at is the character's
  // length in bytes. For the two bytes C3 A9 the line shows U+00E9 and prints both bytes. The loop
  // ends only at the terminating zero, so Parse has to advance on each call.
  for (const char* p = Text; *p;) {
    const char* at = p;
    int code = vxm_CUtilUnicodeStr::Parse(p);
    vxm_CUtilPtr<vxm_CEngGlyph> g = font->GetGlyph(code);
    // A code that is not positive is shown as U+0000, though GetGlyph was given the value as
    // parsed.
    std::printf("  U+%04X '%.*s': ", code > 0 ? code : 0, static_cast<int>(p - at), at);
    if (!g) {
      std::printf("no glyph\n");
      continue;
    }
    int box[4];
    InkBox(g, box);
    vxm_CUtilVec2f st = g->GetStart(), ad = g->GetAdvance();
    // The box holds left, top, width, height, but the line gives the size first and the position
    // after it.
    std::printf("start (%g, %g)  advance (%g, %g)  inked %d x %d at (%d, %d)\n", st.x, st.y, ad.x, ad.y, box[2], box[3],
                box[0], box[1]);
  }
  return 0;
}

// What --draw draws.
struct DrawArgs {
  // Null means that --draw was not given, which main tests. All strings in here are borrowed from
  // argv or are literals, so nothing is freed.
  const char* FontId = nullptr;
  const char* TexStr = "320,64|";
  // The centre of the default 320 by 64 texture. It does not follow TexStr: another texture size
  // usually wants another position as well.
  float Pos[2] = {160.0f, 32.0f};
  const char* Align = "cm";
  float Colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const char* Png = "host-text.png";
};

// Count floats separated by ',' from Text into Out; false (Out partly written) unless there are exactly
// that many numbers.
bool ParseFloats(const char* Text, int Count, float* Out)
{
  vxm_CUtilStr rest(Text);
  for (int i = 0; i < Count; ++i) {
    // Each number but the last ends at the next comma, and a missing one fails at once. The last
    // takes all that is left: "160,32" gives "160" up to the comma at 3, then "32", while the
    // "32,5" left over from "160,32,5" goes to ParseFloat whole.
    const int comma = i + 1 < Count ? rest.SearchChar(',', 0) : rest.GetLen();
    if (comma < 0 || !vxm_CUtilStrUtil::ParseFloat(Out[i], rest.GetSub(0, comma)))
      return false;
    rest = rest.GetTail(comma + 1);
  }
  return true;
}

// Returns the exit status, 1 as soon as the font, the texture supplier, the texture or the PNG
// fails. Both suppliers are set up from the same registry and so get the same environment.
int DrawTextToPng(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root, vxm_CCompRegistry* Registry,
                  const DrawArgs& Args, const char* Text)
{
  vxm_CUtilPtr<vxm_CCompObj> fontObj;
  vxm_CEngFont* font = MakeFont(Handler, Info, Root, Registry, Args.FontId, fontObj);
  if (!font)
    return 1;
  vxm_CCompSuppl* texSuppl = nullptr;
  vxm_CUtilPtr<vxm_CCompObj> texSupplObj = SetUpSuppl(Handler, Info, Root, Registry, "texsuppl", texSuppl);
  if (!texSuppl)
    return 1;
  vxm_CUtilPtr<vxm_CCompObj> texObj = vxm_CompSupplObj(Handler, Info, texSuppl, Args.TexStr, kVersion);
  vxm_CEngFontTex* tex =
      texObj ? static_cast<vxm_CEngFontTex*>(texObj->RttiCast(&vxm_UtilRttiDesc_vxm_CEngFontTex)) : nullptr;
  if (!tex) {
    std::printf("font texture %s: none\n", Args.TexStr);
    return 1;
  }
  int w = 0, h = 0, d = 0;
  tex->GetSize(w, h, d);
  // The background has to come before the text, since clearing afterwards would wipe it out.
  tex->Clear(vxm_CUtilVec4f(1.0f, 1.0f, 1.0f, 1.0f));
  const float* c = Args.Colour;
  tex->DrawText(Info, font, Args.Pos[0], Args.Pos[1], Args.Align, vxm_CUtilVec4f(c[0], c[1], c[2], c[3]), Text);
  std::printf("font texture %s: %d x %d, \"%s\" drawn with %s at (%g, %g), alignment \"%s\"\n", Args.TexStr, w, h, Text,
              Args.FontId, Args.Pos[0], Args.Pos[1], Args.Align);
  // One graphics manager with its driver: the texture it receives is what is written.
  vxm_CUtilPtr<vxm_CEngGfxMgr> mgr(new vxm_CEngGfxMgr(new vxm_CDrvGfxEng()));
  // Asked for once the drawing is complete, so that the manager's texture is taken from the
  // finished picture.
  vxm_CUtilPtr<vxm_CEngTexGfx> texGfx = tex->GetTexGfx(mgr);
  vxm_CDrvGfxTex* drvTex = texGfx ? texGfx->GetDrvTex() : nullptr;
  if (!vxm_DrvGfxTexWritePng(Handler, Info, drvTex, Args.Png))
    return 1;
  char full[PATH_MAX];
  std::printf("wrote PNG: %s\n", realpath(Args.Png, full) ? full : Args.Png);
  return 0;
}
} // namespace

// Options are read in full before the module is touched, so bad usage returns 2 without loading
// anything. The module's objects then live in an inner block that ends before the module is
// unloaded.
int main(int argc, char** argv)
{
  // The default comes from a macro set by the build. This and the other option strings point to
  // literals or into argv, which last as long as main.
  const char* modulePath = VXM_HOST_MODULE_PATH;
  const char* info = "host";
  const char* resDir = "/usr/share/fonts/truetype/dejavu";
  const char* rast = nullptr;
  const char* vec = nullptr;
  const char* svg = "host-vec.svg";
  const char* text = "Hello";
  DrawArgs draw;
  std::vector<const char*> suppls;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    // An option that needs a value matches its branch only if another argument follows; as the
    // last argument it falls through to the error for incomplete options. The value is taken as it
    // stands, so "--text --rast" sets the text to "--rast".
    bool hasValue = i + 1 < argc;
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      PrintHelp();
      return 0;
    } else if (!std::strcmp(a, "--module") && hasValue) {
      modulePath = argv[++i];
    } else if (!std::strcmp(a, "--info") && hasValue) {
      info = argv[++i];
    } else if (!std::strcmp(a, "--res") && hasValue) {
      resDir = argv[++i];
    } else if (!std::strcmp(a, "--windir") && hasValue) {
      // Set while parsing, before the module is loaded, so the module finds the variable from its
      // first code on.
      setenv("VXM_WINDOWS_DIR", argv[++i], 1);
    } else if (!std::strcmp(a, "--rast") && hasValue) {
      rast = argv[++i];
    } else if (!std::strcmp(a, "--vec") && hasValue) {
      vec = argv[++i];
    } else if (!std::strcmp(a, "--svg") && hasValue) {
      svg = argv[++i];
    } else if (!std::strcmp(a, "--text") && hasValue) {
      text = argv[++i];
    } else if (!std::strcmp(a, "--draw") && hasValue) {
      draw.FontId = argv[++i];
    } else if (!std::strcmp(a, "--tex") && hasValue) {
      draw.TexStr = argv[++i];
    } else if ((!std::strcmp(a, "--pos") || !std::strcmp(a, "--colour")) && hasValue) {
      // The third character tells the two options apart: 'p' of --pos asks for two numbers, 'c' of
      // --colour for four.
      const bool pos = a[2] == 'p';
      if (!ParseFloats(argv[++i], pos ? 2 : 4, pos ? draw.Pos : draw.Colour)) {
        std::fprintf(stderr, "host: %s wants %s (try --help)\n", a, pos ? "X,Y" : "R,G,B,A");
        return 2;
      }
    } else if (!std::strcmp(a, "--align") && hasValue) {
      draw.Align = argv[++i];
    } else if (!std::strcmp(a, "--png") && hasValue) {
      draw.Png = argv[++i];
    } else if (a[0] == '-' && a[1] == '-') {
      std::fprintf(stderr, "host: unknown or incomplete option %s (try --help)\n", a);
      return 2;
    } else {
      // Everything without two leading dashes ends up here, even a word such as "-x". Names are
      // kept in order, and a repeated one is asked for again.
      suppls.push_back(a);
    }
  }

  // Declared before the module library, so it is destroyed after it and can still take messages
  // while the library goes away.
  vxm_CUtilPtr<vxm_CUtilMsgHandler> handler(new vxm_CUtilMsgHandlerStderr());
  vxm_CCompModuleLib module;
  if (!module.Load(handler, info, modulePath))
    return 1;
  int status = 0;
  {
    // Borrowed from the module library: the cover is used only inside this block, while the module
    // is still loaded.
    vxm_CCompModuleCover* cover = module.GetCover();
    std::printf("compatibility tag: %s\n", module.GetTag().GetChars());
    std::printf("module name: %s\n", cover->GetName().GetChars());
    std::printf("build identification: %s\n", cover->GetBuildIdent().GetChars());
    // Creating the root supplier writes its note to standard error. Without the flush, a buffered
    // standard output sent to the same place could show these lines after it.
    std::fflush(stdout);
    vxm_CUtilPtr<vxm_CCompSuppl> root = cover->CreateSuppl(handler, info, "");
    if (!root) {
      std::fprintf(stderr, "host: the module gave no root supplier\n");
      return 1;
    }
    // A supplier that cannot be had is reported as "none" and leaves the exit status at 0.
    for (const char* ident : suppls) {
      vxm_CUtilPtr<vxm_CCompObj> obj = vxm_CompSupplObj(handler, info, root, ident, kVersion);
      std::printf("supplier %s: %s\n", ident, obj ? obj->RttiTypeName() : "none");
    }
    // The engine's environment, reachable by the name "env"; other names go to the module.
    vxm_CUtilPtr<vxm_CCompRegistry> registry(new vxm_CCompRegistry());
    vxm_CUtilPtr<vxm_CCompResMgr> resMgr(new vxm_CCompResMgr(handler, resDir));
    vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
    vxm_CUtilPtr<vxm_CUtilAtomMgr> atoms(new vxm_CUtilAtomMgr());
    // The environment bundles the three managers made above. The same pool is later passed to the
    // SVG writer.
    registry->Add("env", new vxm_CCompEnv(resMgr, pool, atoms));
    registry->SetFallback(root);
    if (rast)
      status = ListRasterFont(handler, info, root, registry, rast, text);
    // The three font jobs can be combined in one run, in the order raster, vector, drawing; the
    // first that fails keeps the later ones from starting and sets the exit status.
    if (vec && status == 0)
      status = WriteVectorFontSvg(handler, info, root, registry, pool, vec, text, svg);
    if (draw.FontId && status == 0)
      status = DrawTextToPng(handler, info, root, registry, draw, text);
    // The registry gives up its entries while all the objects they refer to are still held. The
    // locals then go in reverse order of declaration, the registry before the root supplier.
    registry->Clear();
    // Everything the module made is released here, before the module is unloaded.
  }
  // Destructors of the module's objects are code inside the module, so an object still held at
  // this point would call unmapped code on its release.
  module.Unload();
  return status;
}
