// The host's glTF writer: meshes made by hand (a cube in three packets, an empty mesh) must pass the
// Khronos validator with the counts they have, and meshes that no reader could take are refused; the README's
// bevelled model, written by the host's model road, has no triangle that a viewer would shade from behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eng/font/std/eng_font_std.h"
#include "host/host_gltf.h"
#include "host/host_model.h"
#include "vexmora_comp/comp_env.h"
#include "vexmora_util/util_msghandler.h"
#include "support/gltf_validate.h"
#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_eng_interf/engi_model.h"

namespace {
// A bank over a vector that the test keeps.
class VecBank : public vxm_CDrvBank {
public:
  VecBank(const vxm_CDrvDataTypeDesc* Type, int Cnt, const void* Data) : m_Type(Type), m_Cnt(Cnt), m_Data(Data) {}
  void GetData(int, int, vxm_CDrvBankDesc& Desc) override { Desc = {m_Cnt, m_Type, m_Type->ElemSize, m_Data}; }
  int GetExtra(int, int) override { return 0; }

private:
  const vxm_CDrvDataTypeDesc* m_Type;
  int m_Cnt;
  const void* m_Data;
};

// A mesh as a model hands it out: packets of vertices and indices in order, merged indices.
struct HandMesh {
  std::vector<vxm_CDrvFloat32X3> Pos, Normal;
  std::vector<vxm_CDrvFloat32X2> Tex;
  std::vector<vxm_CDrvInt32u> Idx;
  std::vector<vxm_CDrvMeshPacket> Packets;
  std::vector<VecBank> Banks; // made by Finish
  vxm_CEngMeshBankRef TexRef;
  vxm_CEngMeshData Data;

  void BeginPacket() { Packets.push_back({0, 0, 0, 0, 0, 0}); }
  // One square face of the unit cube's double (side 2) around the origin, outward normal N, wound
  // counter-clockwise seen from outside (U x V = N).
  void AddFace(vxm_CDrvFloat32X3 N, vxm_CDrvFloat32X3 U, vxm_CDrvFloat32X3 V)
  {
    const unsigned int base = static_cast<unsigned int>(Pos.size());
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
      Pos.push_back(
          {N.X + su[i] * U.X + sv[i] * V.X, N.Y + su[i] * U.Y + sv[i] * V.Y, N.Z + su[i] * U.Z + sv[i] * V.Z});
      Normal.push_back(N);
      Tex.push_back({su[i] * 0.5f + 0.5f, sv[i] * 0.5f + 0.5f});
    }
    for (unsigned int i : {0u, 1u, 2u, 0u, 2u, 3u})
      Idx.push_back({base + i});
    vxm_CDrvMeshPacket& p = Packets.back();
    p.VertCnt = p.VertCnt2 = p.VertCnt + 4;
    p.IdxCnt = p.IdxCnt2 = p.IdxCnt + 6;
  }
  vxm_CEngMeshData& Finish()
  {
    Banks.clear();
    Banks.reserve(5);
    Banks.emplace_back(&vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket, static_cast<int>(Packets.size()), Packets.data());
    Banks.emplace_back(&vxm_DrvDataTypeDesc_vxm_CDrvInt32u, static_cast<int>(Idx.size()),
                       Idx.empty() ? nullptr : Idx.data());
    Banks.emplace_back(&vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3, static_cast<int>(Pos.size()),
                       Pos.empty() ? nullptr : Pos.data());
    Banks.emplace_back(&vxm_DrvDataTypeDesc_vxm_CDrvFloat32X3, static_cast<int>(Normal.size()),
                       Normal.empty() ? nullptr : Normal.data());
    Banks.emplace_back(&vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2, static_cast<int>(Tex.size()),
                       Tex.empty() ? nullptr : Tex.data());
    Data = vxm_CEngMeshData();
    Data.Topol.PacketCnt = static_cast<int>(Packets.size());
    Data.Topol.PacketBank = &Banks[0];
    Data.Topol.IdxBank = &Banks[1];
    Data.AttribBanks[vxm_EngMeshAttribPos].Bank = &Banks[2];
    Data.AttribBanks[vxm_EngMeshAttribNormal].Bank = &Banks[3];
    TexRef.Bank = &Banks[4];
    Data.TexCoordBankCnt = 1;
    Data.TexCoordBanks = &TexRef;
    return Data;
  }
};

// The cube in the packet layout of a text model: front (+z), back (-z), the four sides, two empty packets.
HandMesh Cube()
{
  HandMesh m;
  m.BeginPacket();
  m.AddFace({0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  m.BeginPacket();
  m.AddFace({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
  m.BeginPacket();
  m.AddFace({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  m.AddFace({-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  m.AddFace({0, 1, 0}, {0, 0, 1}, {1, 0, 0});
  m.AddFace({0, -1, 0}, {1, 0, 0}, {0, 0, 1});
  m.BeginPacket();
  m.BeginPacket();
  return m;
}

std::string OutPath(const char* Name) { return std::string(VXM_TEST_BINARY_DIR) + "/" + Name; }

bool FileExists(const std::string& Path)
{
  struct stat st;
  return stat(Path.c_str(), &st) == 0;
}
} // namespace

TEST(HostGltf, CubeInThreePacketsPassesTheValidator)
{
  HandMesh cube = Cube();
  const std::string path = OutPath("host_gltf_cube.glb");
  std::string error;
  ASSERT_TRUE(vxm_HostWriteGlb(cube.Finish(), "cube \"quoted\"\\name", path.c_str(), error)) << error;
  const GltfReport r = RunGltfValidator(path);
  ASSERT_TRUE(r.Ran) << r.Output;
  EXPECT_EQ(r.Errors, 0) << r.Output;
  EXPECT_EQ(r.Warnings, 0) << r.Output;
  EXPECT_EQ(r.ExitCode, 0) << r.Output;
  // Empty packets give no primitive; every vertex and triangle of the others is there once.
  EXPECT_EQ(r.DrawCalls, 3) << r.Output;
  EXPECT_EQ(r.Vertices, 24) << r.Output;
  EXPECT_EQ(r.Triangles, 12) << r.Output;
}

TEST(HostGltf, PacketsWithZeroNormalsAreWrittenWithoutNormals)
{
  // A model in a degenerate frame hands out zero normals, which glTF does not allow.
  HandMesh cube = Cube();
  for (int i = 4; i < 8; ++i)
    cube.Normal[static_cast<std::size_t>(i)] = {0.0f, 0.0f, 0.0f};
  cube.Normal[20] = {0.0f, 0.0f, 2.0f};
  const std::string path = OutPath("host_gltf_zero_normals.glb");
  std::string error;
  ASSERT_TRUE(vxm_HostWriteGlb(cube.Finish(), "cube", path.c_str(), error)) << error;
  const GltfReport r = RunGltfValidator(path);
  ASSERT_TRUE(r.Ran) << r.Output;
  EXPECT_EQ(r.Errors, 0) << r.Output;
  EXPECT_EQ(r.DrawCalls, 3) << r.Output;
  EXPECT_EQ(r.Triangles, 12) << r.Output;
}

TEST(HostGltf, MeshWithoutTrianglesIsAnEmptyScene)
{
  // What a model without text hands out: five empty packets and banks of count 0 without data.
  HandMesh m;
  for (int i = 0; i < 5; ++i)
    m.BeginPacket();
  const std::string path = OutPath("host_gltf_empty.glb");
  std::string error;
  ASSERT_TRUE(vxm_HostWriteGlb(m.Finish(), "empty", path.c_str(), error)) << error;
  const GltfReport r = RunGltfValidator(path);
  ASSERT_TRUE(r.Ran) << r.Output;
  EXPECT_EQ(r.Errors, 0) << r.Output;
  EXPECT_EQ(r.DrawCalls, 0) << r.Output;
}

TEST(HostGltf, MeshesNoReaderCouldTakeAreRefused)
{
  struct Case {
    const char* What;
    void (*Spoil)(HandMesh&);
    const char* ErrorHas;
  } cases[] = {
      {"an index into the next packet", [](HandMesh& m) { m.Idx[2].Val = 4; }, "outside packet 0"},
      {"an index past every vertex", [](HandMesh& m) { m.Idx.back().Val = 24; }, "outside packet 2"},
      {"a packet larger than the banks", [](HandMesh& m) { m.Packets[2].VertCnt += 1; }, "does not fit"},
      {"packets that leave the last face over",
       [](HandMesh& m) { m.Packets[2].VertCnt -= 4, m.Packets[2].IdxCnt -= 6; },
       "the packets hold 20 vertices and 30 indices, the banks 24 and 36"},
      {"indices that are no triangles", [](HandMesh& m) { m.Packets[0].IdxCnt = 5; }, "not made of triangles"},
      {"a NaN position", [](HandMesh& m) { m.Pos[7].Y = std::nanf(""); }, "position 7 is not finite"},
      {"an infinite position", [](HandMesh& m) { m.Pos[0].Z = INFINITY; }, "position 0 is not finite"},
      {"fewer normals than positions", [](HandMesh& m) { m.Normal.pop_back(); }, "normal count 23"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    HandMesh m = Cube();
    c.Spoil(m);
    const std::string path = OutPath("host_gltf_refused.glb");
    std::remove(path.c_str());
    std::string error;
    EXPECT_FALSE(vxm_HostWriteGlb(m.Finish(), "bad", path.c_str(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.ErrorHas), std::string::npos) << error;
    EXPECT_FALSE(FileExists(path));
  }
}

TEST(HostGltf, BanksOfAnotherElementTypeAreRefused)
{
  HandMesh m = Cube();
  vxm_CEngMeshData& d = m.Finish();
  // Positions described as pairs, and indices described as packets.
  VecBank pairs(&vxm_DrvDataTypeDesc_vxm_CDrvFloat32X2, 24, m.Pos.data());
  VecBank idxAsPackets(&vxm_DrvDataTypeDesc_vxm_CDrvMeshPacket, 6, m.Idx.data());
  std::string error;
  d.AttribBanks[vxm_EngMeshAttribPos].Bank = &pairs;
  EXPECT_TRUE(vxm_HostGlbOfMesh(d, "bad", error).empty());
  EXPECT_NE(error.find("position bank holds vxm_CDrvFloat32X2"), std::string::npos) << error;
  d.AttribBanks[vxm_EngMeshAttribPos].Bank = &m.Banks[2];
  d.Topol.IdxBank = &idxAsPackets;
  EXPECT_TRUE(vxm_HostGlbOfMesh(d, "bad", error).empty());
  EXPECT_NE(error.find("index bank holds vxm_CDrvMeshPacket"), std::string::npos) << error;
  d.AttribBanks[vxm_EngMeshAttribPos].Bank = nullptr;
  EXPECT_TRUE(vxm_HostGlbOfMesh(d, "bad", error).empty());
}

TEST(HostGltf, UnwritableFileIsAFailureWithItsReason)
{
  HandMesh m = Cube();
  std::string error;
  EXPECT_FALSE(vxm_HostWriteGlb(m.Finish(), "cube", OutPath("no-such-dir/cube.glb").c_str(), error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

namespace {
// The triangles of a glTF binary as the host writes it (one buffer; accessors and views in its own member
// order) whose winding normal points against one of their three vertex normals; -1 when the file cannot be read.
struct GlbFacing {
  int Triangles = 0, Against = 0;
};
GlbFacing ReadGlbFacing(const std::string& Path)
{
  GlbFacing r{-1, -1};
  std::ifstream f(Path, std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto u32 = [&data](std::size_t At) {
    std::uint32_t v = 0;
    std::memcpy(&v, data.data() + At, 4);
    return v;
  };
  if (data.size() < 20 || u32(0) != 0x46546C67u)
    return r;
  const std::size_t jsonLen = u32(12);
  const std::string json = data.substr(20, jsonLen);
  const std::size_t binAt = 20 + jsonLen + 8;
  // The number after Key at or after At (moving At past it), or -1 when Key does not follow.
  auto numAfter = [&json](std::size_t& At, const char* Key) -> long {
    const std::size_t k = json.find(Key, At);
    if (k == std::string::npos)
      return -1;
    At = k + std::strlen(Key);
    return std::strtol(json.c_str() + At, nullptr, 10);
  };
  std::vector<std::size_t> views;
  for (std::size_t at = json.find("\"bufferViews\":"); at != std::string::npos && (at = json.find("{\"buffer\":0,", at)) != std::string::npos;)
    views.push_back(static_cast<std::size_t>(numAfter(at, "\"byteOffset\":")));
  struct Acc {
    std::size_t At;
    int Cnt;
  };
  std::vector<Acc> accs;
  for (std::size_t at = 0; (at = json.find("{\"bufferView\":", at)) != std::string::npos;) {
    const long view = numAfter(at, "\"bufferView\":"), offset = numAfter(at, "\"byteOffset\":"),
               cnt = numAfter(at, "\"count\":");
    accs.push_back({binAt + views.at(static_cast<std::size_t>(view)) + static_cast<std::size_t>(offset),
                    static_cast<int>(cnt)});
  }
  struct Prim {
    long Pos, Normal, Idx;
  };
  std::vector<Prim> prims;
  for (std::size_t at = 0; json.find("\"POSITION\":", at) != std::string::npos;) {
    Prim p;
    p.Pos = numAfter(at, "\"POSITION\":");
    if (json.find("\"NORMAL\":", at) > json.find("\"indices\":", at))
      return r; // a primitive without normals
    p.Normal = numAfter(at, "\"NORMAL\":");
    p.Idx = numAfter(at, "\"indices\":");
    prims.push_back(p);
  }
  r = {0, 0};
  for (const Prim& pr : prims) {
    const Acc pos = accs.at(static_cast<std::size_t>(pr.Pos)), nrm = accs.at(static_cast<std::size_t>(pr.Normal)),
              idx = accs.at(static_cast<std::size_t>(pr.Idx));
    auto vec = [&](const Acc& A, std::uint32_t I, double* Out) {
      float v[3];
      std::memcpy(v, data.data() + A.At + 12 * I, 12);
      for (int k = 0; k < 3; ++k)
        Out[k] = v[k];
    };
    for (int t = 0; t + 2 < idx.Cnt; t += 3) {
      std::uint32_t i[3];
      std::memcpy(i, data.data() + idx.At + 4 * static_cast<std::size_t>(t), 12);
      double p[3][3], n[3];
      for (int k = 0; k < 3; ++k)
        vec(pos, i[k], p[k]);
      const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
      const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
      const double w[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
      bool against = false;
      for (int k = 0; k < 3; ++k) {
        vec(nrm, i[k], n);
        against |= w[0] * n[0] + w[1] * n[1] + w[2] * n[2] < 0.0;
      }
      ++r.Triangles;
      r.Against += against;
    }
  }
  return r;
}
} // namespace

// The README's model ("Vexmora" in DejaVu Sans at 48 pixels, bevel width 2, about half its stems), through the
// host's model road into a file: every triangle of it faces the way its normals do, so no viewer shades one dark
// or culls it into a hole.
TEST(HostGltf, TheReadmeModelHasNoTriangleAgainstItsNormals)
{
  vxm_CUtilPtr<vxm_CUtilMsgHandler> handler(new vxm_CUtilMsgHandlerStderr());
  vxm_CUtilPtr<vxm_CCompSuppl> root = vxm_EngFontStdCompSupplCreate();
  ASSERT_TRUE(root);
  vxm_CUtilPtr<vxm_CCompRegistry> registry(new vxm_CCompRegistry());
  vxm_CUtilPtr<vxm_CCompResMgr> resMgr(new vxm_CCompResMgr(handler, "/usr/share/fonts/truetype/dejavu"));
  vxm_CUtilPtr<vxm_CUtilMemPool> pool(new vxm_CUtilMemPool());
  vxm_CUtilPtr<vxm_CUtilAtomMgr> atoms(new vxm_CUtilAtomMgr());
  registry->Add("env", new vxm_CCompEnv(resMgr, pool, atoms));
  registry->SetFallback(root);
  const std::string path = OutPath("host_gltf_readme_model.glb");
  ASSERT_EQ(vxm_HostModelToGlb(handler, "test", root, registry, atoms,
                               "draw|a,b,c,d,e|DejaVuSans.ttf#48,,3|0,0,0|1,0,0|0,1,0|0,0,-10|2,0.15|0.02,0.02|cm|Vexmora",
                               path.c_str()),
            0);
  registry->Clear();
  const GlbFacing r = ReadGlbFacing(path);
  EXPECT_GT(r.Triangles, 1000);
  EXPECT_EQ(r.Against, 0);
}
