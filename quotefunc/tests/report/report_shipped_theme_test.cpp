// The staged default theme, read by the real theme service: the texts of the quote windows are
// readable on the backgrounds they are drawn on, and the report's grid and tabs take its
// colours. (That it has every name the windows ask for is the staged theme test's.)
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteTheme.h"
#include "support/ZRFuncStage.h"
#include "theme/ThemeService.h"
#include "veko_test_path.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace report_shipped_theme_test {

using zrfunctest::Handle;

// Text and the background it is drawn on.
struct TextOnBackground {
    const wchar_t* text;
    const wchar_t* background;
};

constexpr TextOnBackground ReportTexts[] = {
    { L"表头文字色", L"表头背景色" },
    { L"激活表头文字色", L"表头背景色" },
    { L"价列文字颜色", L"背景色" },
    { L"序号列文字色", L"背景色" },
    { L"数量金额文字颜色", L"背景色" },
    { L"量比涨速颜色", L"背景色" },
    { L"特殊单元文字色", L"背景色" },
    { L"量列特殊单元文字颜色", L"背景色" },
    { L"价列文字颜色", L"激活行背景色" },
    { L"闪烁单元格文字色", L"闪烁单元格背景色" },
    { L"板块栏页签文字颜色", L"板块栏页签背景色" },
    { L"板块栏页签选中文字颜色", L"板块栏激活页签背景色" },
    { L"板块栏页签悬浮文字颜色", L"板块栏鼠标悬停页签背景色" },
    { L"板块栏页签左边文字颜色", L"板块栏背景" },
    { L"文字颜色", L"偶行背景色" },
    { L"Tab文字色", L"Tab正常背景色" },
    { L"Tab文字色", L"Tab选中背景色" },
    { L"控件正常文字色", L"控件正常背景色" },
    { L"控件悬停文字色", L"控件悬停背景色" },
    { L"控件选中文字色", L"控件选中背景色" },
    { L"栏目组文字色", L"栏目组背景色" },
    { L"T型报价标题栏字体颜色", L"T型报价标题栏背景颜色" },
    { L"T型报价表格单元格表头字体颜色", L"T型报价表格表头背景颜色" },
    { L"T型报价表格单元格激活列表头字体颜色", L"T型报价表格表头背景颜色" },
    { L"T型报价表格单元格行权价字体颜色", L"T型报价表格单元格行权价特殊背景颜色" },
    { L"提醒文字色", L"背景色" },
};

double Luminance(COLORREF c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
}

// The usual contrast ratio of two colours, 1 (the same) to 21 (black and white).
double Contrast(COLORREF a, COLORREF b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class ReportShippedTheme : public zrfunctest::ZRFuncStage {
protected:
    ReportShippedTheme()
    {
        platform::SetProgramFolderForTesting(std::filesystem::path(VEKO_STAGE_BIN_DIR).wstring());
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        zrfunc::ResetThemeValuesForTesting();
        theme = Handle<Veko::Platform::ThemeService>(new Veko::Platform::ThemeService([] { return std::wstring(); }));
        theme->LoadThemeManager();
        stage.registry->RegisterAPI(theme);
    }
    ~ReportShippedTheme() override
    {
        zrfunc::ResetThemeValuesForTesting();
        stage.registry->UnregisterAPI(theme);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        platform::SetProgramFolderForTesting(L"");
    }

    static COLORREF Colour(const wchar_t* name)
    {
        COLORREF c = 0;
        EXPECT_TRUE(GetThemeColor(c, name)) << "the default theme lacks " << platform::WideToUtf8(name);
        return c;
    }

    Handle<Veko::Platform::ThemeService> theme;
};

TEST_F(ReportShippedTheme, ReportTextsAreReadableOnTheirBackgrounds)
{
    for (const auto& pair : ReportTexts)
        EXPECT_GE(Contrast(Colour(pair.text), Colour(pair.background)), 4.5)
            << platform::WideToUtf8(pair.text) << " on " << platform::WideToUtf8(pair.background);
}

// The values the report's grid takes: the tab strip is no longer black on black.
TEST_F(ReportShippedTheme, TabStripColoursReachTheReportsThemeValues)
{
    zrfunc::LoadThemeValues();
    const zrfunc::QuoteThemeValues& t = zrfunc::QuoteTheme;
    EXPECT_EQ(t.background, Colour(L"背景色"));
    EXPECT_EQ(t.blockTabText, Colour(L"板块栏页签文字颜色"));
    EXPECT_EQ(t.blockBarBackground, Colour(L"板块栏背景"));
    EXPECT_GE(Contrast(t.blockTabText, t.blockTabBackground), 4.5);
    EXPECT_GE(Contrast(t.headerText, t.headerBackground), 4.5);
    EXPECT_NE(t.grid, t.background) << "grid lines show";
}

}  // namespace report_shipped_theme_test
