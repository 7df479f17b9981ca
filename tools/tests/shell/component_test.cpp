// The tools component registers the keyboard wizard at start; its stop closes an open popup
// without answering and withdraws the service.
#include <gtest/gtest.h>

#include "FrameFakes.h"
#include "HeadlessEnvironment.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "sdk/component/SearchUII.h"
#include "sdk/component/ServiceGetter.h"
#include "tools/search/DlgSmartKeyBoard.h"
#include "tools/search/SearchUIInterface.h"
#include "tools/shell/ThisComponent.h"

namespace {

using Veko::Utility::Handle;

int g_answers = 0;
void CountAnswer(void*, const Veko::Interface::SearchResult&) { ++g_answers; }

TEST(ToolsComponent, StartRegistersTheKeyboardWizardAndStopClosesAndWithdrawsIt)
{
    frametest::ServiceStage stage;
    const Handle<zrtools::ThisComponent> component(new zrtools::ThisComponent(stage.container));
    ASSERT_TRUE(component->Start());
    const auto found = Handle<zrtools::SearchUIInterface>::DynamicCast(
        stage.registry->GetAPI(zrtools::SearchUIServiceName, 1));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetProperties().at(L"Text"), L"搜所界面");
    EXPECT_TRUE(Handle<Veko::Interface::SearchUII>::DynamicCast(stage.registry->GetAPI(zrtools::SearchUIServiceName, 1)));

    CWnd page;
    page.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, HWND(), HMENU());
    ::SetFocus(page.GetSafeHwnd());
    MSG msg {};
    msg.hwnd = page.GetSafeHwnd();
    msg.message = WM_CHAR;
    msg.wParam = L'a';
    ASSERT_EQ(found->OnKeyMessage(page.GetSafeHwnd(), &msg, nullptr, nullptr, &CountAnswer), 1);
    ASSERT_TRUE(found->Popup());
    const HWND popup = found->Popup()->GetSafeHwnd();

    ASSERT_TRUE(component->Stop());
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(found->Popup(), nullptr);
    EXPECT_EQ(g_answers, 0);
    EXPECT_FALSE(stage.registry->GetAPI(zrtools::SearchUIServiceName, 1));
    page.DestroyWindow();
    platform::headless::PumpUntilIdle();
}

}  // namespace
