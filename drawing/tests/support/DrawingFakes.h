// Fakes of the drawing tools' tests: a chart view that counts its repaints, a drawing that only
// carries an identity, a drawing type's factory that counts what it made, an operator whose step
// count a test sets, and the stage of fake services (with the kernel's real normal centre, which
// delivers posts on its workers) that the manager runs in while the stage lives, with a user
// service whose data folder is the stage's own, so that each stage has its drawing store.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "drawing/component/LineKitApp.h"
#include "drawing/engine/DrawOperatorBase.h"
#include "drawing/engine/EntityI.h"
#include "drawing/engine/EntityImplI.h"
#include "drawing/manager/LineKitMgr.h"
#include "kernel/MsgCenter.h"
#include "platform/headless.h"
#include "sdk/component/ChartViewI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/UserMgrSvcI.h"

namespace drawingtest {

using Veko::Utility::Handle;

// Canvas and screen the same size and y flipped; bar and canvas the same points.
class FlatTransform : public Veko::LineKit::CoordTransI {
public:
    unsigned width { 200 };
    unsigned height { 100 };

    void GetDimension(unsigned& w, unsigned& h) override
    {
        w = width;
        h = height;
    }
    void Cvs2Scs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override { out = { in.x, height - in.y }; }
    void Scs2Cvs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override { out = { in.x, height - in.y }; }
    void Bar2Cvs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override { out = in; }
    void Cvs2Bar(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override { out = in; }
    void Scs2Bar(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override { Scs2Cvs(in, out); }
    void Bar2Scs(const Veko::LineKit::gePoint& in, Veko::LineKit::gePoint& out) override { Cvs2Scs(in, out); }
    void Bar2Ucs(const Veko::LineKit::gePoint& in, Veko::Interface::UsrPoint& out) override { out.Price = in.y; }
    void Ucs2Bar(const Veko::Interface::UsrPoint& in, Veko::LineKit::gePoint& out) override { out = { 0, in.Price }; }
    Veko::LineKit::gePoint Bar2CvsEx(const Veko::LineKit::gePoint& in) override { return in; }
    Veko::Utility::VirDate GetNearDateTime(const Veko::Utility::VirDate& in) override { return in; }
    PyObject* GetHisData(int) override { return nullptr; }
    PyObject* GetMiniMaxa(int, int) override { return nullptr; }
    void EnableMagnetic(unsigned char) override {}
    void Ucs2NearBar(const Veko::Interface::UsrPoint& in, Veko::LineKit::gePoint& out) override { Ucs2Bar(in, out); }
};

class RecordingChartView : public Veko::Interface::ChartViewI {
public:
    explicit RecordingChartView(std::wstring id = L"view") : id(std::move(id)) {}

    std::wstring id;
    std::wstring chartKey;
    int repaints { 0 };
    Handle<Veko::LineKit::CoordTransI> transform;

    void Repaint() override { ++repaints; }
    std::wstring GetViewId() override { return id; }
    std::wstring GetChartKey() override { return chartKey; }
    Handle<Veko::LineKit::CoordTransI> GetCoordTrans() override { return transform; }
};

class NamedEntity : public Veko::LineKit::EntityI {
public:
    explicit NamedEntity(std::wstring identity) : identity(std::move(identity)) {}

    std::wstring identity;

    std::shared_ptr<Veko::LineKit::EntityImplI> CreateImpl() override { return nullptr; }
    Json::Value ToJson() override { return {}; }
    bool FromJson(const Json::Value&) override { return true; }
    std::wstring GetIdentity() override { return identity; }
    std::wstring GetType() override { return L"test"; }
    void ModifyAnchor(const Transform&, unsigned, const Veko::LineKit::gePoint&) override {}
    void Draw(const Transform&, const std::shared_ptr<Veko::LineKit::CanvasI>&, int) override {}
    int HitTest(const Transform&, const Veko::LineKit::gePoint&, int&) override { return 0; }
    void Move(const Transform&, double, double) override {}
    void LeftDblDown() override {}
    unsigned OnAllAnchorsSet() override { return 0; }
    std::shared_ptr<Veko::LineKit::EntityI> Clone() override { return nullptr; }
    std::shared_ptr<Veko::LineKit::EntityImplI> GetImpl() override { return nullptr; }
    void SetType(const std::wstring&) override {}
    void SetIdentity(const std::wstring& value) override { identity = value; }
    void SetName(const std::wstring&) override {}
    std::wstring GetName() override { return identity; }
    void SetOwnerChart(const std::wstring&) override {}
    std::wstring GetOwnerChart() override { return {}; }
};

// Makes nothing unless a test gives it an implementation to hand out.
class CountingFactory : public Veko::LineKit::EntityImplFactoryI {
public:
    int made { 0 };
    std::shared_ptr<Veko::LineKit::EntityImplI> product;

    std::shared_ptr<Veko::LineKit::EntityImplI> Create() override
    {
        ++made;
        return product;
    }
};

class SteppedOperator : public Veko::LineKit::DrawOperatorBase {
public:
    explicit SteppedOperator(int steps) : DrawOperatorBase(L"Stepped") { m_step = steps; }
};

// The user data folder is whatever the test sets; empty answers as a missing service would.
class FakeUserMgrSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    FakeUserMgrSvc() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1) {}

    std::wstring dataPath;

    std::wstring GetSysUserPath() override { return dataPath; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return dataPath; }
    std::wstring GetUserDataPath() override { return dataPath; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override { return Json::Value(Json::objectValue); }
    void SetUserDataPath(const std::wstring& path) override { dataPath = path; }
};

class ManagerStage : public frametest::ServiceStage {
public:
    ManagerStage()
    {
        normal->Start();
        container->RegisterService(NormalMsgCenterName, normal);
        users->dataPath = userFolder.wstring();
    }
    ~ManagerStage()
    {
        Veko::LineKit::LineKitMgr::ReleaseInstance();
        normal->Stop();
        platform::headless::PumpUntilIdle();
        std::error_code ignored;
        std::filesystem::remove_all(userFolder, ignored);
    }

    // The drawing store's file of this stage.
    std::filesystem::path StorePath() const { return userFolder / "LineKit" / "dt.db"; }

    // The library's application object, as the loaded library has one.
    Veko::LineKit::CLineKitApp app;
    // Its stop paced short.
    Handle<Veko::Kernel::MsgCenter> normal { new Veko::Kernel::MsgCenter(
        [] { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }) };
    std::filesystem::path userFolder { frametest::FreshTempPath("linekit-user") };
    Handle<FakeUserMgrSvc> users { Add<FakeUserMgrSvc>() };
};

// Pumps the test thread's messages until `done` holds or the limit passes.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        platform::headless::PumpUntilIdle();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace drawingtest
