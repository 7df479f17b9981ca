// VKUI_MsgBox: the parent it falls back to (the main trade window, else the frame's main
// window), the place at a focused trade button when the trade configuration asks for it, the
// focus given back, and the result of the button that ended the box.
#include "../frame_fake.h"
#include "controls/VKUIFunctions.h"
#include "controls/VkTradeButton2.h"
#include "pwdcheck_fixture.h"
#include "sdk/component/UIFrameI.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace msg_box_function_test {

using namespace pwdtest;

namespace {

using frametest::FakeFrame;

Json::Value AtTradeButton(bool on)
{
    Json::Value document(Json::objectValue);
    document[L"Control"][L"MsgBoxAtTradeButton"] = on;
    return document;
}

class MsgBoxFunction : public CheckStage {
protected:
    MsgBoxFunction()
    {
        frameWindow.CreateEx(0, nullptr, L"frame", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU());
        frame->main = frameWindow.m_hWnd;
        theme.stage.registry->RegisterAPI(frame);
    }
    ~MsgBoxFunction() override { frameWindow.DestroyWindow(); }

    // The box's owner when it is shown without a parent.
    HWND OwnerWithoutParent()
    {
        Driver user({});
        VKUI_MsgBox(nullptr, L"文字", L"提示", 0, MB_OK);
        return user.boxes.empty() ? HWND() : user.boxes[0].owner;
    }

    CWnd frameWindow;
    Handle<FakeFrame> frame { new FakeFrame };
};

}  // namespace

TEST_F(MsgBoxFunction, WithoutAParentTheMainTradeWindowThenTheFrameOwnsTheBox)
{
    EXPECT_EQ(OwnerWithoutParent(), mainTrade.m_hWnd);
    for (int unusable : { 0, -1 }) {
        engine->SetProperty(L"HwndMainTrade", unusable);
        EXPECT_EQ(OwnerWithoutParent(), frameWindow.m_hWnd) << unusable;
    }
    theme.stage.registry->UnregisterAPI(engine);
    EXPECT_EQ(OwnerWithoutParent(), frameWindow.m_hWnd) << "no engine";
    theme.stage.registry->UnregisterAPI(frame);
    EXPECT_EQ(OwnerWithoutParent(), HWND()) << "neither service";
}

TEST_F(MsgBoxFunction, AGivenParentOwnsTheBoxAndTheResultIsItsButton)
{
    Driver user({});
    EXPECT_EQ(VKUI_MsgBox(&frameWindow, L"文字", L"标题", RGB(255, 0, 0), MB_OK), IDOK);
    ASSERT_EQ(user.boxes.size(), 1u);
    EXPECT_EQ(user.boxes[0].owner, frameWindow.m_hWnd);
    EXPECT_EQ(user.boxes[0].caption, L"标题");
    EXPECT_TRUE(user.boxes[0].red);

    user.escapeBoxes = true;
    EXPECT_EQ(VKUI_MsgBox(&frameWindow, L"文字", L"标题", 0, MB_OKCANCEL), 0) << "Escape leaves 0";
}

TEST_F(MsgBoxFunction, TheFocusComesBackWhereItWas)
{
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frameWindow.m_hWnd,
                                        HMENU(7), HINSTANCE(), nullptr);
    ::SetFocus(edit);
    Driver user({});
    VKUI_MsgBox(&frameWindow, L"文字", L"提示", 0, MB_OK);
    EXPECT_EQ(::GetFocus(), edit);
}

TEST_F(MsgBoxFunction, TheBoxStandsAboveTheFocusedTradeButtonWhenTheConfigurationAsks)
{
    frameWindow.SetWindowPos(nullptr, 100, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // room above for the box
    CVkTradeButton2 trade;
    trade.Create(L"买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT { 40, 120, 140, 150 }, &frameWindow, 77);
    CButton plain;
    plain.Create(L"普通", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, RECT { 160, 120, 260, 150 }, &frameWindow, 78);
    RECT button {};
    trade.GetWindowRect(&button);

    const auto placeWith = [&](bool ask, CWnd& focus) {
        Handle<Veko::TradeStandIn::TradeConfig> config(new Veko::TradeStandIn::TradeConfig(AtTradeButton(ask)));
        theme.stage.registry->RegisterAPI(config);
        focus.SetFocus();
        Driver user({});
        VKUI_MsgBox(&frameWindow, L"文字", L"提示", 0, MB_OK);
        theme.stage.registry->UnregisterAPI(config);
        return user.boxes.empty() ? RECT {} : user.boxes[0].rect;
    };
    const RECT anchored = placeWith(true, trade);
    EXPECT_EQ(anchored.left, button.left);
    EXPECT_EQ(anchored.bottom, button.top - 5);
    EXPECT_EQ(::GetFocus(), trade.m_hWnd);

    EXPECT_NE(placeWith(false, trade).bottom, button.top - 5) << "not asked";
    EXPECT_NE(placeWith(true, plain).bottom, button.top - 5) << "not a trade button";
}

}  // namespace msg_box_function_test
