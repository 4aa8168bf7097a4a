// The host's model road: a font model made through the module's suppliers as the engine makes one, its mesh
// asked for under a usage atom and written as a glTF 2.0 binary file.
#pragma once

class vxm_CCompRegistry;
class vxm_CCompSuppl;
class vxm_CUtilAtomMgr;
class vxm_CUtilMsgHandler;

// Sets up the root supplier's vector font supplier (serving it through Registry as "host_fonts") and model
// supplier with the environment "env" of Registry, asks the model supplier for ModelStr, asks the model for
// its mesh composition under the atom (of Atoms, the environment's) of the model string's first usage name,
// and writes the mesh to GlbPath. Prints what it made; 0 when the file was written, 1 otherwise (with a line
// on standard error).
int vxm_HostModelToGlb(vxm_CUtilMsgHandler* Handler, const char* Info, vxm_CCompSuppl* Root,
                       vxm_CCompRegistry* Registry, vxm_CUtilAtomMgr* Atoms, const char* ModelStr, const char* GlbPath);
