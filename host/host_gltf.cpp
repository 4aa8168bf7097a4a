/*
 * Turns one engine mesh into a binary glTF 2.0 file, in memory or on disk. The mesh's banks are
 * first read into views that check element type and count, then each packet with indices becomes
 * one triangle primitive. A builder gathers the binary data and the JSON lists that refer to it by
 * index, so views must be added before the accessors that use them. Finally the JSON and the
 * binary data are wrapped as chunks behind the file header. Errors travel as text in a string,
 * with an empty result.
 */
#include "host/host_gltf.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_eng_interf/engi_model.h"

namespace {
// One bank read through its description, checked against the element type it must have.
struct BankView {
  // Data points into the bank's own memory and is not owned. Present tells an empty bank from a
  // missing one, as Cnt is 0 for both.
  int Cnt = 0;
  const unsigned char* Data = nullptr;
  bool Present = false;
};

// A null bank is no error: it returns true with Present false, and the caller decides whether it
// can do without.
bool ReadBank(vxm_CDrvBank* Bank, const vxm_CDrvDataTypeDesc& Type, const char* What, BankView& View,
              std::string& Error)
{
  View = BankView();
  if (!Bank)
    return true;
  // Zeroed beforehand, so a description left unfilled has a null type and fails the check below.
  vxm_CDrvBankDesc desc = {0, nullptr, 0, nullptr};
  Bank->GetData(0, 0, desc);
  // Types are compared by the address of their description, not by name. The size must match too,
  // because ElemAt steps through the data by it.
  if (desc.Type != &Type || desc.ElemSize != Type.ElemSize) {
    Error = std::string("the ") + What + " bank holds " + (desc.Type ? desc.Type->Name : "no type") + " elements of " +
            std::to_string(desc.ElemSize) + " bytes, not " + Type.Name;
    return false;
  }
  // After this, Cnt can serve as a loop bound and Data is null only where there is nothing to
  // read.
  if (desc.Cnt < 0 || (desc.Cnt > 0 && !desc.Data)) {
    Error = std::string("the ") + What + " bank claims " + std::to_string(desc.Cnt) + " elements without data";
    return false;
  }
  View.Cnt = desc.Cnt;
  View.Data = static_cast<const unsigned char*>(desc.Data);
  View.Present = true;
  return true;
}

template <class T> T ElemAt(const BankView& View, int I)
{
  T v;
  std::memcpy(&v, View.Data + static_cast<std::size_t>(I) * sizeof(T), sizeof(T));
  return v;
}

// True when the Cnt normals from First on all have unit length, as glTF asks of its normals.
bool UnitNormals(const BankView& Normals, int First, int Cnt)
{
  for (int i = First; i < First + Cnt; ++i) {
    const vxm_CDrvFloat32X3 n = ElemAt<vxm_CDrvFloat32X3>(Normals, i);
    const double len2 =
        static_cast<double>(n.X) * n.X + static_cast<double>(n.Y) * n.Y + static_cast<double>(n.Z) * n.Z;
    // The tolerance is on the squared length: 1.00004 passes (1.00008), 1.0001 does not (1.0002).
    // Written as a negated "less than" so that a NaN fails as well.
    if (!(std::fabs(len2 - 1.0) < 1e-4))
      return false;
  }
  return true;
}

// Appends S as a quoted JSON string. Bytes from 0x80 up pass unchanged, so S has to be UTF-8 for
// the JSON to be valid.
void AppendJsonStr(std::string& Out, const std::string& S)
{
  Out += '"';
  // Unsigned, since as signed values the bytes of UTF-8 sequences would be negative and be taken
  // for control characters.
  for (unsigned char c : S) {
    if (c == '"' || c == '\\') {
      Out += '\\';
      Out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      Out += buf;
    } else {
      Out += static_cast<char>(c);
    }
  }
  Out += '"';
}

// Nine significant digits are enough to read back the same float: 0.1f gives 0.100000001. V must
// be finite, because JSON has no way to write infinity or NaN.
std::string Num(double V)
{
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", V);
  return buf;
}

// The binary chunk under construction and the JSON lists that refer into it.
struct Builder {
  std::vector<unsigned char> Bin;
  // Objects joined by commas, without the enclosing brackets. The counts below give the next index
  // and tell whether a comma is needed.
  std::string Views, Accessors;
  int ViewCnt = 0, AccessorCnt = 0;

  // Appends Size bytes (at a 4-byte boundary) as a new buffer view of elements Stride bytes apart (0 for
  // indices, which take no stride); returns its index.
  int AddView(const void* Data, std::size_t Size, int Target, int Stride)
  {
    while (Bin.size() % 4)
      Bin.push_back(0);
    const std::size_t offset = Bin.size();
    Bin.insert(Bin.end(), static_cast<const unsigned char*>(Data), static_cast<const unsigned char*>(Data) + Size);
    Views += std::string(ViewCnt ? "," : "") + "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
             ",\"byteLength\":" + std::to_string(Size) + ",\"target\":" + std::to_string(Target) +
             (Stride ? ",\"byteStride\":" + std::to_string(Stride) : std::string()) + "}";
    return ViewCnt++;
  }
  // An accessor of Cnt elements of Type ("VEC3", ...) of floats or 32-bit unsigned ints in view View,
  // starting ByteOffset bytes in; Extra is further members (min and max).
  int AddAccessor(int View, std::size_t ByteOffset, int Cnt, bool IsFloat, const char* Type, const std::string& Extra)
  {
    Accessors += std::string(AccessorCnt ? "," : "") + "{\"bufferView\":" + std::to_string(View) +
                 ",\"byteOffset\":" + std::to_string(ByteOffset) + ",\"componentType\":" + (IsFloat ? "5126" : "5125") +
                 ",\"count\":" + std::to_string(Cnt) + ",\"type\":\"" + Type + "\"" + Extra + "}";
    return AccessorCnt++;
  }
};

// Appends one GLB chunk: length, type, data, padding. The length includes the padding but not the
// 8 bytes of the head.
void AppendChunk(std::vector<unsigned char>& Out, std::uint32_t Type, const void* Data, std::size_t Size,
                 unsigned char Pad)
{
  // Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
  const std::size_t padded = (Size + 3) & ~static_cast<std::size_t>(3);
  const std::uint32_t head[2] = {static_cast<std::uint32_t>(padded), Type};
  const unsigned char* h = reinterpret_cast<const unsigned char*>(head);
  Out.insert(Out.end(), h, h + sizeof head);
  Out.insert(Out.end(), static_cast<const unsigned char*>(Data), static_cast<const unsigned char*>(Data) + Size);
  Out.insert(Out.end(), padded - Size, Pad);
}
} // namespace

// Returns the whole file, or an empty vector with Error set. A success is never empty, since even
// a mesh without triangles gives a header and a JSON chunk.
std::vector<unsigned char> vxm_HostGlbOfMesh(const vxm_CEngMeshData& Mesh, const std::string& Name, std::string& Error)
{
  static_assert(sizeof(float) == 4 && sizeof(unsigned int) == 4, "glTF components are 32-bit");
  std::vector<unsigned char> none;
  const vxm_CEngMeshTopol& topol = Mesh.Topol;
  BankView packets, idx, pos, normal, tex;
  if (!ReadBank(topol.PacketBank, vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket, "packet", packets, Error) ||
      !ReadBank(topol.IdxBank, vxm_DrvDataTypeDesc_vxm_CDrvInt32u, "index", idx, Error) ||
      !ReadBank(Mesh.AttribBanks[vxm_EngMeshAttribPos].Bank, vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3, "position", pos,
                Error) ||
      !ReadBank(Mesh.AttribBanks[vxm_EngMeshAttribNormal].Bank, vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3, "normal", normal,
                Error) ||
      !ReadBank(Mesh.TexCoordBankCnt > 0 && Mesh.TexCoordBanks ? Mesh.TexCoordBanks[0].Bank : nullptr,
                vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2, "texture-coordinate", tex, Error))
    return none;
  // Only packets and positions are required. Without an index bank the count is 0, so a packet
  // that claims indices is refused below.
  if (!packets.Present || !pos.Present) {
    Error = !packets.Present ? "the mesh has no packet bank" : "the mesh has no position bank";
    return none;
  }
  for (const BankView* b : {&normal, &tex})
    if (b->Present && b->Cnt != pos.Cnt) {
      Error = std::string(b == &normal ? "normal" : "texture-coordinate") + " count " + std::to_string(b->Cnt) +
              " differs from the position count " + std::to_string(pos.Cnt);
      return none;
    }
  // Positions feed the minima and maxima written as JSON numbers, which cannot be infinite or NaN.
  for (int i = 0; i < pos.Cnt; ++i) {
    const vxm_CDrvFloat32X3 p = ElemAt<vxm_CDrvFloat32X3>(pos, i);
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) {
      Error = "position " + std::to_string(i) + " is not finite";
      return none;
    }
  }

  Builder b;
  // Every packet's accessors share one view per attribute.
  const std::size_t vertCnt = static_cast<std::size_t>(pos.Cnt);
  // With no vertices no view is made, as glTF forbids empty ones. The -1 of posView is then never
  // used, because no index can lie inside a packet without vertices.
  const int posView = vertCnt ? b.AddView(pos.Data, vertCnt * 12, 34962, 12) : -1;
  const int normalView = normal.Present && vertCnt ? b.AddView(normal.Data, vertCnt * 12, 34962, 12) : -1;
  const int texView = tex.Present && vertCnt ? b.AddView(tex.Data, vertCnt * 8, 34962, 8) : -1;
  // Indices counted from each packet's first vertex, in the order of the packets.
  std::vector<unsigned int> localIdx;
  std::string prims;
  // First vertex and first index of the current packet, summed over those before it; 64 bits wide
  // so that adding a packet's count cannot overflow before it is checked.
  long long vertBase = 0, idxBase = 0;
  struct Prim {
    int First, Cnt;
    std::string Attribs;
  };
  // Kept until all packets are read: the index accessors need the index view, which can be added
  // only when localIdx is complete.
  std::vector<Prim> primList;
  for (int k = 0; k < packets.Cnt; ++k) {
    const vxm_CDrvMeshPacket pk = ElemAt<vxm_CDrvMeshPacket>(packets, k);
    if (pk.VertCnt < 0 || pk.IdxCnt < 0 || vertBase + pk.VertCnt > pos.Cnt || idxBase + pk.IdxCnt > idx.Cnt ||
        pk.IdxCnt % 3 != 0) {
      Error = "packet " + std::to_string(k) + " (" + std::to_string(pk.VertCnt) + " vertices, " +
              std::to_string(pk.IdxCnt) + " indices) does not fit the banks or is not made of triangles";
      return none;
    }
    if (pk.IdxCnt > 0) {
      Prim prim;
      prim.First = static_cast<int>(localIdx.size());
      prim.Cnt = pk.IdxCnt;
      for (int i = 0; i < pk.IdxCnt; ++i) {
        const unsigned int v = ElemAt<vxm_CDrvInt32u>(idx, static_cast<int>(idxBase) + i).Val;
        // Bank indices count from the mesh's first vertex. For a packet of 4 vertices starting at
        // vertex 4, index 6 becomes 2, while 3 and 8 are refused.
        if (v < vertBase || v >= vertBase + pk.VertCnt) {
          Error = "index " + std::to_string(idxBase + i) + " (" + std::to_string(v) + ") lies outside packet " +
                  std::to_string(k) + ", vertices " + std::to_string(vertBase) + " to " +
                  std::to_string(vertBase + pk.VertCnt - 1);
          return none;
        }
        localIdx.push_back(static_cast<unsigned int>(v - vertBase));
      }
      float lo[3], hi[3];
      for (int i = 0; i < pk.VertCnt; ++i) {
        const vxm_CDrvFloat32X3 p = ElemAt<vxm_CDrvFloat32X3>(pos, static_cast<int>(vertBase) + i);
        const float c[3] = {p.X, p.Y, p.Z};
        for (int a = 0; a < 3; ++a) {
          // The first vertex sets both bounds. There is at least one, since the packet has indices
          // and all of them passed the range check.
          lo[a] = i == 0 || c[a] < lo[a] ? c[a] : lo[a];
          hi[a] = i == 0 || c[a] > hi[a] ? c[a] : hi[a];
        }
      }
      const std::string minMax = ",\"min\":[" + Num(lo[0]) + "," + Num(lo[1]) + "," + Num(lo[2]) + "],\"max\":[" +
                                 Num(hi[0]) + "," + Num(hi[1]) + "," + Num(hi[2]) + "]";
      // Turned into a byte offset in the shared views: a packet starting at vertex 4 begins at
      // byte 48 of the positions and byte 32 of the texture coordinates.
      const std::size_t at = static_cast<std::size_t>(vertBase);
      prim.Attribs =
          "\"POSITION\":" + std::to_string(b.AddAccessor(posView, at * 12, pk.VertCnt, true, "VEC3", minMax));
      // Decided per packet: one normal that is not of unit length leaves out this primitive's
      // normals, and the export goes on.
      if (normalView >= 0 && UnitNormals(normal, static_cast<int>(vertBase), pk.VertCnt))
        prim.Attribs +=
            ",\"NORMAL\":" + std::to_string(b.AddAccessor(normalView, at * 12, pk.VertCnt, true, "VEC3", ""));
      if (texView >= 0)
        prim.Attribs +=
            ",\"TEXCOORD_0\":" + std::to_string(b.AddAccessor(texView, at * 8, pk.VertCnt, true, "VEC2", ""));
      primList.push_back(prim);
    }
    // Packets without indices move the bases too, though they give no primitive.
    vertBase += pk.VertCnt;
    idxBase += pk.IdxCnt;
  }
  // The packets must use up both banks exactly; leftover vertices or indices are an error.
  if (vertBase != pos.Cnt || idxBase != idx.Cnt) {
    Error = "the packets hold " + std::to_string(vertBase) + " vertices and " + std::to_string(idxBase) +
            " indices, the banks " + std::to_string(pos.Cnt) + " and " + std::to_string(idx.Cnt);
    return none;
  }
  if (!localIdx.empty()) {
    const int idxView = b.AddView(localIdx.data(), localIdx.size() * 4, 34963, 0);
    for (std::size_t p = 0; p < primList.size(); ++p) {
      const int acc =
          b.AddAccessor(idxView, static_cast<std::size_t>(primList[p].First) * 4, primList[p].Cnt, false, "SCALAR", "");
      prims += std::string(p ? "," : "") + "{\"attributes\":{" + primList[p].Attribs +
               "},\"indices\":" + std::to_string(acc) + ",\"mode\":4}";
    }
  }

  // The node's object stays open here, and each branch below closes it.
  std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"vexmora host\"},\"scene\":0,"
                     "\"scenes\":[{\"nodes\":[0]}],\"nodes\":[{";
  std::string quotedName;
  AppendJsonStr(quotedName, Name);
  if (prims.empty()) {
    // A mesh without triangles: an empty node, since a glTF mesh needs at least one primitive.
    json += "\"name\":" + quotedName + "}]}";
  } else {
    while (b.Bin.size() % 4)
      b.Bin.push_back(0);
    json += "\"name\":" + quotedName + ",\"mesh\":0}],\"meshes\":[{\"name\":" + quotedName + ",\"primitives\":[" +
            prims + "]}],\"buffers\":[{\"byteLength\":" + std::to_string(b.Bin.size()) + "}],\"bufferViews\":[" +
            b.Views + "],\"accessors\":[" + b.Accessors + "]}";
  }

  // Room for the header, which holds the total length and so is filled in last.
  std::vector<unsigned char> out(12, 0);
  AppendChunk(out, 0x4E4F534Au, json.data(), json.size(), ' ');
  // Without primitives the JSON names no buffer, so vertex data already gathered is left out.
  if (!prims.empty())
    AppendChunk(out, 0x004E4942u, b.Bin.data(), b.Bin.size(), 0);
  const std::uint32_t head[3] = {0x46546C67u, 2u, static_cast<std::uint32_t>(out.size())};
  std::memcpy(out.data(), head, sizeof head);
  return out;
}

bool vxm_HostWriteGlb(const vxm_CEngMeshData& Mesh, const std::string& Name, const char* Path, std::string& Error)
{
  // Converted before the file is opened, so a mesh that is refused leaves an existing file at Path
  // as it was.
  std::vector<unsigned char> glb = vxm_HostGlbOfMesh(Mesh, Name, Error);
  if (glb.empty())
    return false;
  std::FILE* f = std::fopen(Path, "wb");
  if (!f) {
    Error = std::string("cannot open ") + Path + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(glb.data(), 1, glb.size(), f) == glb.size();
  // Closing comes first in the condition, so it happens even after a short write; it can itself
  // fail when the last buffered bytes go out. Either way the partial file is removed.
  if (std::fclose(f) != 0 || !written) {
    Error = std::string("cannot write ") + Path;
    std::remove(Path);
    return false;
  }
  return true;
}
