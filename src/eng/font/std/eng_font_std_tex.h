// The font texture (vxm_CEngFontStdTex), its per-manager texture objects (vxm_CEngFontStdTexGfx) and the
// colour packing of text drawing (vxm_EngFontStdTexPackColor).
#pragma once
#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "util/cont/util_tree.h"
#include "vexmora_comp/comp_bases.h"
#include "vexmora_drv_interf/drv_gfx.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_eng_interf/engi_fonttex.h"
#include "vexmora_eng_interf/engi_gfx.h"
#include "vexmora_eng_util/engutil_gfximmut.h"
#include "vexmora_util/util_bitmap.h"
#include "vexmora_util/util_vec4.h"

class vxm_CEngFontStdTexGfx;

// The key entry of a font texture's tree: the graphics manager (held), the texture object made for it.
typedef vxm_CUtilKeyEntry<vxm_CUtilPtr<vxm_CEngGfxMgr>, vxm_CEngFontStdTexGfx*> vxm_CEngFontStdTexGfxEntry;

// Colour (red, green, blue, alpha) as one pixel: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
// A channel above 1 gives 255; one of 0 to 1 the float product 255 * c rounded to nearest, halves to
// even (0.5 gives 128); below 0 gives 0. Choice: a channel that is not a number gives 0.
unsigned int vxm_EngFontStdTexPackColor(const vxm_CUtilVec4f& Colour);

// A font texture: one bitmap, fixed in size, which is cleared and drawn into in place; each graphics
// manager that asks receives a texture object holding a driver texture loaded from it. The texture
// objects are found again through TexGfxTree, whose nodes live inside them. Reference counted.
class vxm_CEngFontStdTex : public vxm_CEngFontTex, public vxm_CCompUtilUniqueBase, public vxm_CEngUtilGfxImmut {
public:
  // Holds MsgHandler (may be null), keeps Info and TexProp, and makes a Width x Height bitmap with all
  // pixels 0 (the bitmap stays null when the heap gives no memory).
  vxm_CEngFontStdTex(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, int TexProp, int Width, int Height);
  ~vxm_CEngFontStdTex() override; // the tree is empty by then: each texture object holds its font texture

  vxm_CUtilStr GetInfo() override;
  void RegisterNotif(vxm_CUtilNotifRecip* Recip) override;         // nothing: a font texture never tells
  void GetSize(int& Width, int& Height, int& Depth) override;      // the bitmap's size and depth 1, or 0, 0, 0
  // The texture object of Mgr: the living one, or a new one linked into the tree and loaded with the
  // bitmap. Choice: a null Mgr (which has no driver to make a texture with) gives null.
  vxm_CUtilPtr<vxm_CEngTexGfx> GetTexGfx(vxm_CEngGfxMgr* Mgr) override;
  void UpdateTex() override; // loads the bitmap into every texture object, by ascending manager address
  void Clear(const vxm_CUtilVec4f& Colour) override; // every pixel the packed Colour; no texture is updated
  // Draws Text (UTF-8) with Font's glyphs in Colour, the pen starting at (X, Y) moved by the alignment of
  // Align (see CalcAlignOfStr): r or c by all or half of the text's advance, t or m by all or half of the
  // font's ascender (y down). A null Font draws nothing and reports nothing. A font that is not
  // rasterizable is reported ("cannot_rast", then "sic_cannot_rast") and drawn with anyway, an invalid
  // Align is reported ("align_syntax"); all reports go to MsgHandler (thrown when it is null). Code
  // points without a glyph are skipped without an advance. No texture is updated.
  void DrawText(const vxm_CUtilStr& Info, vxm_CEngFont* Font, float X, float Y, const vxm_CUtilStr& Align,
                const vxm_CUtilVec4f& Colour, const vxm_CUtilStr& Text) override;
  vxm_CUtilPtr<vxm_CCompObj> GfxGetObj(vxm_CEngGfxMgr* Mgr) override; // GetTexGfx(Mgr) as a component object
  const char* RttiTypeName() override;                    // "vxm_CEngFontStdTex"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the font texture, unique and graphics-object parts

  // Alignment factors of the letters of Align: x 0 (l), 0.5 (c) or 1 (r), y 0 (b), 0.5 (m) or 1 (t), each
  // letter any number of times. False for any other character (Result (0, 0)), for two letters of the
  // horizontal axis (Result (0, 0)) or of the vertical axis (Result (x, 0)). Empty gives (0, 0) and true.
  static bool CalcAlignOfStr(vxm_CUtilVec2f& Result, const vxm_CUtilStr& Align);

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler; // receives every report of text drawing; may be null
  vxm_CUtilStr Info;                             // the request's context, handed to every texture object
  int TexProp;                                   // texture property bits, handed to every texture creation
  vxm_CUtilPtr<vxm_CUtilBitmap> Bitmap;          // null only when the heap gave no memory; 0 x 0 when the
                                                 // size has more pixels than an int counts
  // By manager address, compared as an unsigned uintptr_t (the whole 64-bit address here, where the engine
  // compared 32-bit ones); at most one node per manager; owns no node and holds no texture object.
  vxm_CUtilTree<vxm_CEngFontStdTexGfxEntry> TexGfxTree;
};

// The texture object of one font texture on one graphics manager: a driver texture of the manager's
// driver graphics engine, loaded from the font texture's bitmap. It holds the font texture, the manager
// (in its node's key) and the driver engine; its node is in the font texture's tree exactly as long as
// it lives. Reference counted; answers RTTI as vxm_CEngTexGfx.
class vxm_CEngFontStdTexGfx : public vxm_CEngTexGfx {
public:
  // Holds FontTex and Mgr (both not null) and Mgr's driver engine, and creates a Width x Height driver
  // texture with the property bits TexProp (null when the engine utilities refuse, reported to
  // MsgHandler with the context Info). Neither links the node nor loads the bitmap.
  vxm_CEngFontStdTexGfx(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CEngFontStdTex* FontTex,
                        vxm_CEngGfxMgr* Mgr, int TexProp, int Width, int Height);
  // Releases the driver texture and engine, unlinks the node and releases the manager, then the font texture.
  ~vxm_CEngFontStdTexGfx() override;

  vxm_CEngFontTex* GetTex() override;      // the font texture; no reference added
  vxm_CDrvGfxTex* GetDrvTex() override;    // the driver texture as created, null included; no reference added
  void LoadBitmap(vxm_CUtilBitmap* Bitmap); // uploads Bitmap (may be null) into the driver texture
  vxm_CUtilTreeNode<vxm_CEngFontStdTexGfxEntry>* GetNode(); // the node for the font texture's tree

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler;
  vxm_CUtilStr Info;
  vxm_CUtilPtr<vxm_CEngFontStdTex> FontTex;
  vxm_CUtilTreeNode<vxm_CEngFontStdTexGfxEntry> Node; // key: the manager (held); data: this object
  vxm_CUtilPtr<vxm_CDrvGfxEng> DrvGfxEng;
  vxm_CUtilPtr<vxm_CDrvGfxTex> DrvTex;
};
