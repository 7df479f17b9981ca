// The shipped drawing scripts on the K-line price pane: "线段" chosen and placed with two clicks
// draws with the pen of its "Line" item and is stored with its parameters; the next start of the
// manager loads the scripts before the drawings and draws it again; a script whose Draw raises is
// reported and leaves the other drawings drawn; "DrawLineProperty" opens the drawing's property
// dialog, whose width list at 5 pixels and OK widen the stored pen and the line drawn.
#include <Python.h>

#include <fstream>
#include <functional>

#include "drawing/property/DrawPropertyDlg.h"
#include "kline_drawings_stage.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace kline_scripts_road_test {

using namespace klinedrawingstest;
using Veko::LineKit::LineKitMgr;
namespace fs = std::filesystem;

// A type whose Draw raises at its fourth line.
constexpr const char* RaisingScript = R"(import LineKit
class Broken(LineKit.EntImplBase):
    def Draw(self, ct, canvas, mode):
        raise ValueError('the broken drawing')
class Factory(LineKit.EntityImplFactoryI):
    def CreateObj(self):
        return Broken(1)
def init():
    LineKit.RegisterEntityImpl('坏的', Factory())
    return 1
)";

class KLineScripts : public KLineDrawings {
protected:
    void SetUp() override
    {
        // As the host starts it: once, then the GIL let go for every thread to take.
        if (!Py_IsInitialized()) Py_InitializeEx(0);
        if (PyGILState_Check()) m_thread = PyEval_SaveThread();
        KLineDrawings::SetUp();
        // The stage's program folder gets the staged scripts, and the manager starts again to
        // load them.
        root = platform::WideToUtf8(platform::GetProgramFolder());
        fs::create_directories(root / "script" / "LineKit");
        for (const auto& entry : fs::directory_iterator(fs::path(VEKO_STAGE_BIN_DIR) / "script" / "LineKit"))
            if (entry.path().extension() == ".py") fs::copy_file(entry.path(), root / "script" / "LineKit" / entry.path().filename());
        std::ofstream(root / "script" / "LineKit" / "kline_broken.py", std::ios::binary) << RaisingScript;
        StartAgain();
        PlacePricePane();
        key = main->m_drawingView->GetChartKey();
    }
    void TearDown() override
    {
        KLineDrawings::TearDown();
        if (m_thread) PyEval_RestoreThread(m_thread);
    }
    void Click(const gePoint& bar)
    {
        main->OnMouseMove(0, WindowPoint(bar));
        main->OnLButtonDown(MK_LBUTTON, WindowPoint(bar));
        main->OnLButtonUp(0, WindowPoint(bar));
    }
    // A new service and manager over the same store, as the container's next start makes them.
    void StartAgain()
    {
        registry->UnregisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
        service->OnStop();
        service = new Veko::LineKit::LineKitSvc;
        service->OnStart();
        registry->RegisterAPI(Handle<Veko::Interface::ServiceInterfaceI>(service.get()));
    }
    void RestartManager()
    {
        StartAgain();
        main->AttachDrawingView();
    }
    fs::path root;
    std::wstring key;
    PyThreadState* m_thread { nullptr };
};

constexpr COLORREF LinePen = RGB(226, 113, 0);

TEST_F(KLineScripts, ASegmentPlacedWithTwoClicksDrawsWithItsLinePenAndComesBackAtTheNextStart)
{
    const gePoint from(10, 3070), to(30, 3210);
    LineKitMgr* manager = LineKitMgr::GetInstance();
    ASSERT_GE(manager->ScriptModuleCount(), 4u);
    ASSERT_TRUE(manager->SetOperator(L"线段"));
    Click(from);
    Click(to);

    const std::vector<Json::Value> rows = Rows(key);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][L"Type"].asString(), L"线段");
    const Json::Value& parameters = rows[0][L"EntImpl"][L"ParamSet"];
    ASSERT_TRUE(parameters.isArray());
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0u][L"Id"].asString(), L"Line");
    EXPECT_EQ(parameters[0u][L"Pen"][L"Color"].asInt(), 0xE27100);
    EXPECT_EQ(InkAlongSegment(from, to, LinePen), 11);

    RestartManager();
    manager = LineKitMgr::GetInstance();
    EXPECT_GE(manager->ScriptModuleCount(), 4u);
    EXPECT_EQ(Rows(key).size(), 1u);
    EXPECT_EQ(InkAlongSegment(from, to, LinePen), 11) << "loaded and drawn again";
}

TEST_F(KLineScripts, ADrawThatRaisesIsReportedOnceAPaintAndTheOthersAreDrawn)
{
    const gePoint from(10, 3070), to(30, 3210);
    LineKitMgr* const manager = LineKitMgr::GetInstance();
    ASSERT_TRUE(manager->SetOperator(L"坏的"));
    Click(gePoint(20, 3100));
    ASSERT_TRUE(manager->SetOperator(L"线段"));
    Click(from);
    Click(to);
    ASSERT_EQ(Rows(key).size(), 2u);

    testing::internal::CaptureStderr();
    const int inked = InkAlongSegment(from, to, LinePen);
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_EQ(inked, 11);
    // The module may have been imported from another test's program folder first.
    const auto first = report.find("the broken drawing\nDraw: /");
    ASSERT_NE(first, std::string::npos) << report;
    EXPECT_NE(report.find("/script/LineKit/kline_broken.py(line 4)\n", first), std::string::npos) << report;
    EXPECT_EQ(report.find("the broken drawing", first + 1), std::string::npos) << "one text a paint:\n" << report;
}

// Runs its step when its message comes: posted before a modal dialog opens, inside its loop.
class ModalDriver : public CWnd {
public:
    explicit ModalDriver(std::function<void()> step) : m_step(std::move(step))
    {
        CreateEx(0, AfxDefaultWndClass(), L"driver", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
    }
    ~ModalDriver() override { DestroyWindow(); }
    void Arm() { PostMessage(WM_APP); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP && m_step) m_step();
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_step;
};

TEST_F(KLineScripts, DrawLinePropertyWithTheFivePixelWidthStoresAndDrawsTheSegmentFivePixelsWide)
{
    const gePoint from(10, 3100), to(30, 3100);
    LineKitMgr* const manager = LineKitMgr::GetInstance();
    ASSERT_TRUE(manager->SetOperator(L"线段"));
    Click(from);
    Click(to);
    std::vector<Json::Value> rows = Rows(key);
    ASSERT_EQ(rows.size(), 1u);
    const std::wstring identity = rows[0][L"Identity"].asString();
    // Of the pixels in the segment's middle column within 8 of it, those of the pen. The anchors
    // may have snapped to the bars' prices: the middle is theirs.
    const Json::Value& anchors = rows[0][L"EntImpl"][L"anchorList"];
    ASSERT_EQ(anchors.size(), 2u);
    const double middle = (anchors[0u][L"Y"].asDouble() + anchors[1u][L"Y"].asDouble()) / 2;
    const auto inkAcross = [&] {
        Picture picture(400, 200);
        main->PaintDrawings(picture.dc);
        const POINT p = WindowPoint(gePoint(20, middle));
        int inked = 0;
        for (int dy = -8; dy <= 8; ++dy) {
            const COLORREF c = picture.At(p.x, p.y + dy);
            inked += std::abs(GetRValue(c) - GetRValue(LinePen)) < 40 && std::abs(GetGValue(c) - GetGValue(LinePen)) < 40 &&
                     std::abs(GetBValue(c) - GetBValue(LinePen)) < 40;
        }
        return inked;
    };
    EXPECT_EQ(inkAcross(), 1);

    bool opened = false;
    ModalDriver driver([&] {
        using Veko::LineKit::CDrawPropertyDlg;
        auto* dialog = dynamic_cast<CDrawPropertyDlg*>(CWnd::FromHandlePermanent(platform::headless::FindWindowByText(L"画线属性")));
        ASSERT_TRUE(dialog);
        opened = true;
        auto* widths = static_cast<CComboBox*>(
            dialog->ParamPage().Editor().RowControl(0, Veko::LineKit::ParamControlKind::WidthList));
        ASSERT_TRUE(widths);
        EXPECT_EQ(widths->GetCurSel(), 0);
        widths->SetCurSel(2);
        dialog->PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    driver.Arm();
    instructions->Execute(L"DrawLineProperty", { { L"UserData", identity } }, {});
    ASSERT_TRUE(opened);

    rows = Rows(key);
    ASSERT_EQ(rows.size(), 1u);
    const Json::Value& line = rows[0][L"EntImpl"][L"ParamSet"][0u];
    EXPECT_EQ(line[L"Id"].asString(), L"Line");
    EXPECT_EQ(line[L"Pen"][L"LineWidth"].asInt(), 5);
    EXPECT_EQ(line[L"Pen"][L"Color"].asInt() & 0xFFFFFF, 0xE27100) << "the colour stays";
    EXPECT_EQ(inkAcross(), 5);
}

}  // namespace kline_scripts_road_test
