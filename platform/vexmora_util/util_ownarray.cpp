#include "vexmora_util/util_ownarray.h"

// The library's own instances, compiled into it as the engine's library carries them. Their elements
// have no destructor, so they allocate through the array hooks and need none of the module's operators.
template class vxm_CUtilOwnArray<unsigned char>;
template class vxm_CUtilOwnArray<unsigned int>;
template class vxm_CUtilOwnArray<float>;
