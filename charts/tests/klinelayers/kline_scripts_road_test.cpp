// The shipped drawing scripts on the K-line price pane: "线段" chosen and placed with two clicks
// draws with the pen of its "Line" item and is stored with its parameters; the next start of the
// manager loads the scripts before the drawings and draws it again; a script whose Draw raises is
// reported and leaves the other drawings drawn.
#include <Python.h>

#include <fstream>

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

}  // namespace kline_scripts_road_test
