// The K-line stage with LineKit's own service, manager and store in the process (a scratch user
// folder), its instructions run through an instruction service, and the price pane over 40 day
// bars with its drawing view; helpers for window points and the drawings' stored rows.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "charts/common/CoordTrans.h"
#include "drawing/component/InstructProvider.h"
#include "drawing/component/LineKitSvc.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/store/LineKitDbMgr.h"
#include "klinelayers_world.h"
#include "sdk/component/UserMgrSvcI.h"

namespace klinedrawingstest {

using namespace klinelayerstest;
using Veko::LineKit::gePoint;

class ScratchUsers : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserMgrSvcI {
public:
    ScratchUsers() : ServiceInterface(L"Veko.Platform.Service.UserMgrSvc", 1) {}
    std::wstring folder;
    std::wstring GetSysUserPath() override { return folder; }
    std::wstring GetUserDataPathFor(const Json::Value&, const Json::Value&) override { return folder; }
    std::wstring GetUserDataPath() override { return folder; }
    std::wstring GetTradeUserPath(const Json::Value&) override { return {}; }
    bool IsUserSet(const Json::Value&) override { return false; }
    Json::Value GetUserInfo(const Json::Value&) override { return Json::Value(Json::objectValue); }
    void SetUserDataPath(const std::wstring& path) override { folder = path; }
};

// Runs LineKit's instructions as the platform's instruction service would.
class LineKitInstructions : public frametest::RecordingInstructSvc {
public:
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override
    {
        frametest::RecordingInstructSvc::Execute(name, params, extra);
        return provider.Execute(name, params, extra);
    }
    Veko::LineKit::InstructProvider provider;
};

// The stored records of a chart key.
inline std::vector<Json::Value> Rows(const std::wstring& key)
{
    Json::Value records;
    Veko::LineKit::LineKitMgr::GetInstance()->GetStore()->LoadEntities(key, records);
    std::vector<Json::Value> rows;
    for (Json::ArrayIndex i = 0; records.isArray() && i < records.size(); ++i) rows.push_back(records[i]);
    return rows;
}

// LineKit's service (its manager started), a scratch user folder and the instructions, entered
// in a registry and taken out again.
struct InProcessLineKit {
    template <class Registry>
    void Start(Registry& registry)
    {
        users->folder = folder.wstring();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(users.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        Veko::LineKit::LineKitDbMgr::NextId() = 0;
        service->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }
    template <class Registry>
    void Stop(Registry& registry)
    {
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
        service->OnStop();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(users.get()));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder { std::filesystem::temp_directory_path() /
                                   ("kline-drawings-" + std::to_string(::getpid())) };
    Handle<ScratchUsers> users { new ScratchUsers };
    Handle<LineKitInstructions> instructions { new LineKitInstructions };
    Handle<Veko::LineKit::LineKitSvc> service { new Veko::LineKit::LineKitSvc };
};

class KLineDrawings : public KLayersTest {
protected:
    void SetUp() override
    {
        KLayersTest::SetUp();
        Load(days, DayBars(40, [](int i) { return 3000 + 7 * i; }));
        Indicators({ { L"K", L"MA" }, { L"MACD" } });
        lineKit.Start(registry);
    }
    void TearDown() override
    {
        main.reset();
        lineKit.Stop(registry);
        KLayersTest::TearDown();
    }
    // The price pane over all 40 bars, with its drawing view.
    void PlacePricePane()
    {
        main = Layer(0, RECT { 0, 0, 400, 200 }, 0, 40);
        main->CalcRange();
        main->AttachDrawingView();
    }
    // A window point of a bar point.
    POINT WindowPoint(const gePoint& bar) const
    {
        gePoint screen;
        main->m_coordTrans->Bar2Scs(bar, screen);
        return POINT { main->m_drawArea.left + static_cast<int>(screen.x), main->m_drawArea.top + static_cast<int>(screen.y) };
    }
    // Of 11 places along the segment's middle third, those with the drawing's ink (of the colour,
    // each channel within 40, when one is given) within 2 pixels, in a fresh picture.
    int InkAlongSegment(const gePoint& from, const gePoint& to, std::optional<COLORREF> colour = std::nullopt)
    {
        const auto isInk = [&colour](COLORREF c) {
            if (!colour) return c != Blank;
            return std::abs(GetRValue(c) - GetRValue(*colour)) < 40 && std::abs(GetGValue(c) - GetGValue(*colour)) < 40 &&
                   std::abs(GetBValue(c) - GetBValue(*colour)) < 40;
        };
        Picture picture(400, 200);
        main->PaintDrawings(picture.dc);
        int inked = 0;
        for (int k = 10; k <= 20; ++k) {
            const gePoint at(from.x + (to.x - from.x) * k / 30.0, from.y + (to.y - from.y) * k / 30.0);
            const POINT p = WindowPoint(at);
            bool ink = false;
            for (int dy = -2; dy <= 2; ++dy) ink = ink || isInk(picture.At(p.x, p.y + dy));
            inked += ink ? 1 : 0;
        }
        return inked;
    }

    InProcessLineKit lineKit;
    Handle<Veko::LineKit::LineKitSvc>& service { lineKit.service };
    Handle<LineKitInstructions>& instructions { lineKit.instructions };
    std::unique_ptr<CKGraphIndex> main;
};

}  // namespace klinedrawingstest
