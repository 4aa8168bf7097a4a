// vxm_CEngFontStdModel: the font model, an engine model of 3D text whose glyphs are extruded (and
// bevelled) from a vector font's outlines and handed to the engine as driver data banks; with its mesh
// build, its glyph mesh builder (AddGlyphMesh with the vertex and attribute functions it is made of) and
// the bevel directions of a glyph outline (CalcBloatDirs).
// vxm_CEngFontStdModelSamePoint: one distinct outline position while the bevel directions are formed.
// vxm_EngFontStdModelIsFinite: the finiteness test of 2D glyph values.
#pragma once
#include "eng/font/std/eng_font_std_modelrec.h"
#include "util/base/util_notif.h"
#include "util/base/util_ptr.h"
#include "util/base/util_vec.h"
#include "util/cont/util_array.h"
#include "util/cont/util_set.h"
#include "util/mempool/util_mempool_array.h"
#include "vexmora_comp/comp_bases.h"
#include "vexmora_drv_interf/drv_bank.h"
#include "vexmora_eng_interf/engi_font.h"
#include "vexmora_eng_interf/engi_model.h"
#include "vexmora_util/util_atom.h"
#include "vexmora_util/util_mempool.h"

class vxm_CEngFontStdModelInsetCache;

// True when neither coordinate of V is infinite or NaN.
inline bool vxm_EngFontStdModelIsFinite(const vxm_CUtilVec2f& V)
{
  return vxm_UtilFloatIsFinite(V.x) && vxm_UtilFloatIsFinite(V.y);
}

// One position of a glyph outline and the normals of the vertices met there; the payload of the tree of
// CalcBloatDirs, ordered by Point (x, then y) and equal only to exactly the same position (+0 equals -0).
class vxm_CEngFontStdModelSamePoint {
public:
  vxm_CEngFontStdModelSamePoint() {} // all three left unset; a new node's payload is filled right away
  vxm_CEngFontStdModelSamePoint(const vxm_CUtilVec2f& NewPoint, const vxm_CUtilVec2f& NewFirstNormal)
      : Point(NewPoint), FirstNormal(NewFirstNormal), SecondNormal(0.0f)
  {
  }

  bool operator==(const vxm_CUtilVec2f& Key) const { return Point == Key; }
  bool operator<(const vxm_CUtilVec2f& Key) const { return Point.Compare(Key) < 0; }

  vxm_CUtilVec2f Point;        // the position, glyph units; the key
  vxm_CUtilVec2f FirstNormal;  // unit normal of the first vertex met here
  vxm_CUtilVec2f SecondNormal; // unit normal of the last vertex met after it here; (0, 0) while there is none
};

// The most vertices a model's mesh may have, its five sub-meshes together: 8,388,608, about 23,000 bevelled
// characters at the default subdivisions (about 360 vertices each) and 268 MB of vertex data. Beyond it the mesh
// is left empty with one report per own build, so that a text of megabytes cannot take the machine's memory.
constexpr long long vxm_EngFontStdModelMaxVerts = 1LL << 23;

// The longest bevel direction, in units of the bevel width: corners sharper than about 29 degrees, whose mitre
// would be longer, are cut back to it (the customary mitre limit of vector drawing).
constexpr float vxm_EngFontStdModelMitreLimit = 4.0f;

// Keeps copies of its usage set, layers and elements (each element holds its font) and no mesh: the mesh
// is built anew in a memory pool whenever it is needed. Builds once at construction and again whenever
// one of its fonts reloads (bounds and font registrations, then its own recipients are told); builds for
// the engine's mesh requests change nothing. Reference counted; one thread.
class vxm_CEngFontStdModel : public vxm_CEngModel, public vxm_CCompUtilSerImmut, public vxm_CCompUtilUniqueBase {
public:
  // Copies the set and both arrays (one more reference to every atom and font), creates the five key
  // objects and builds once in MemPool (held; the model needs one to build: see Rebuild).
  vxm_CEngFontStdModel(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info, const vxm_CUtilStr& Desc,
                       vxm_CUtilMemPool* MemPool, const vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>>& UsageSet,
                       const vxm_CUtilArray<vxm_CEngFontStdModelLayer>& LayerArray,
                       const vxm_CUtilArray<vxm_CEngFontStdModelElem>& ElemArray);
  // The font registrations end first, then the fonts are released with the elements.
  ~vxm_CEngFontStdModel() override;

  vxm_CUtilStr GetInfo() override;
  vxm_CUtilStr GetDesc() override;
  bool RegisterNotif(vxm_CUtilNotifRecip* Recip) override;   // told after every own build
  int GetSubCnt() override;                                  // 1
  vxm_CUtilStr GetSubName(int Idx) override;                 // empty
  void GetSubRange(int Idx, int& First, int& Last) override; // 0, 0
  int GetAuxCnt() override;                                  // 0
  vxm_CUtilStr GetAuxName(int Idx) override;                 // empty
  int GetLayerStrCnt() override;                             // 5 per layer
  vxm_CUtilStr GetLayerStr(int Idx) override;                // token Idx % 5 of layer Idx / 5, else empty
  void GetBound(vxm_CUtilVec3f& Center, vxm_CUtilVec3f& HalfExtent) override; // of the last own build
  // Fills Compos (CalcMeshCompos) only when UsageSet holds Usage; otherwise leaves it as it is. The
  // mesh and its banks live in MemPool until the caller's pool frame ends, and refer to the model.
  void GetMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* MemPool, vxm_CUtilAtom* Usage, int Arg0, int Arg1,
                     float Arg2, float Arg3, bool WithMesh, vxm_CEngMeshCompos& Compos) override;
  // Appends one composition with its mesh to List only when UsageSet holds Usage.
  void CollectMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* MemPool, vxm_CUtilAtom* Usage,
                         vxm_CUtilMemPoolArray<vxm_CEngMeshCompos>& List) override;
  int QueryAux(int Arg0, int Arg1, int Arg2, int Arg3) override;            // 0
  bool CheckAux(int Arg0, int Arg1) override;                               // true
  void ApplyAux(int Arg0, int Arg1, int Arg2, int Arg3, int Arg4) override; // nothing
  void Refresh() override;                                                  // nothing
  const char* RttiTypeName() override;                                      // "vxm_CEngFontStdModel"
  // The first answer of vxm_CEngModel, vxm_CCompSerBase and vxm_CCompUniqueBase, in this order.
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override;

  // The own build (BuildOwn), then the recipients are told, once its pool frame has closed.
  void Rebuild();
  // A font reloaded: Rebuild, inside that font's round of notifications. No exception leaves it, so that the
  // font's later recipients are told too: a build that throws (a report of its own or a glyph's, to a handler that
  // throws or to none) leaves the bounds zero and the model registered with its fonts, and its recipients are
  // still told.
  void HandleFontNotif();
  // In a frame on MemPool: drops the font registrations of the previous build, builds the mesh to register
  // again and to learn the bounds. Without a pool nothing can be built: the bounds become zero and no font
  // is registered.
  void BuildOwn();
  // Registers one new notification entry with every distinct font of an element with a text, in the order of the
  // elements, and hands each to Store; the set of fonts met is kept in MemPool.
  void RegisterFonts(vxm_CUtilMemPool* MemPool, vxm_CUtilNotifStore* Store);

  // Lays out every element with a font and a text, merges the five sub-meshes of all glyphs and fills
  // Mesh (constructed by the caller) with bounds and banks in MemPool. With a Store, registers one new
  // notification entry with every distinct font in use and hands it to Store. A mesh beyond
  // vxm_EngFontStdModelMaxVerts, or with a position, normal or texture coordinate that is not finite, is left
  // empty (five empty packets, zero bounds); with a Store that is reported and kept in MeshTooLarge or
  // MeshNotFinite, without one either gives the empty mesh without meshing. The bounds centre and half extent
  // of finite points are finite.
  void BuildMeshData(vxm_CUtilMemPool* MemPool, vxm_CUtilAtom* Usage, vxm_CEngMeshData* Mesh,
                     vxm_CUtilNotifStore* Store);
  // Appends one sub-mesh (its indices raised by the vertices already merged) to the merged arrays,
  // with one packet and one family of its counts.
  static void AppendSubMesh(vxm_CUtilMemPool* MemPool, vxm_CUtilMemPoolArray<unsigned int>& IdxArray,
                            vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& PointArray,
                            vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& NormalArray,
                            vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& TexCoordArray,
                            vxm_CUtilMemPoolArray<vxm_CDrvMeshPacket>& PacketArray,
                            vxm_CUtilMemPoolArray<vxm_CEngMeshFamily>& FamilyArray,
                            const vxm_CUtilMemPoolArray<unsigned int>& SubIdxArray,
                            const vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SubPointArray,
                            const vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SubNormalArray,
                            const vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& SubTexCoordArray);
  // Compos: the key, the stored bounds, the mesh (built into MemPool when WithMesh, else null) and two
  // layer tables of 5 entries per layer in MemPool (0, 1, 2, ... and 64 each). Its two words stay.
  void CalcMeshCompos(int Sel0, int Sel1, vxm_CUtilMemPool* MemPool, vxm_CUtilAtom* Usage, bool WithMesh,
                      vxm_CEngMeshCompos& Compos);

  vxm_CUtilPtr<vxm_CUtilMsgHandler> MsgHandler;       // the creator's; held, not used
  vxm_CUtilPtr<vxm_CUtilMemPool> MemPool;             // where the own builds take place
  vxm_CUtilStr Info;                                  // context; its characters name every mesh
  vxm_CUtilStr Desc;                                  // the model string
  vxm_CUtilSet<vxm_CUtilPtr<vxm_CUtilAtom>> UsageSet; // the usages served, by atom address
  vxm_CUtilArray<vxm_CEngFontStdModelLayer> LayerArray;
  vxm_CUtilArray<vxm_CEngFontStdModelElem> ElemArray;
  // Identity tokens of the compositions, the mesh and its position, normal and texture-coordinate data:
  // plain objects whose addresses the engine compares, the same for the model's whole life.
  vxm_CUtilPtr<vxm_CUtilPtrBase> ComposKey;
  vxm_CUtilPtr<vxm_CUtilPtrBase> MeshKey;
  vxm_CUtilPtr<vxm_CUtilPtrBase> PosBankKey;
  vxm_CUtilPtr<vxm_CUtilPtrBase> NormalBankKey;
  vxm_CUtilPtr<vxm_CUtilPtrBase> TexCoordBankKey;
  vxm_CUtilVec3f BoundCenter;     // of the last own build
  vxm_CUtilVec3f BoundHalfExtent; // of the last own build
  vxm_CUtilNotifMgr NotifMgr;     // the recipients registered through RegisterNotif
  // The entries registered with the fonts at the last own build, bound to HandleFontNotif.
  vxm_CUtilNotifStoreMember<vxm_CEngFontStdModel> FontNotifStore;
  // Vertex and index counts of the five sub-meshes (front, back, side, front bevel, back bevel) of the last own
  // build: every build reserves that much at once, since the same elements and fonts give the same counts.
  int SubVertCntHint[5];
  int SubIdxCntHint[5];
  // Whether the last own build went past vxm_EngFontStdModelMaxVerts: the mesh requests then give the empty mesh
  // at once.
  bool MeshTooLarge = false;
  // Whether the last own build met a position, normal or texture coordinate that is not finite: its mesh, and
  // that of every mesh request until the next own build, is left empty.
  bool MeshNotFinite = false;

  // Glyph mesh geometry. Glyph points p are glyph units (pixels at the font's size), y up, outer loops
  // counter-clockwise with normals pointing out of the filled area. Model space is spanned by Forw and Up (one
  // glyph unit along x and y) and Extrude (front face to back face); a vertex at depth d has Extrude * d added
  // last, so the front face lies at depth 0 and the back face at depth 1. W is the bevel width (glyph units),
  // D the bevel depth (fraction of Extrude). Every sum is formed left to right in float.

  // The bloat direction of each of the Cnt vertices (Points, Normals: a glyph's outline), in a new array in
  // MemPool that the caller's pool frame releases: the direction whose inset p - W * direction lies at distance
  // W from the lines of both segments meeting at p (a mitre), shortened along the same bisector to the length
  // vxm_EngFontStdModelMitreLimit where it is longer. Vertices at one exact position
  // share one direction, formed from the first and the last normal met there. Where that direction is not
  // finite (exactly opposite normals, a point or a normal with a NaN or an infinity) a vertex takes its own
  // unit normal, and (0, 0) when that is not finite either.
  static vxm_CUtilVec2f* CalcBloatDirs(vxm_CUtilMemPool* MemPool, int Cnt, const vxm_CUtilVec2f* Points,
                                       const vxm_CUtilVec2f* Normals);

  // Appends Glyph, placed with its origin at Pos, to the five sub-meshes front, back, side, front bevel and back
  // bevel: per sub-mesh an index array (triangles as triples, counted from the start of that sub-mesh's point
  // array), point, normal and texture-coordinate arrays, which grow together from MemPool. The back and the
  // side walls only when Extrude is not (0, 0, 0); the bevels only when W > 0 and D > 0. With a bevel the face
  // triangles are those of the inset points over the outline's edges, and a glyph whose inset at W is not sound
  // (vxm_EngFontStdModelCalcInset) is built at the smaller width found there; InsetCache, when given, keeps
  // these per glyph and width for the rest of a build. A null glyph, and a
  // glyph whose geometry cannot be meshed (a point or arc-length coordinate that is not finite, an index
  // beyond its vertices), adds nothing. A normal that cannot be formed (a degenerate frame, a glyph normal
  // that is not finite) is (0, 0, 0).
  static void AddGlyphMesh(
      vxm_CUtilMemPool* MemPool, vxm_CEngGlyph* Glyph, const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw,
      const vxm_CUtilVec3f& Up, const vxm_CUtilVec3f& Extrude, float TexScale, float SideTexScale, float BevelWidth,
      float BevelDepth, vxm_CUtilMemPoolArray<unsigned int>& FrontIdxArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontPointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontNormalArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& FrontTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& BackIdxArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackPointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackNormalArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& BackTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& SideIdxArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SidePointArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& SideNormalArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& SideTexCoordArray, vxm_CUtilMemPoolArray<unsigned int>& FrontBevIdxArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontBevPointArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& FrontBevNormalArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& FrontBevTexCoordArray,
      vxm_CUtilMemPoolArray<unsigned int>& BackBevIdxArray, vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackBevPointArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec3f>& BackBevNormalArray,
      vxm_CUtilMemPoolArray<vxm_CUtilVec2f>& BackBevTexCoordArray,
      vxm_CEngFontStdModelInsetCache* InsetCache = nullptr);

  // Front face vertex: FrontPoint = Pos + Forw * g.x + Up * g.y with the inset point g = p - GlyphBloat * W;
  // FrontTexCoord = CalcFrontTexCoord(g).
  static void CalcFrontVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw, const vxm_CUtilVec3f& Up,
                              const vxm_CUtilVec2f& GlyphPoint, const vxm_CUtilVec2f& GlyphBloat, float W,
                              float TexScale, vxm_CUtilVec3f& FrontPoint, vxm_CUtilVec2f& FrontTexCoord);
  // Back face vertex: the front point plus Extrude; BackTexCoord = CalcBackTexCoord(g).
  static void CalcBackVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw, const vxm_CUtilVec3f& Up,
                             const vxm_CUtilVec3f& Extrude, const vxm_CUtilVec2f& GlyphPoint,
                             const vxm_CUtilVec2f& GlyphBloat, float W, float TexScale, vxm_CUtilVec3f& BackPoint,
                             vxm_CUtilVec2f& BackTexCoord);
  // Outline vertex at depth D: Pos + Forw * p.x + Up * p.y + Extrude * D; texture coordinate of the front (p).
  static void CalcSideFrontVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw, const vxm_CUtilVec3f& Up,
                                  const vxm_CUtilVec3f& Extrude, const vxm_CUtilVec2f& GlyphPoint, float D,
                                  float TexScale, vxm_CUtilVec3f& FrontBevPoint, vxm_CUtilVec2f& FrontBevTexCoord);
  // Outline vertex at depth 1 - D (rounded to float first); texture coordinate of the back (p).
  static void CalcSideBackVertex(const vxm_CUtilVec3f& Pos, const vxm_CUtilVec3f& Forw, const vxm_CUtilVec3f& Up,
                                 const vxm_CUtilVec3f& Extrude, const vxm_CUtilVec2f& GlyphPoint, float D,
                                 float TexScale, vxm_CUtilVec3f& BackBevPoint, vxm_CUtilVec2f& BackBevTexCoord);
  // Q * TexScale: faces and bevels map the texture from the glyph's own origin.
  static vxm_CUtilVec2f CalcFrontTexCoord(const vxm_CUtilVec2f& Q, float TexScale);
  // The front coordinate mirrored in u: (1 - t.x, t.y) with t = Q * TexScale.
  static vxm_CUtilVec2f CalcBackTexCoord(const vxm_CUtilVec2f& Q, float TexScale);
  // (U * SideTexScale, 1): the front edge of a side wall, U the arc length along the outline.
  static vxm_CUtilVec2f CalcSideTexCoordFront(float U, float SideTexScale);
  // (U * SideTexScale, 0): the back edge of a side wall.
  static vxm_CUtilVec2f CalcSideTexCoordBack(float U, float SideTexScale);
  // Side wall normal: DualForw * n.x + DualUp * n.y normalised; (0, 0, 0) when that is not finite.
  static vxm_CUtilVec3f CalcSideNormal(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp,
                                       const vxm_CUtilVec2f& GlyphNormal);
  // Front bevel normal: SideDir * D - DualExtrude * W normalised (SideDir the side direction before its
  // normalisation); (0, 0, 0) when that is not finite.
  static vxm_CUtilVec3f CalcFrontBevelNormal(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp,
                                             const vxm_CUtilVec3f& DualExtrude, float W, float D,
                                             const vxm_CUtilVec2f& GlyphNormal);
  // Back bevel normal: SideDir * D + DualExtrude * W normalised; (0, 0, 0) when that is not finite.
  static vxm_CUtilVec3f CalcBackBevelNormal(const vxm_CUtilVec3f& DualForw, const vxm_CUtilVec3f& DualUp,
                                            const vxm_CUtilVec3f& DualExtrude, float W, float D,
                                            const vxm_CUtilVec2f& GlyphNormal);
};
