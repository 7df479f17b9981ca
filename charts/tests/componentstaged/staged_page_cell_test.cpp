// A chart page cell made through the platform's content-window service by the staged chart
// component: the combined window of the page type, with its inner windows from the same
// library, moving to another page type and back as the frame's page instructions ask it.
#include <gtest/gtest.h>

#include "GraphInstallation.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace staged_page_cell_test {

using graphstaged::GraphInstallation;
using Veko::Utility::Handle;
namespace hl = platform::headless;

class HostWnd : public CWnd {};

Json::Value DataOf(GraphInstallation& installation, const std::wstring& key)
{
    const auto unit = Handle<Veko::Utility::JsonDataUnit>::DynamicCast(installation.Container().GetService(key));
    return unit ? unit->GetData() : Json::Value();
}

TEST(StagedComboPage, ChartPageTypesOpenCombinedWindowsThatChangeAndGoBack)
{
    setenv("VEKO_HEADLESS", "1", 1);
    GraphInstallation installation;
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    ASSERT_TRUE(windows);
    HostWnd host;
    ASSERT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"page", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 900, 600,
                              HWND(), HMENU()));
    const std::wstring persistent = SaveJsonDataUnit(Json::Value(Json::objectValue));
    const std::wstring transient = SaveJsonDataUnit(Json::Value(Json::objectValue));
    Veko::Interface::ContentWindowParams params { { L"PageHwnd", std::to_wstring(host.GetSafeHwnd().value) },
                                                  { L"PersistentDataID", persistent },
                                                  { L"TransientDataID", transient },
                                                  { L"PageID", L"1" } };
    auto window = windows->CreateContentWindow(L"VekoKLine", params);
    ASSERT_TRUE(window);
    // The combined window answers for its own page types, not for its text alone.
    EXPECT_EQ(window->GetType(), L"VekoKLine");
    EXPECT_TRUE(window->IsType(L"VekoTrend"));
    EXPECT_FALSE(window->IsType(L"MiniQuotatioList"));
    EXPECT_EQ(window->GetLinkGroup(), 0);
    window->SetParent(host.GetSafeHwnd());
    window->Show(true);
    window->Move(0, 0, 900, 600);
    window->DoCommand(L"NewParam", {});
    hl::PumpUntilIdle();
    EXPECT_TRUE(window->GetHandle()) << "the K-line chart's window";
    EXPECT_EQ(DataOf(installation, persistent)[L"LinkageGroup"].asInt(), 1002);

    Veko::Interface::ContentWindowParams none;
    EXPECT_TRUE(window->ChangeWindow(L"VekoTrend", &none));
    hl::PumpUntilIdle();
    EXPECT_EQ(window->GetType(), L"VekoTrend");
    EXPECT_EQ(DataOf(installation, transient)[L"UndoCWList"][0u].asString(), L"VekoKLine");
    EXPECT_FALSE(window->ChangeWindow(L"VekoReport", &none)) << "no quote report registered here";
    EXPECT_EQ(window->GetType(), L"VekoTrend");

    EXPECT_TRUE(window->UndoWindow(none));
    hl::PumpUntilIdle();
    EXPECT_EQ(window->GetType(), L"VekoKLine");
    EXPECT_EQ(DataOf(installation, transient)[L"RedoCWList"][0u].asString(), L"VekoTrend");
    EXPECT_TRUE(window->RedoWindow(none));
    EXPECT_EQ(window->GetType(), L"VekoTrend");

    window->PreDestroy({});
    window = {};
    hl::PumpUntilIdle();
    host.DestroyWindow();
    hl::PumpUntilIdle();
    installation.Container().UnregisterService(persistent);
    installation.Container().UnregisterService(transient);
}

}  // namespace staged_page_cell_test
