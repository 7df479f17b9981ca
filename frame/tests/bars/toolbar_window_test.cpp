// The main screen's toolbar as a content window: made by the frame provider's maker for both
// toolbar types, the toolbar's host for its fixed buttons, its show notices and its end.
#include <gtest/gtest.h>

#include "ToolBarStage.h"
#include "frame/app/CZRFrameApp.h"
#include "frame/bars/CWToolBar.h"
#include "frame/component/ZRFrameCW.h"
#include "frame/panels/PanelPolicies.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace toolbar_window_test {

namespace {

using namespace frametest;
using CWToolBar = FrameContentWindow<ToolBarPolicy<CDlgToolBar>>;

// The stage base is built before app and provider and destroyed after them, so host exists for the
// whole life of both members.
class ToolBarWindow : public testing::Test, public ToolBarStage {
protected:
    ToolBarWindow()
    {
        RegisterFrameWindowMakers();
        // The application only borrows this wrapper of the stage's window. The destructor clears
        // the pointer first, so app does not go down still pointing at it.
        app.m_pMainWnd = CWnd::FromHandle(host);
    }
    ~ToolBarWindow() override
    {
        app.m_pMainWnd = nullptr;
        // The maker table outlives a fixture, and these tests share a binary with others, so each
        // type gets its maker taken out again.
        for (const wchar_t* type : FrameWindowTypes) RegisterFrameWindowMaker(type, nullptr);
    }

    CZRFrameApp app;
    Handle<ZRFrameCW> provider { new ZRFrameCW() };
};

TEST_F(ToolBarWindow, BothToolbarTypesAreTheToolbarsHostAndRunItsFixedButtonWithTheirType)
{
    for (const wchar_t* type : { L"ZRToolBar", L"ZRToolBarVertical" }) {
        // "ZRToolBar" has nine characters, so index 9 is its terminating zero and gives
        // "horizontal"; in "ZRToolBarVertical" index 9 is the V.
        SCOPED_TRACE(testing::Message() << (type[9] ? "vertical" : "horizontal"));
        Veko::Interface::ContentWindowParams params { { L"PersistentDataID", L"P7" } };
        const auto window = provider->CreateContentWindow(type, params);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->GetType(), type);
        EXPECT_EQ(window->GetPersistentDataID(0), L"P7");
        auto* wrapper = dynamic_cast<CWToolBar*>(window.get());
        ASSERT_NE(wrapper, nullptr);
        CDlgToolBar& bar = *wrapper->GetDialog();
        ASSERT_TRUE(::IsWindow(window->GetHandle()));
        EXPECT_EQ(bar.Screen(), 0) << "the main screen's";
        // The dialog holds a reference back to the window that owns it. That cycle keeps both
        // alive until PreDestroy cuts it.
        EXPECT_EQ(bar.wrapperWindow.get(), wrapper);

        window->SetParent(host);
        window->Move(0, 0, 400, 30);
        window->Show(true);
        hl::PumpUntilIdle();
        EXPECT_TRUE(::IsWindowVisible(window->GetHandle()));
        EXPECT_EQ(panel.stage.kit.normal->log.back().msgId, MsgToolBarState);
        EXPECT_EQ(panel.stage.kit.normal->log.back().payload[L"State"].asString(), L"Show");

        // Creating and showing the bar may have run instructions of its own; clearing here makes
        // the count of one belong to the press.
        instructions->executed.clear();
        Press(bar, FixedButton);
        ASSERT_EQ(instructions->executed.size(), 1u);
        EXPECT_EQ(instructions->executed[0].params, (InstructParams { { L"CWType", type } }));

        // The local window handle still holds the wrapper, and with it the dialog, so bar can be
        // read after PreDestroy.
        window->PreDestroy({});
        EXPECT_FALSE(bar.wrapperWindow) << "the cycle through the back reference is broken";
        // A registration left on the centre would let it call into a dialog that is about to go.
        EXPECT_EQ(panel.stage.kit.normal->Registrations(CDlgToolBar::MsgActiveWindowChanged), 0u);
    }
}

}  // namespace

}  // namespace toolbar_window_test
