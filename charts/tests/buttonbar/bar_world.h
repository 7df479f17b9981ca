// The button bar's test world: one chart theme with plain colours, the process's UI property
// manager and message agent (made once, kept until the program ends), an instruction service
// that records and may run a hook, and a bar inside a top-level parent window with a fake
// owner that records its window's "Function" calls. Test thread only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "charts/buttonbar/DlgButtonBar.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/menu/MenuWnd.h"
#include "platform/headless.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"

namespace bar_world {

namespace hl = platform::headless;

inline constexpr COLORREF Background = RGB(10, 20, 30);
inline constexpr COLORREF Boundary = RGB(120, 0, 0);
inline constexpr COLORREF Text = RGB(230, 230, 0);
inline constexpr COLORREF Hover = RGB(0, 200, 255);

inline chartstest::ChartStage& Stage()
{
    static chartstest::ChartStage* const stage = [] {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        auto* made = new chartstest::ChartStage(chartstest::FolderWorld {});
        made->Color(L"背景色", Background);
        made->Color(L"分界线颜色", Boundary);
        made->Color(L"文字颜色", Text);
        made->Color(L"文字悬浮颜色", Hover);
        made->Font(L"通用小汉字", L"DejaVu Sans", 12);
        GetWndMsgAgent();
        GetUIPropertyMgr();
        return made;
    }();
    return stage->Current();
}

// Records what was executed; the hook runs inside Execute.
class HookedInstructSvc : public frametest::RecordingInstructSvc {
public:
    std::function<void(const std::wstring&)> hook;
    Json::Value Execute(const std::wstring& name, const Veko::Interface::InstructParams& params,
                        const Veko::Interface::InstructParams& extra) override
    {
        Json::Value answer = RecordingInstructSvc::Execute(name, params, extra);
        if (hook) hook(name);
        return answer;
    }
};

class FakeOwner : public zrgraph::ButtonBarOwner {
public:
    int kind { 0 };
    std::vector<zrgraph::ViewLayoutEntry> layouts;
    bool hasWindow { true };
    std::uint16_t current { 514 };
    std::optional<zrgraph::ButtonBarPages> pages;
    std::wstring type { L"MultiVekoTrend" };
    std::vector<Json::Value> calls;
    HWND window {};

    int GetBarKind() const override { return kind; }
    std::vector<zrgraph::ViewLayoutEntry>& GetViewLayouts() override { return layouts; }
    bool HasWindow() const override { return hasWindow; }
    std::uint16_t GetCurrentLayout() override { return current; }
    std::optional<zrgraph::ButtonBarPages> GetPageInfo() override { return pages; }
    std::wstring GetWindowType() override { return type; }
    Json::Value Do(const Json::Value& input) override
    {
        calls.push_back(input);
        return {};
    }
    HWND GetWindowHandle() override { return window; }
};

// A parent window at (100, 100) of the screen, 500 x 200, with a child standing for the
// owner's cells window; the bar is made by Make.
class BarTest : public testing::Test {
protected:
    void SetUp() override
    {
        Stage();
        hl::SetMonitors({});
        instructs = Veko::Utility::Handle<HookedInstructSvc>(new HookedInstructSvc);
        Stage().stage.registry->RegisterAPI(instructs);
        ASSERT_TRUE(parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP | WS_VISIBLE, 100, 100, 500, 200,
                                    HWND(), HMENU()));
        ASSERT_TRUE(cells.CreateEx(0, AfxDefaultWndClass(), L"cells", WS_CHILD | WS_VISIBLE, 0, 40, 500, 160,
                                   parent.GetSafeHwnd(), HMENU()));
        owner.window = cells.GetSafeHwnd();
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        CMenuWnd::CloseActiveMenu();
        bar.reset();
        cells.DestroyWindow();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
        Stage().stage.registry->UnregisterAPI(instructs);
    }

    // The bar of the owner's kind across the parent's top, `width` wide.
    void Make(int width = 500)
    {
        bar = std::make_unique<zrgraph::CDlgButtonBar>();
        bar->SetOwner(&owner);
        ASSERT_TRUE(bar->Create(&parent));
        ::MoveWindow(bar->GetSafeHwnd(), 0, 0, width, 30, TRUE);
        ::ShowWindow(bar->GetSafeHwnd(), SW_SHOW);
        hl::PumpUntilIdle();
    }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const zrgraph::BarButton& button : bar->GetButtons()) texts.push_back(button.text);
        return texts;
    }
    // The centre of button i on the screen.
    POINT ButtonPoint(size_t i) const
    {
        const RECT& r = bar->GetButtons().at(i).rect;
        POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ::ClientToScreen(bar->GetSafeHwnd(), &pt);
        return pt;
    }
    static POINT ItemPoint(const CMenuWnd& menu, size_t i)
    {
        const RECT& r = menu.GetItems().at(i).rect;
        POINT pt { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
        ::ClientToScreen(menu.GetSafeHwnd(), &pt);
        return pt;
    }
    static void Click(POINT pt)
    {
        hl::MouseMove(pt.x, pt.y);
        hl::PumpUntilIdle();
        hl::MouseDown(pt.x, pt.y);
        hl::MouseUp(pt.x, pt.y);
        hl::PumpUntilIdle();
    }
    std::vector<std::wstring> ItemTexts(const CMenuWnd& menu) const
    {
        std::vector<std::wstring> texts;
        for (const CMenuWnd::Item& item : menu.GetItems()) texts.push_back(item.text);
        return texts;
    }

    FakeOwner owner;
    CWnd parent;
    CWnd cells;
    std::unique_ptr<zrgraph::CDlgButtonBar> bar;
    Veko::Utility::Handle<HookedInstructSvc> instructs;
};

}  // namespace bar_world
