#include "eng/font/std/eng_font_std_modelrec.h"

// Out of line, so that the module exports every special member of both records.
vxm_CEngFontStdModelLayer::vxm_CEngFontStdModelLayer() = default;
vxm_CEngFontStdModelLayer::vxm_CEngFontStdModelLayer(const vxm_CEngFontStdModelLayer& Other) = default;
vxm_CEngFontStdModelLayer& vxm_CEngFontStdModelLayer::operator=(const vxm_CEngFontStdModelLayer& Other) = default;
vxm_CEngFontStdModelLayer::~vxm_CEngFontStdModelLayer() = default;

// The vectors' default constructors store nothing, and the floats stay unset: the parser and the creator's
// callers assign every member before the element is used.
vxm_CEngFontStdModelElem::vxm_CEngFontStdModelElem() {}
vxm_CEngFontStdModelElem::vxm_CEngFontStdModelElem(const vxm_CEngFontStdModelElem& Other) = default;
vxm_CEngFontStdModelElem& vxm_CEngFontStdModelElem::operator=(const vxm_CEngFontStdModelElem& Other) = default;
vxm_CEngFontStdModelElem::~vxm_CEngFontStdModelElem() = default;
