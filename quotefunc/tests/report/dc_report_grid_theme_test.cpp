// The report grid's theme parts against a theme service that answers from tables: the tab
// strip's menu images and fonts, the grid's text font, the measure of the "主" mark, again on a
// theme change (2020), and the hidden tool tip made at creation; the shipped theme's markers
// read from another current folder.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "dialogs/DlgToolTip.h"
#include "platform/atlimage.h"
#include "platform/paths.h"
#include "report/DCReport.h"
#include "sdk/data/JsonDataUnit.h"
#include "shell/QuoteTheme.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/ColumnStage.h"
#include "support/ZRFuncStage.h"
#include "theme/ThemeService.h"
#include "ui/FakeTheme.h"
#include "veko_test_path.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportgridthemetest {

using zrfunc::CDCReport;
using zrfunctest::Handle;
namespace hl = platform::headless;

class DCReportGridThemeTest : public testing::Test {
protected:
    DCReportGridThemeTest()
    {
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 640, 520, HWND(),
                       HMENU());
        CDCReport::ResetMarketGroupsForTesting();
        zrfunc::ResetThemeValuesForTesting();
        columns.stage.registry->RegisterAPI(subscriptions);
        columns.stage.registry->RegisterAPI(theme);
        theme->skinPath = folder.Path().wstring() + L"/";
        theme->items[L"Font"][L"通用汉字"] = { { L"大小", L"140" }, { L"字体", L"Arial" } };
        theme->items[L"Font"][L"通用更小汉字"] = { { L"大小", L"200" }, { L"字体", L"Arial" } };
        theme->items[L"Font"][L"报表页签字体"] = { { L"大小", L"90" }, { L"字体", L"Arial" } };
        Picture(L"页签三角形", L"marker.png", RGB(200, 0, 0));
        Picture(L"页签三角形2", L"marker2.png", RGB(0, 200, 0));
        Picture(L"页签省略菜单", L"more.png", RGB(0, 0, 200));
        zrfunc::LoadThemeValues();
        window->SetType(L"ReportChart");
        window->Attach();
        window->SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
        report = std::make_unique<CDCReport>(Handle<Veko::Interface::ContentWindowI>(window.get()), frame.GetSafeHwnd(), false);
        report->Create();
        report->Move(0, 0, 600, 470);
        hl::PumpUntilIdle();
    }
    ~DCReportGridThemeTest() override
    {
        report->Teardown();
        report.reset();
        window->Detach();
        columns.stage.registry->UnregisterAPI(theme);
        columns.stage.registry->UnregisterAPI(subscriptions);
        zrfunc::ResetThemeValuesForTesting();
        CDCReport::ResetMarketGroupsForTesting();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
    }

    // A 4 x 4 picture of one colour in the skin folder, entered under the tab group.
    void Picture(const std::wstring& name, const std::wstring& file, COLORREF colour)
    {
        CImage image;
        image.Create(4, 4, 32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) image.SetPixel(x, y, colour);
        ASSERT_EQ(image.Save((folder.Path().wstring() + L"/" + file).c_str()), S_OK);
        theme->skins[L"页签"][name] = file;
    }
    // What the tab strip draws for a menu image kind on a square of `ground`, row by row.
    std::vector<COLORREF> DrawnPixels(int kind, COLORREF ground, int size)
    {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(size, size, 1, 32, nullptr);
        CBitmap* previous = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, size, size, ground);
        report->grid->GetTab()->DrawMenuImage(&memory, 0, 0, kind);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) pixels.push_back(memory.GetPixel(x, y));
        memory.SelectObject(previous);
        return pixels;
    }
    // What it draws at (1, 1) on white.
    COLORREF DrawnImage(int kind) { return DrawnPixels(kind, RGB(255, 255, 255), 8)[8 + 1]; }
    static SIZE ExtentIn(HFONT font)
    {
        const HDC dc = ::GetDC(HWND());
        const HGDIOBJ previous = ::SelectObject(dc, font);
        SIZE extent {};
        ::GetTextExtentPoint32W(dc, L"主", 1, &extent);
        ::SelectObject(dc, previous);
        ::ReleaseDC(HWND(), dc);
        return extent;
    }

    frametest::ScratchFolder folder { "zrfunc_report_grid_theme" };
    zrfunctest::ColumnStage columns;
    CWnd frame;
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<uitest::FakeThemeSvc> theme { new uitest::FakeThemeSvc };
    Handle<zrfunctest::RecordingContentWindow> window { new zrfunctest::RecordingContentWindow };
    std::unique_ptr<CDCReport> report;
};

TEST_F(DCReportGridThemeTest, TheTabImagesAndFontsComeFromTheThemeAndFollowAThemeChange)
{
    ASSERT_TRUE(report->grid && report->grid->GetTab() && report->grid->GetTab()->GetSafeHwnd());
    EXPECT_EQ(DrawnImage(0), RGB(200, 0, 0));
    EXPECT_EQ(DrawnImage(1), RGB(0, 200, 0));
    EXPECT_EQ(DrawnImage(2), RGB(0, 200, 0));
    EXPECT_EQ(DrawnImage(3), RGB(0, 0, 200));
    // The grid's text font is the theme's own text font.
    LOGFONTW text {};
    report->grid->GetCellDefaultTextFont(text);
    EXPECT_EQ(std::memcmp(&text, &zrfunc::QuoteTheme.commonFontDesc, sizeof text), 0);
    // The tab strip measures its sheets in the report-tab font: a larger one widens them.
    report->grid->TabCtrlAddTabSheet(L"中金所期货", L"B");
    const RECT small = report->grid->GetTab()->GetTabSheetRect(0);

    // A theme change: a picture gone draws nothing, and the fonts are set again.
    theme->skins[L"页签"].erase(L"页签省略菜单");
    const HFONT tabFont = zrfunc::QuoteTheme.reportTabFont;
    zrfunc::QuoteTheme.reportTabFont = zrfunc::QuoteTheme.smallerFont;
    report->mainMarkSize = SIZE {};
    report->OnPostedCommand(zrfunc::ReportCmdThemeChanged, 0, nullptr, 0);
    EXPECT_EQ(DrawnImage(0), RGB(200, 0, 0));
    EXPECT_EQ(DrawnImage(3), RGB(255, 255, 255));
    report->grid->TabCtrlAddTabSheet(L"中金所期货", L"B");
    const RECT large = report->grid->GetTab()->GetTabSheetRect(1);
    EXPECT_GT(large.right - large.left, small.right - small.left);
    // The mark was measured again, in the smaller text font.
    const SIZE mark = ExtentIn(zrfunc::QuoteTheme.smallerFont);
    EXPECT_GT(mark.cx, 0);
    EXPECT_EQ(report->mainMarkSize.cx, mark.cx);
    EXPECT_EQ(report->mainMarkSize.cy, mark.cy);
    zrfunc::QuoteTheme.reportTabFont = tabFont;
}

TEST_F(DCReportGridThemeTest, CreationMeasuresTheMarkAndMakesTheHiddenToolTipUnderTheGrid)
{
    const SIZE mark = ExtentIn(zrfunc::QuoteTheme.smallerFont);
    EXPECT_EQ(report->mainMarkSize.cx, mark.cx);
    EXPECT_EQ(report->mainMarkSize.cy, mark.cy);
    // The mark's font is the largest of the theme here: it was measured in that one.
    EXPECT_GT(mark.cy, ExtentIn(zrfunc::QuoteTheme.reportTabFont).cy);

    EXPECT_EQ(zrfunc::CDlgToolTip::TemplateId, 4010u);
    ASSERT_TRUE(report->toolTip && report->toolTip->GetSafeHwnd());
    EXPECT_EQ(::GetParent(report->toolTip->GetSafeHwnd()), report->grid->GetSafeHwnd());
    EXPECT_FALSE(report->toolTip->IsWindowVisible());
}

// The shipped theme names its skin folder from the program folder and with '\': from any other
// current folder the markers are found all the same.
TEST_F(DCReportGridThemeTest, TheShippedSkinsTabMarkersShowWhateverTheCurrentFolder)
{
    namespace fs = std::filesystem;
    const Handle<Veko::Platform::ThemeService> shipped(new Veko::Platform::ThemeService([] { return std::wstring(); }));
    // Undone however the test ends: the fixture's theme, program folder and current folder.
    struct Elsewhere {
        componenttest::CountingAPIMgr& registry;
        const Handle<Veko::Platform::ThemeService>& shipped;
        const Handle<uitest::FakeThemeSvc>& fake;
        const fs::path previous { fs::current_path() };
        ~Elsewhere()
        {
            registry.UnregisterAPI(shipped);
            registry.RegisterAPI(fake);
            platform::SetProgramFolderForTesting(L"");
            fs::current_path(previous);
        }
    } elsewhere { *columns.stage.registry, shipped, theme };
    fs::current_path(folder.Path());
    platform::SetProgramFolderForTesting(fs::path(VEKO_STAGE_BIN_DIR).wstring());
    shipped->LoadThemeManager();
    columns.stage.registry->UnregisterAPI(theme);
    columns.stage.registry->RegisterAPI(shipped);
    report->OnPostedCommand(zrfunc::ReportCmdThemeChanged, 0, nullptr, 0);

    for (int kind = 0; kind < 4; ++kind) {
        // A black ground: the chosen tab's triangle is white.
        const std::vector<COLORREF> pixels = DrawnPixels(kind, RGB(0, 0, 0), 32);
        EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](COLORREF p) { return p != RGB(0, 0, 0); }), 0)
            << "marker " << kind << " draws nothing";
    }
}

}  // namespace dcreportgridthemetest
