// The option T-quote window as the provider makes it: its page window from "PageHwnd" (0 when
// missing, empty or not a number), its type, its handle to itself and the data identities the
// provider sets after the constructor, and the release of that handle by PreDestroy.
#include <gtest/gtest.h>

#include "HeadlessEnvironment.h"
#include "sdk/component/Do2I.h"
#include "shell/WTReport.h"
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
        EXPECT_EQ(window->GetParent(0), c.page);
        window->PreDestroy({});
    }
}

TEST_F(TReportWindow, TheProviderGivesTypeSelfHandleAndDataIdentitiesAndPreDestroyLetsThemGo)
{
    const auto window = Make({ { L"PageHwnd", L"0" }, { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"T1" } });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetType(), L"OptionTReportChart");
    EXPECT_EQ(window->GetPersistentDataID(0), L"P1");
    EXPECT_EQ(window->GetTransientDataID(0), L"T1");
    EXPECT_EQ(window->GetAttachedHandle().get(), static_cast<Veko::Utility::Shared*>(window.get()));
    auto* function = dynamic_cast<Veko::Interface::Do2I*>(window.get());
    ASSERT_TRUE(function);
    EXPECT_TRUE(function->Do(Json::Value()).isNull());

    // Known gap: the display dialog (template 4005) comes with the option T-quote's windows;
    // until then placing and showing the window has nothing to act on.
    window->PreDestroy({});
    EXPECT_FALSE(window->GetAttachedHandle());
}

}  // namespace t_report_window_test
