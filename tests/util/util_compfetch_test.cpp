// Typed component fetch: casts through the objects' own RTTI, the wrong-type report, and the
// references that a fetch leaves behind.
#include <gtest/gtest.h>

#include "util/base/util_compfetch.h"
#include "vexmora_util/util_msghandler.h"

// Fetches component objects from a test supplier and casts them to a wanted type, checking the
// resulting pointer, the reference counts, the objects destroyed and the messages recorded. The
// supplier's kind decides what SupplObj returns; vxm_CompSupplObjT then gives back a typed
// pointer, or null when the object's RttiCast refuses the wanted descriptor. The RttiCast
// overrides compare descriptor addresses and pass what they don't know to their base. The tests
// share the counter g_Destroyed, which the fixture sets to zero before each test.
class vxm_CTestFetchObj;
class vxm_CTestFetchIface;
// A const object at namespace scope has internal linkage by default; the earlier extern
// declaration gives the descriptor external linkage.
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CTestFetchObj;
extern const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CTestFetchIface;
// The RttiCast overrides below recognise a type by the address of its descriptor, not by the name
// in it, so there must be one object per type.
const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CTestFetchObj = {"vxm_CTestFetchObj"};
const vxm_CUtilRttiDesc vxm_UtilRttiDesc_vxm_CTestFetchIface = {"vxm_CTestFetchIface"};
VXM_UTIL_RTTI_DESC_OF(vxm_CTestFetchObj);
VXM_UTIL_RTTI_DESC_OF(vxm_CTestFetchIface);

namespace {

int g_Destroyed = 0; // component objects of these tests destroyed so far

} // namespace

// An interface that a class below inherits as its second base, so that a cast has to adjust the pointer.
class vxm_CTestFetchIface {
public:
  virtual ~vxm_CTestFetchIface() = default;
  int Tag = 7;
};

// The wanted type: a component object that answers to its own descriptor.
class vxm_CTestFetchObj : public vxm_CCompObj {
public:
  ~vxm_CTestFetchObj() override { ++g_Destroyed; }
  const char* RttiTypeName() override { return "vxm_CTestFetchObj"; }
  // The result is a void pointer, so it must point at exactly the type that Desc names: the caller
  // can only turn it back into that type. Hence the static_cast before the conversion.
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override
  {
    if (Desc == &vxm_UtilRttiDesc_vxm_CTestFetchObj)
      return static_cast<vxm_CTestFetchObj*>(this);
    return vxm_CCompObj::RttiCast(Desc);
  }
};

namespace {

// Derived from the wanted type; its RttiCast tries its own descriptor, then the base's.
class vxm_CTestFetchDerived : public vxm_CTestFetchObj, public vxm_CTestFetchIface {
public:
  const char* RttiTypeName() override { return "vxm_CTestFetchDerived"; }
  void* RttiCast(const vxm_CUtilRttiDesc* Desc) override
  {
    // Here the static_cast moves the pointer, as the interface is the second base; returning this
    // unchanged would hand out the start of the whole object. A request for vxm_CTestFetchObj
    // takes the second path and is answered by the base.
    if (Desc == &vxm_UtilRttiDesc_vxm_CTestFetchIface)
      return static_cast<vxm_CTestFetchIface*>(this);
    return vxm_CTestFetchObj::RttiCast(Desc);
  }
};

// Some other component object, which refuses every descriptor but vxm_CCompObj's.
class vxm_CTestFetchOther : public vxm_CCompObj {
public:
  ~vxm_CTestFetchOther() override { ++g_Destroyed; }
  const char* RttiTypeName() override { return "vxm_CTestFetchOther"; }
};

// A supplier that hands out nothing, one fixed object, or a new object of a given kind per call, and records the
// arguments of its last call.
class vxm_CTestFetchSuppl : public vxm_CCompSuppl {
public:
  enum Kind { Null, Fixed, NewObj, NewOther, NewSuppl };
  explicit vxm_CTestFetchSuppl(Kind K, vxm_CCompObj* Obj = nullptr) : m_Kind(K), m_Obj(Obj) {}
  // Suppliers count too, so tests that read g_Destroyed do so while their supplier is still held;
  // after its release the count would be one higher.
  ~vxm_CTestFetchSuppl() override { ++g_Destroyed; }
  // Records the arguments before choosing, so they are there for the Null kind as well. For a new
  // object the returned pointer holds the sole reference; for Fixed it adds one to that of m_Obj.
  vxm_CUtilPtr<vxm_CCompObj> SupplObj(vxm_CUtilMsgHandler* MsgHandler, const vxm_CUtilStr& Info,
                                      const vxm_CUtilStr& Desc, const vxm_CUtilStr& Version) override
  {
    ++Calls;
    LastHandler = MsgHandler;
    LastInfo = Info;
    LastDesc = Desc;
    LastVersion = Version;
    switch (m_Kind) {
    case Null:
      return vxm_CUtilPtr<vxm_CCompObj>();
    case Fixed:
      return vxm_CUtilPtr<vxm_CCompObj>(m_Obj);
    case NewObj:
      return vxm_CUtilPtr<vxm_CCompObj>(new vxm_CTestFetchObj());
    case NewOther:
      return vxm_CUtilPtr<vxm_CCompObj>(new vxm_CTestFetchOther());
    case NewSuppl:
      return vxm_CUtilPtr<vxm_CCompObj>(new vxm_CTestFetchSuppl(Null));
    }
    return vxm_CUtilPtr<vxm_CCompObj>();
  }

  int Calls = 0;
  vxm_CUtilMsgHandler* LastHandler = nullptr;
  vxm_CUtilStr LastInfo, LastDesc, LastVersion;

private:
  Kind m_Kind;
  vxm_CUtilPtr<vxm_CCompObj> m_Obj;
};

class UtilCompFetch : public ::testing::Test {
protected:
  void SetUp() override { g_Destroyed = 0; }

  int WrongTypeReports() const { return Rec.CountKey("util/base/util_rtti.wrong_type"); }

  // As a fixture member it outlives the locals of the test body, whose suppliers keep a raw
  // pointer to it in LastHandler.
  vxm_CUtilMsgHandlerRecorder Rec;
  const vxm_CUtilStr Info = "model \"x\"";
  const vxm_CUtilStr Desc = "arial.ttf#12";
  const vxm_CUtilStr Version = "vexmora_c164x12u";
};

TEST_F(UtilCompFetch, PassesTheArgumentsToTheSupplierUnchanged)
{
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::NewObj));
  vxm_CUtilPtr<vxm_CTestFetchObj> Res = vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Suppl, Desc, Version);
  EXPECT_EQ(Suppl->Calls, 1);
  EXPECT_EQ(Suppl->LastHandler, &Rec);
  EXPECT_TRUE(Suppl->LastInfo == Info);
  EXPECT_TRUE(Suppl->LastDesc == Desc);
  EXPECT_TRUE(Suppl->LastVersion == Version);
}

TEST_F(UtilCompFetch, NewObjectEndsWithExactlyTheResultsReference)
{
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::NewObj));
  {
    vxm_CUtilPtr<vxm_CTestFetchObj> Res = vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Suppl, Desc, Version);
    ASSERT_NE(static_cast<vxm_CTestFetchObj*>(Res), nullptr);
    // One means that the pointer returned by SupplObj has already let go of its reference.
    EXPECT_EQ(Res->RefCnt(), 1);
    EXPECT_EQ(Rec.GetCnt(), 0);
    EXPECT_EQ(g_Destroyed, 0);
  }
  EXPECT_EQ(g_Destroyed, 1); // the result's reference was the last one
}

TEST_F(UtilCompFetch, HeldObjectGainsOneReference)
{
  vxm_CUtilPtr<vxm_CTestFetchObj> Held(new vxm_CTestFetchObj());
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::Fixed, Held));
  EXPECT_EQ(Held->RefCnt(), 2); // ours and the supplier's
  vxm_CUtilPtr<vxm_CTestFetchObj> Res = vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Suppl, Desc, Version);
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(Res), static_cast<vxm_CTestFetchObj*>(Held));
  // Three holders: Held, the supplier's m_Obj and Res. A 4 would mean that the reference handed
  // out by SupplObj was never given back.
  EXPECT_EQ(Held->RefCnt(), 3);
}

TEST_F(UtilCompFetch, WrongTypeIsReportedOnceAndDestroyedWhenOnlyTheFetchHeldIt)
{
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::NewOther));
  vxm_CUtilPtr<vxm_CTestFetchObj> Res = vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Suppl, Desc, Version);
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(Res), nullptr);
  // The refused object had no holder but the pointer returned by SupplObj, so it goes with the
  // fetch; Suppl itself is still alive and adds nothing.
  EXPECT_EQ(g_Destroyed, 1);
  ASSERT_EQ(Rec.GetCnt(), 1);
  ASSERT_EQ(WrongTypeReports(), 1);
  const vxm_CUtilMsgHandlerRecorder::Entry& E = Rec.Get(0);
  EXPECT_EQ(E.Level, 2);
  ASSERT_EQ(E.Msg.GetInfoCnt(), 3);
  // The infos are the caller's context, the object's own RttiTypeName and the wanted type, in this
  // order.
  EXPECT_TRUE(E.Msg.GetInfo(0) == Info);
  EXPECT_TRUE(E.Msg.GetInfo(1) == "vxm_CTestFetchOther");
  EXPECT_TRUE(E.Msg.GetInfo(2) == "vxm_CTestFetchObj");
}

TEST_F(UtilCompFetch, WrongTypeHeldElsewhereSurvivesWithItsReferences)
{
  vxm_CUtilPtr<vxm_CCompObj> Other(new vxm_CTestFetchOther());
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::Fixed, Other));
  vxm_CUtilPtr<vxm_CTestFetchObj> Res = vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Suppl, Desc, Version);
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(Res), nullptr);
  EXPECT_EQ(WrongTypeReports(), 1);
  EXPECT_EQ(g_Destroyed, 0);
  // Other and m_Obj remain: the reference taken for the fetch was given back although the cast
  // failed.
  EXPECT_EQ(Other->RefCnt(), 2);
}

TEST_F(UtilCompFetch, NoObjectGivesNoWrongTypeReport)
{
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::Null));
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Suppl, Desc, Version)),
            nullptr);
  EXPECT_EQ(Suppl->Calls, 1);
  // Null is no type error: there is no object to ask, so nothing at all is recorded.
  EXPECT_EQ(Rec.GetCnt(), 0);
  // Without a supplier only the framework's own report is made.
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, nullptr, Desc, Version)),
            nullptr);
  EXPECT_EQ(WrongTypeReports(), 0);
  EXPECT_EQ(Rec.CountKey("comp/comp_suppl.no_suppl"), 1);
}

TEST_F(UtilCompFetch, WrongTypeWithoutHandlerIsNotThrown)
{
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::NewOther));
  vxm_CUtilPtr<vxm_CTestFetchObj> Res;
  EXPECT_NO_THROW(Res = vxm_CompSupplObjT<vxm_CTestFetchObj>(nullptr, Info, Suppl, Desc, Version));
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(Res), nullptr);
  EXPECT_EQ(g_Destroyed, 1);
}

TEST_F(UtilCompFetch, DerivedClassesAnswerForTheirBase)
{
  // A supplier of suppliers: the object is a test supplier, fetched as the supplier interface.
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Suppl(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::NewSuppl));
  vxm_CUtilPtr<vxm_CCompSuppl> Got = vxm_CompSupplObjT<vxm_CCompSuppl>(&Rec, Info, Suppl, Desc, Version);
  ASSERT_NE(static_cast<vxm_CCompSuppl*>(Got), nullptr);
  EXPECT_EQ(Got->RefCnt(), 1);
  EXPECT_NE(dynamic_cast<vxm_CTestFetchSuppl*>(static_cast<vxm_CCompSuppl*>(Got)), nullptr);

  vxm_CUtilPtr<vxm_CTestFetchDerived> Derived(new vxm_CTestFetchDerived());
  vxm_CUtilPtr<vxm_CTestFetchSuppl> Fixed(new vxm_CTestFetchSuppl(vxm_CTestFetchSuppl::Fixed, Derived));
  vxm_CUtilPtr<vxm_CTestFetchObj> Base = vxm_CompSupplObjT<vxm_CTestFetchObj>(&Rec, Info, Fixed, Desc, Version);
  // The derived RttiCast does not match this descriptor itself; it passes the request to
  // vxm_CTestFetchObj, which does.
  EXPECT_EQ(static_cast<vxm_CTestFetchObj*>(Base), static_cast<vxm_CTestFetchObj*>(Derived));
  EXPECT_EQ(Rec.GetCnt(), 0);
}

TEST_F(UtilCompFetch, CastUsesThePointerThatRttiCastGives)
{
  vxm_CUtilPtr<vxm_CTestFetchDerived> Derived(new vxm_CTestFetchDerived());
  vxm_CUtilRttiBase* Rtti = static_cast<vxm_CTestFetchDerived*>(Derived);
  vxm_CTestFetchIface* Iface = vxm_UtilRttiCastT<vxm_CTestFetchIface>(&Rec, Info, Rtti);
  // The compiler's own conversion gives the expected address, so this fails if the cast returned
  // the object's start. ASSERT keeps Tag from being read through a null pointer.
  ASSERT_EQ(Iface, static_cast<vxm_CTestFetchIface*>(static_cast<vxm_CTestFetchDerived*>(Derived)));
  EXPECT_EQ(Iface->Tag, 7);
  EXPECT_EQ(Derived->RefCnt(), 1); // the plain cast adds no reference

  EXPECT_EQ(vxm_UtilRttiCastT<vxm_CTestFetchIface>(&Rec, Info, nullptr), nullptr);
  EXPECT_EQ(Rec.GetCnt(), 0);

  vxm_CUtilPtr<vxm_CTestFetchObj> Plain(new vxm_CTestFetchObj());
  EXPECT_EQ(vxm_UtilRttiCastT<vxm_CTestFetchIface>(&Rec, "ctx", static_cast<vxm_CTestFetchObj*>(Plain)), nullptr);
  // No message was recorded before, so this report is entry 0; its context is the "ctx" passed to
  // this call and not Info.
  ASSERT_EQ(WrongTypeReports(), 1);
  EXPECT_TRUE(Rec.Get(0).Msg.GetInfo(0) == "ctx");
  EXPECT_TRUE(Rec.Get(0).Msg.GetInfo(1) == "vxm_CTestFetchObj");
  EXPECT_TRUE(Rec.Get(0).Msg.GetInfo(2) == "vxm_CTestFetchIface");
}

} // namespace
