// The engine's font texture interface and its texture graphics object interface.
#pragma once
#include "util/base/util_ptr.h"
#include "vexmora_comp/comp_obj.h"
#include "vexmora_util/util_notif.h"
#include "vexmora_util/util_str.h"
#include "vexmora_util/util_vec4.h"

class vxm_CDrvGfxTex;
class vxm_CEngFont;
class vxm_CEngFontTex;
class vxm_CEngGfxMgr;

extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngFontTex; // "vxm_CEngFontTex"
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CEngTexGfx;  // "vxm_CEngTexGfx"

// A texture as one graphics manager uses it: the driver texture made from it for that manager.
// Reference counted engine object.
class vxm_CEngTexGfx : public vxm_CCompObj {
public:
  ~vxm_CEngTexGfx() override;
  virtual vxm_CEngFontTex* GetTex() = 0;    // the texture it shows; no reference is added
  virtual vxm_CDrvGfxTex* GetDrvTex() = 0;  // its driver texture, null if there is none; no reference added
  const char* RttiTypeName() override;                    // "vxm_CEngTexGfx"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CEngTexGfx, then vxm_CCompObj
};

// A texture into which text is drawn on the processor: a 32-bit bitmap (red in bits 0-7, green 8-15,
// blue 16-23, alpha 24-31; rows top first, y down) that each graphics manager receives as a driver
// texture of its own. Reference counted engine object.
class vxm_CEngFontTex : public vxm_CCompObj {
public:
  ~vxm_CEngFontTex() override;
  virtual vxm_CUtilStr GetInfo() = 0;                              // the context it was requested with
  virtual void RegisterNotif(vxm_CUtilNotifRecip* Recip) = 0;      // Recip is to be told of changes to it
  virtual void GetSize(int& Width, int& Height, int& Depth) = 0;   // pixels; 0, 0, 0 without a bitmap
  // The texture graphics object for Mgr, made at the first request; the caller holds it.
  virtual vxm_CUtilPtr<vxm_CEngTexGfx> GetTexGfx(vxm_CEngGfxMgr* Mgr) = 0;
  virtual void UpdateTex() = 0;                                    // loads the bitmap into every driver texture
  virtual void Clear(const vxm_CUtilVec4f& Colour) = 0;            // every pixel becomes Colour (r, g, b, a)
  // Draws the UTF-8 Text with Font in Colour, aligned at (X, Y) (bitmap pixels, y down) by the letters
  // of Align (l, c, r horizontally; b, m, t vertically); Info is the caller's context.
  virtual void DrawText(const vxm_CUtilStr& Info, vxm_CEngFont* Font, float X, float Y, const vxm_CUtilStr& Align,
                        const vxm_CUtilVec4f& Colour, const vxm_CUtilStr& Text) = 0;
  const char* RttiTypeName() override;                    // "vxm_CEngFontTex"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // answers vxm_CEngFontTex, then vxm_CCompObj
};
