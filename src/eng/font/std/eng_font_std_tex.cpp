/*
 * Keeps one bitmap in memory and copies it into a driver texture for each graphics manager that
 * asks. Clear and DrawText change the bitmap alone, so UpdateTex must follow before existing
 * texture objects show the result; an object created later is loaded with the current bitmap at
 * once. A texture object holds its font texture, while the tree only points back at it. Once its
 * last user releases it, it leaves the tree, and the next request for that manager makes a new
 * one.
 */
#include "eng/font/std/eng_font_std_tex.h"

#include "eng/font/std/eng_font_std_align.h"
#include "util/base/util_allocator.h"
#include "util/base/util_intoffloat.h"
#include "util/base/util_msgreport.h"
#include "vexmora_eng_util/engutil_texutil.h"
#include "vexmora_util/util_strutil.h"

static const char* const kSrc = "src/eng/font/std/eng_font_std_tex";

namespace {
unsigned int ByteOfChannel(float C)
{
  // Testing the upper bound first keeps huge values and infinity away from the integer conversion.
  // Exactly 1 takes the next branch and gives 255 as well; 0.25 gives 63.75, rounded to 64.
  if (C > 1.0f)
    return 255;
  if (C >= 0.0f)
    return static_cast<unsigned int>(vxm_UtilIntOfFloatNearest(255.0f * C));
  return 0; // below 0, and a NaN, which no comparison holds for
}

} // namespace

unsigned int vxm_EngFontStdTexPackColor(const vxm_CUtilVec4f& Colour)
{
  // The bytes are unsigned because an alpha of 255 shifted by 24 does not fit a signed int.
  // Example: (1, 0.5, 0, 1) gives the bytes 255, 128, 0 and 255, packed as 0xFF0080FF.
  return ByteOfChannel(Colour.x) | ByteOfChannel(Colour.y) << 8 | ByteOfChannel(Colour.z) << 16 |
         ByteOfChannel(Colour.w) << 24;
}

// ---- vxm_CEngFontStdTex ----

vxm_CEngFontStdTex::vxm_CEngFontStdTex(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_, int TexProp_,
                                       int Width, int Height)
    : MsgHandler(MsgHandler_), Info(Info_), TexProp(TexProp_), Bitmap(VXM_NEW(kSrc) vxm_CUtilBitmap(Width, Height, 0))
{
}

vxm_CEngFontStdTex::~vxm_CEngFontStdTex() = default;

vxm_CUtilStr vxm_CEngFontStdTex::GetInfo() { return Info; }

void vxm_CEngFontStdTex::RegisterNotif(vxm_CUtilNotifRecip*) {}

void vxm_CEngFontStdTex::GetSize(int& Width, int& Height, int& Depth)
{
  Width = Height = Depth = 0;
  if (Bitmap) {
    Width = Bitmap->Width;
    Height = Bitmap->Height;
    Depth = 1;
  }
}

vxm_CUtilPtr<vxm_CEngTexGfx> vxm_CEngFontStdTex::GetTexGfx(vxm_CEngGfxMgr* Mgr)
{
  vxm_CUtilPtr<vxm_CEngTexGfx> texGfx;
  if (!Mgr)
    return texGfx;
  // The lower bound serves twice: it is either the manager's own node or the place before which a
  // new node goes to keep the tree in order.
  vxm_CUtilTreeNode<vxm_CEngFontStdTexGfxEntry>* bound = vxm_UtilTreeLowerBound(TexGfxTree, Mgr);
  if (vxm_UtilTreeNodeIsKey(bound, Mgr)) {
    texGfx = bound->Payload.Data;
  } else {
    const int w = Bitmap ? Bitmap->Width : 0;
    const int h = Bitmap ? Bitmap->Height : 0;
    vxm_CEngFontStdTexGfx* created = VXM_NEW(kSrc) vxm_CEngFontStdTexGfx(MsgHandler, Info, this, Mgr, TexProp, w, h);
    // The counted pointer takes hold before the node is linked and the bitmap loaded. Should
    // loading throw, the object is released and its node leaves the tree again.
    texGfx = created;
    if (created) {
      TexGfxTree.InsertBefore(bound, created->GetNode());
      created->LoadBitmap(Bitmap);
    }
  }
  return texGfx;
}

void vxm_CEngFontStdTex::UpdateTex()
{
  // Payload.Data carries no reference. It is valid here because each node lives inside the object
  // it points to and leaves the tree when that object dies.
  for (vxm_CUtilTreeNode<vxm_CEngFontStdTexGfxEntry>* n = TexGfxTree.GetFirst(); n; n = n->GetNext())
    n->Payload.Data->LoadBitmap(Bitmap);
}

void vxm_CEngFontStdTex::Clear(const vxm_CUtilVec4f& Colour)
{
  const unsigned int packed = vxm_EngFontStdTexPackColor(Colour);
  if (Bitmap)
    Bitmap->Clear(packed);
}

void vxm_CEngFontStdTex::DrawText(const vxm_CUtilStr& CallInfo, vxm_CEngFont* Font, float X, float Y,
                                  const vxm_CUtilStr& Align, const vxm_CUtilVec4f& Colour, const vxm_CUtilStr& Text)
{
  if (!Font)
    return;
  if (!Font->IsRasterizable()) {
    // Once for the caller, once more for the font, in one message object.
    const vxm_CUtilStr fontInfo = Font->GetInfo();
    const vxm_CUtilStr fontDesc = Font->GetDesc();
    vxm_CUtilMsg msg;
    // Placeholders count from 0, so [1] is User and [2] is fontDesc, while Context says whom the
    // report is for. The two calls below swap Context and User: the first addresses the drawing
    // call, the second the font's own info.
    auto report = [&](const char* Key, const char* MsgText, const vxm_CUtilStr& Context, const vxm_CUtilStr& User) {
      msg.Reset();
      msg.Key = Key;
      msg.Text = MsgText;
      msg.AddInfo(Context);
      msg.AddInfo(User);
      msg.AddInfo(fontDesc);
      vxm_UtilMsgReportError(MsgHandler, msg);
    };
    report("eng/tex/font/eng_font_std_tex.cannot_rast", "The font \"[2]\" of \"[1]\" is not rasterizable. ", CallInfo,
           fontInfo);
    report("eng/tex/font/eng_font_std_tex.sic_cannot_rast",
           "Sic: This font \"[2]\" used for \"[1]\" is not rasterizable. ", fontInfo, CallInfo);
  }
  vxm_CUtilVec2f alignDelta(0.0f, 0.0f);
  // After a failure the text is still drawn, with the factors the parser left: "rl" leaves (0, 0),
  // but "rtb" leaves (1, 0), so the shift to the right edge still applies.
  if (!CalcAlignOfStr(alignDelta, Align)) {
    vxm_UtilMsgReportError(MsgHandler, vxm_CUtilMsg("eng/tex/font/eng_font_std_tex.align_syntax",
                                                    "Illegal alignment specification \"[1]\". ", {CallInfo, Align}));
  }
  // With X = 100 and an advance of (40, 0), "r" starts the pen at 60 and "c" at 80.
  vxm_CUtilVec2f pos(X, Y);
  // The advance is measured only when it moves the pen: it asks the font for every glyph of the text.
  if (alignDelta.x != 0.0f)
    pos -= Font->CalcTextAdvance(Text) * alignDelta.x;
  // The pen sits on the baseline and y runs down, so adding the ascender puts the top of the text
  // at Y: with Y = 50 and an ascender of 12, "t" gives 62.
  if (alignDelta.y != 0.0f)
    pos.y += Font->GetAscender() * alignDelta.y;
  const unsigned int colour = vxm_EngFontStdTexPackColor(Colour);
  vxm_CUtilBitmap* bitmap = Bitmap;
  for (const char* pText = Text.GetChars(); *pText;) {
    // Parse moves pText past the code point it returns, which may span several bytes; that is why
    // the loop has no step of its own.
    const int code = vxm_CUtilUnicodeStr::Parse(pText);
    vxm_CUtilPtr<vxm_CEngGlyph> glyph = Font->GetGlyph(code);
    if (glyph) {
      glyph->DrawBitmap(bitmap, pos, colour);
      pos += glyph->GetAdvance();
    }
  }
}

vxm_CUtilPtr<vxm_CCompObj> vxm_CEngFontStdTex::GfxGetObj(vxm_CEngGfxMgr* Mgr)
{
  vxm_CEngFontTex* self = this; // through the interface, so that an override of GetTexGfx is the one asked
  // The temporary that GetTexGfx returns lives until the end of this expression, so the object
  // stays held while the result takes its own reference.
  return vxm_CUtilPtr<vxm_CCompObj>(static_cast<vxm_CEngTexGfx*>(self->GetTexGfx(Mgr)));
}

const char* vxm_CEngFontStdTex::RttiTypeName() { return "vxm_CEngFontStdTex"; }

void* vxm_CEngFontStdTex::RttiCast(const vxm_CUtilRttiDesc* Desc)
{
  if (void* p = vxm_CEngFontTex::RttiCast(Desc))
    return p;
  if (void* p = vxm_CCompUniqueBase::RttiCast(Desc))
    return p;
  return vxm_CEngUtilGfxImmut::RttiCast(Desc);
}

bool vxm_CEngFontStdTex::CalcAlignOfStr(vxm_CUtilVec2f& Result, const vxm_CUtilStr& Align)
{
  return vxm_EngFontStdAlignOfLetters(Align, Result.x, Result.y);
}

// ---- vxm_CEngFontStdTexGfx ----

vxm_CEngFontStdTexGfx::vxm_CEngFontStdTexGfx(vxm_CUtilMsgHandler* MsgHandler_, const vxm_CUtilStr& Info_,
                                             vxm_CEngFontStdTex* FontTex_, vxm_CEngGfxMgr* Mgr, int TexProp, int Width,
                                             int Height)
    : MsgHandler(MsgHandler_), Info(Info_), FontTex(FontTex_), Node(vxm_CEngFontStdTexGfxEntry(Mgr, this)),
      DrvGfxEng(Mgr->DrvGfxEng)
{
  // Made in the body, when the members it is built from are set. The initialiser list has already
  // read Mgr->DrvGfxEng, which is why GetTexGfx turns a null manager away before constructing.
  DrvTex = vxm_CEngUtilTexUtil::Create(MsgHandler, Info, DrvGfxEng, 0, TexProp, 0, 0, Width, Height, 1, 0.0f);
}

vxm_CEngFontStdTexGfx::~vxm_CEngFontStdTexGfx()
{
  // Members go in reverse order: DrvTex, DrvGfxEng, then Node (which releases the manager and leaves
  // the tree), and only then FontTex, whose release may destroy the font texture and its tree.
}

vxm_CEngFontTex* vxm_CEngFontStdTexGfx::GetTex() { return FontTex; }

vxm_CDrvGfxTex* vxm_CEngFontStdTexGfx::GetDrvTex() { return DrvTex; }

void vxm_CEngFontStdTexGfx::LoadBitmap(vxm_CUtilBitmap* Bitmap)
{
  vxm_CEngUtilTexUtil::Load(MsgHandler, Info, DrvGfxEng, DrvTex, 0, Bitmap);
}

// Lends the address of a member: the tree may link the node but must not delete it.
vxm_CUtilTreeNode<vxm_CEngFontStdTexGfxEntry>* vxm_CEngFontStdTexGfx::GetNode() { return &Node; }
