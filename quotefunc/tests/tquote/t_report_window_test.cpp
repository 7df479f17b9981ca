// The option T-quote window as the provider makes it: its page window from "PageHwnd" (0 when
// missing, empty or not a number), its dialog made without a parent and placed by the page, its
// type, its handle to itself and the data identities the provider sets after the constructor,
// and the release of that handle and the dialog's handle back by PreDestroy.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "sdk/component/Do2I.h"
#include "options/tquote/DlgTReport.h"
#include "options/tquote/WTReport.h"
#include "shell/ZRFuncCW.h"
#include "support/ZRFuncStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace t_report_window_test {

using frametest::Handle;
using Params = Veko::Interface::ContentWindowParams;

class TReportWindow : public zrfunctest::ZRFuncStage {
protected:
    Handle<Veko::Interface::ContentWindowI> Make(Params params)
    {
        return provider->CreateContentWindow(L"OptionTReportChart", params);
    }

    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    // A second window for the page to move the dialog into.
    CWnd otherPage;
    void SetUp() override
    {
        otherPage.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU());
    }
    void TearDown() override { otherPage.DestroyWindow(); }
};

TEST_F(TReportWindow, ThePageWindowComesFromPageHwndAlone)
{
    const std::wstring page = std::to_wstring(static_cast<std::intptr_t>(frame.GetSafeHwnd()));
    struct Case {
        const char* what;
        Params params;
        HWND page;
    };
    const Case cases[] = {
        { "zero", { { L"PageHwnd", L"0" } }, HWND() },
        { "missing", {}, HWND() },
        { "empty", { { L"PageHwnd", L"" } }, HWND() },
        { "not a number", { { L"PageHwnd", L"page" } }, HWND() },
        { "the frame", { { L"PageHwnd", page }, { L"InChildFrame", L"1" } }, frame.GetSafeHwnd() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto window = Make(c.params);
        ASSERT_TRUE(window);
        auto* made = dynamic_cast<zrfunc::CWTReport*>(window.get());
        ASSERT_TRUE(made);
        EXPECT_EQ(made->PageWindow(), c.page);
        if (!c.page) {
            // No window to make the dialog under (the tests have no main window): every
            // operation answers empty.
            EXPECT_FALSE(made->Dialog());
            EXPECT_EQ(window->GetHandle(), HWND());
            EXPECT_EQ(window->GetParent(0), HWND());
            EXPECT_FALSE(window->DoCommand(L"SaveParam", {}));
            EXPECT_TRUE(made->Do(Json::Value(Json::objectValue)).isNull());
            window->PreDestroy({});
            continue;
        }
        ASSERT_TRUE(made->Dialog());
        EXPECT_TRUE(made->Dialog()->inChildFrame);
        EXPECT_EQ(window->GetHandle(), made->Dialog()->GetSafeHwnd());
        window->SetParent(otherPage.GetSafeHwnd());
        EXPECT_EQ(window->GetParent(0), otherPage.GetSafeHwnd()) << "the page places the dialog";
        window->PreDestroy({});
        EXPECT_FALSE(made->Dialog()->owner);
    }
}

TEST_F(TReportWindow, TheProviderGivesTypeSelfHandleAndDataIdentitiesAndPreDestroyLetsThemGo)
{
    const std::wstring page = std::to_wstring(static_cast<std::intptr_t>(frame.GetSafeHwnd()));
    const auto window = Make({ { L"PageHwnd", page }, { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"T1" } });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"OptionTReportChart");
    EXPECT_EQ(window->GetPersistentDataID(0), L"P1");
    EXPECT_EQ(window->GetTransientDataID(0), L"T1");
    EXPECT_EQ(window->GetAttachedHandle().get(), static_cast<Veko::Utility::Shared*>(window.get()));
    auto* function = dynamic_cast<Veko::Interface::Do2I*>(window.get());
    ASSERT_TRUE(function);
    EXPECT_TRUE(function->Do(Json::Value()).isNull());

    auto* made = dynamic_cast<zrfunc::CWTReport*>(window.get());
    ASSERT_TRUE(made && made->Dialog());
    EXPECT_EQ(made->Dialog()->owner.get(), window.get()) << "the dialog's handle back to its window";
    window->PreDestroy({});
    EXPECT_FALSE(window->GetAttachedHandle());
}

}  // namespace t_report_window_test
