// vxm_CEngFontStdTexSuppl: the supplier that creates font textures from font texture strings.
#pragma once
#include "vexmora_comp/comp_obj.h"

// Font texture string: width, ',', height, '|', property letters, as in "256,64|m". The width is the
// text before the first ',' of the part before the first '|', the height the rest of that part; both go
// unchanged to vxm_CUtilStrUtil::ParseInt. Property letters anywhere after the '|' set bits: m 0x10,
// c 0x20, d 0x40, r 0x02; every other character is ignored.

// The largest width and height of a font texture, in pixels.
constexpr int vxm_EngFontStdTexMaxSide = 8192;
//
// No state: every request creates a new font texture. Reference counted; also the setup side.
class vxm_CEngFontStdTexSuppl : public vxm_CCompSuppl, public vxm_CCompSetup {
public:
  vxm_CEngFontStdTexSuppl();
  ~vxm_CEngFontStdTexSuppl() override;

  // Reads "env" from Chunk (reporting the keys not asked for) and uses nothing of it.
  void SetupInit(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, vxm_CCompSuppl* Suppl,
                 const vxm_CUtilQlbChunk* Chunk) override;
  void SetupDone() override; // nothing
  // A new font texture for the font texture string Desc, its handler MsgHandler and its context Info;
  // null after a refused version, a missing '|' or ',' (reported), a width or height below 1 (silent;
  // a width or height that does not parse is reported and counts as 0) or above
  // vxm_EngFontStdTexMaxSide (reported).
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override;
  const char* RttiTypeName() override;                    // "vxm_CEngFontStdTexSuppl"
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override; // the supplier part, then the setup part
};
