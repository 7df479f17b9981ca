// The drawing tools in the K-line panes: LineKit's own service in the process, a drawing made from
// data in the price pane that the pane's view then paints, and the pane's menu hiding it through
// LineKit's instruction.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "RecordingServices.h"
#include "charts/common/CoordTrans.h"
#include "drawing/component/InstructProvider.h"
#include "drawing/component/LineKitSvc.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/manager/LineKitMgr.h"
#include "drawing/store/LineKitDbMgr.h"
#include "klinelayers_world.h"
#include "platform/winmenu.h"
#include "platform/winuser.h"
#include "sdk/component/UserMgrSvcI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace kline_drawings_road_test {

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

class KLineDrawings : public KLayersTest {
protected:
    void SetUp() override
    {
        KLayersTest::SetUp();
        Load(days, DayBars(40, [](int i) { return 3000 + 7 * i; }));
        Indicators({ { L"K", L"MA" }, { L"MACD" } });
        users->folder = folder.wstring();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(users.get()));
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        Veko::LineKit::LineKitDbMgr::NextId() = 0;
        service->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }
    void TearDown() override
    {
        main.reset();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
        service->OnStop();
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(instructions.get()));
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(users.get()));
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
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
    // Of 11 places along the segment's middle third, those with the drawing's ink within 2
    // pixels, in a fresh picture.
    int InkAlongSegment(const gePoint& from, const gePoint& to)
    {
        Picture picture(400, 200);
        main->PaintDrawings(picture.dc);
        int inked = 0;
        for (int k = 10; k <= 20; ++k) {
            const gePoint at(from.x + (to.x - from.x) * k / 30.0, from.y + (to.y - from.y) * k / 30.0);
            const POINT p = WindowPoint(at);
            bool ink = false;
            for (int dy = -2; dy <= 2; ++dy) ink = ink || picture.At(p.x, p.y + dy) != Blank;
            inked += ink ? 1 : 0;
        }
        return inked;
    }

    std::filesystem::path folder { std::filesystem::temp_directory_path() /
                                   ("kline-drawings-" + std::to_string(::getpid())) };
    Handle<ScratchUsers> users { new ScratchUsers };
    Handle<LineKitInstructions> instructions { new LineKitInstructions };
    Handle<Veko::LineKit::LineKitSvc> service { new Veko::LineKit::LineKitSvc };
    std::unique_ptr<CKGraphIndex> main;
};

TEST_F(KLineDrawings, ADrawingMadeFromDataIsPaintedAndHiddenThroughThePanesMenu)
{
    PlacePricePane();
    ASSERT_TRUE(main->m_drawingView);
    const gePoint from(10, 3070), to(30, 3210);
    EXPECT_TRUE(main->m_drawingView->IsIdle());
    EXPECT_EQ(InkAlongSegment(from, to), 0) << "no drawing yet";

    // A click on the price pane makes its view the current one.
    main->OnLButtonDown(0, WindowPoint(gePoint(5, 3050)));
    Veko::Interface::UsrPoint anchors[2];
    main->m_coordTrans->Bar2Ucs(from, anchors[0]);
    main->m_coordTrans->Bar2Ucs(to, anchors[1]);
    std::wstring identity;
    EXPECT_FALSE(service->RunEntityScript(identity, L"角度线", 2, anchors, 0, nullptr, false).empty());
    ASSERT_FALSE(identity.empty());
    Veko::LineKit::LineKitMgr* const manager = Veko::LineKit::LineKitMgr::GetInstance();
    Json::Value stored;
    manager->GetStore()->LoadEntities(main->m_drawingView->GetChartKey(), stored);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0u][L"Identity"].asString(), identity);

    EXPECT_FALSE(main->m_drawingView->IsIdle());
    EXPECT_EQ(InkAlongSegment(from, to), 11);

    // The pane's menu over the segment offers the six entries; "隐藏画线" hides and stores it.
    const POINT over = WindowPoint(gePoint(20, 3140));
    ::SetCursorPos(over.x, over.y);
    HMENU menu = CreatePopupMenu();
    std::vector<Json::Value> items;
    EXPECT_EQ(main->BuildContextMenu(menu, 500, items), 1);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    DestroyMenu(menu);
    EXPECT_EQ(items[2][L"Identity"].asString(), L"HideLine");
    main->OnMenuCommand(items[2], 0);
    const auto hides = instructions->Named(L"HideLine");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides[0].params.at(L"UserData"), identity);
    EXPECT_FALSE(instructions->Named(L"KLineRepaint").empty()) << "the chart is asked to repaint";
    stored = Json::Value();
    manager->GetStore()->LoadEntities(main->m_drawingView->GetChartKey(), stored);
    EXPECT_EQ(stored[0u][L"State"].asUInt(), 0x200u);
    EXPECT_EQ(InkAlongSegment(from, to), 0) << "hidden";
}

}  // namespace kline_drawings_road_test
