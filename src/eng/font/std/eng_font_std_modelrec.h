// vxm_CEngFontStdModelLayer and vxm_CEngFontStdModelElem: the layer and element records of a font model;
// exported, with their member order and types, for code that builds the arrays it hands to the model creator.
#pragma once
#include "eng/font/std/eng_font_std_rastparam.h"
#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_util/util_str.h"

// One layer of a model string: its five tokens, uninterpreted; the model hands them out as its layer strings.
class VXM_ENG_FONT_STD_EXPORT vxm_CEngFontStdModelLayer {
public:
  vxm_CUtilStr Str[5]; // the five tokens in string order, Str[0] first

  vxm_CEngFontStdModelLayer();                                                  // five empty tokens
  vxm_CEngFontStdModelLayer(const vxm_CEngFontStdModelLayer& Other);            // the five tokens copied, first first
  vxm_CEngFontStdModelLayer& operator=(const vxm_CEngFontStdModelLayer& Other); // assigned in order
  ~vxm_CEngFontStdModelLayer();                                                 // the tokens, the last first
};

// One text element of a model: a text laid out with a font and extruded into a mesh. Plain public record;
// it holds one reference to Font and owns Text. Floats are 32-bit IEEE singles; glyph units are the font's
// pixels.
class VXM_ENG_FONT_STD_EXPORT vxm_CEngFontStdModelElem {
public:
  vxm_CUtilPtr<vxm_CEngFont> Font; // lays out the text; null when fetching it failed; maybe not vectorizable
  vxm_CUtilVec3f Base;             // start of the text's base line before alignment, model space
  vxm_CUtilVec3f Forw;             // one glyph unit along the glyph's x axis (the advance direction)
  vxm_CUtilVec3f Up;               // one glyph unit along the glyph's y axis
  vxm_CUtilVec3f Extrude;          // offset of the back face from the front face
  float BevelWidth;                // inset of the faces along the bevel directions, glyph units
  float BevelDepth;                // depth of each bevel as a fraction of Extrude; bevels need both above 0
  float TexScale;                  // glyph units to texture coordinates of the faces and bevels
  float SideTexScale;              // outline length to the texture coordinate u of the side walls
  float AlignDeltaX;               // 0, 0.5 or 1: the base moves back along the advance by this fraction of it
  float AlignDeltaY;               // 0, 0.5 or 1: the base moves along Up by this fraction of the ascender
  vxm_CUtilStr Text;               // the text, UTF-8

  // Font null, Text empty; the vectors and floats are left uninitialised.
  vxm_CEngFontStdModelElem();
  // Every member copied in order; one more reference to the font.
  vxm_CEngFontStdModelElem(const vxm_CEngFontStdModelElem& Other);
  // Every member assigned in order; the new font gains its reference before the old one loses its own.
  vxm_CEngFontStdModelElem& operator=(const vxm_CEngFontStdModelElem& Other);
  // Text first, then Font, which releases its reference.
  ~vxm_CEngFontStdModelElem();
};
