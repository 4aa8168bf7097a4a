// Writing a mesh that a model hands to the engine as a glTF 2.0 binary file (.glb).
#pragma once
#include <string>
#include <vector>

struct vxm_CEngMeshData;

// The glTF 2.0 binary file of Mesh: one node with one mesh whose primitives are the mesh's packets that
// have indices (triangles), each with its positions, normals and first texture coordinates where the
// mesh has those banks, and 32-bit indices counted from the packet's first vertex. A packet with a normal
// that is not of unit length (a degenerate frame gives zero normals) is written without normals, which a
// glTF reader then derives from the faces. Name names the node and the mesh. Reads the banks through their descriptions
// and refuses, with a sentence in Error and an empty result, a mesh that no glTF reader could take as it is: a bank of
// another element type, counts that do not add up, an index outside its packet, a non-finite position.
std::vector<unsigned char> vxm_HostGlbOfMesh(const vxm_CEngMeshData& Mesh, const std::string& Name, std::string& Error);

// vxm_HostGlbOfMesh written to the file Path; false with a sentence in Error when the mesh is refused or
// the file cannot be written (a partly written file is removed).
bool vxm_HostWriteGlb(const vxm_CEngMeshData& Mesh, const std::string& Name, const char* Path, std::string& Error);
