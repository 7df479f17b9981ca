// The main frame with the trade engine (the trade add-ins' stand-in): the trade windows'
// placements handed over at start and read back at exit, and the split line above the main
// trade window that the frame leaves alone; and the border colours the theme gives, with the
// one-pixel border the frame draws around its layout.
#include "FrameFixture.h"

#include "TradeStandIn.h"
#include "frame/options/FrameOptions.h"
#include "frame/theme/TransparentImage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace main_frame_trade_test {

namespace {

using frametest::Cell;
using frametest::MainFrameTest;
using frametest::Split;
namespace hl = platform::headless;

class MainFrameTrade : public MainFrameTest {
protected:
    frametest::Handle<Veko::TradeStandIn::TradeEngine> engine { stage.Add<Veko::TradeStandIn::TradeEngine>() };
};

constexpr const wchar_t* Placed = L"{\"Left\": 100, \"Top\": 100, \"Width\": 800, \"Height\": 600}";

TEST_F(MainFrameTrade, TheTradeWindowsPlacementsGoToTheEngineAtStartAndComeBackAtExit)
{
    options->SetQuoteOption(L"框架.布局.F12浮出", true);
    options->SetQuoteOption(L"框架.布局.F12位置", L"10,600,410,1200");
    options->SetQuoteOption(L"框架.布局.快鼠位置", L"1,2,3,4");
    options->SetQuoteOption(L"框架.布局.键盘下单位置", L"5,6,7,8");
    WriteLayout(frametest::ThreeCells(), Placed);
    MakeFrame(false);
    EXPECT_EQ(engine->GetProperty(L"TradeMainState"), 2);
    EXPECT_EQ(engine->GetWindowPos(L"TradeMainPos", L""), L"10,600,410,1200");
    EXPECT_EQ(engine->GetWindowPos(L"QuickMousePos", L""), L"1,2,3,4");
    EXPECT_EQ(engine->GetWindowPos(L"KeyOrderPos", L""), L"5,6,7,8");
    EXPECT_EQ(frame->GetTradeWindowRect(), (RECT { 10, 600, 410, 1200 }));

    engine->SetWindowPos(L"TradeMainPos", L"20,30,420,630");
    engine->SetWindowPos(L"KeyOrderPos", L"9,9,99,99");
    frame->SaveFramePlacement();
    const Json::Value& saved = options->tree[L"行情配置"];
    EXPECT_EQ(saved[L"框架.布局.F12浮出"], Json::Value(true));
    EXPECT_EQ(saved[L"框架.布局.F12位置"], Json::Value(L"20,30,420,630"));
    EXPECT_EQ(saved[L"框架.布局.键盘下单位置"], Json::Value(L"9,9,99,99"));
    EXPECT_EQ(saved[L"框架.布局.快鼠位置"], Json::Value(L"1,2,3,4"));

    // Docked again: the floating flag goes, the last floating position stays.
    engine->SetProperty(L"TradeMainState", 0);
    frame->SaveFramePlacement();
    EXPECT_EQ(options->tree[L"行情配置"][L"框架.布局.F12浮出"], Json::Value(false));
}

TEST_F(MainFrameTrade, ABottomEdgeOnTheMainTradeWindowsTopIsNoSplitLine)
{
    // Two free cells stacked: the line between them lies at client y 300, screen y 400.
    WriteLayout(Split(1, Cell(L"VekoReport"), Cell(L"ZRStatusBar")), Placed);
    MakeFrame();
    CWnd trade;
    trade.CreateEx(0, AfxDefaultWndClass(), L"trade", WS_POPUP | WS_VISIBLE, 300, 399, 300, 100, HWND(), HMENU());
    engine->SetProperty(L"HwndMainTrade", static_cast<int>(trade.GetSafeHwnd().value));
    hl::PumpUntilIdle();

    // The upper cell's bottom band, one pixel above the trade window.
    hl::MouseDown(500, 398);
    Pump();
    EXPECT_FALSE(frame->IsDragging());
    hl::MouseUp(500, 398);
    Pump();

    // Hidden, the trade window no longer guards the line (pressed elsewhere on it: the same
    // point again would be a double click).
    trade.ShowWindow(SW_HIDE);
    hl::MouseDown(700, 398);
    Pump();
    EXPECT_TRUE(frame->IsDragging());
    hl::MouseUp(700, 398);
    Pump();
    EXPECT_FALSE(frame->IsDragging());
    trade.DestroyWindow();
}

TEST_F(MainFrameTrade, BorderColoursAreLookedUpInTheThemeAgainOnEveryThemeChange)
{
    theme->items[L"Color"][L"框架边框色"] = { { L"Color", std::to_wstring(RGB(1, 2, 3)) } };
    WriteLayout(Split(1, Cell(L"VekoReport", L", \"borderClr\": {\"top\": \"框架边框色\", \"left\": \"没有的颜色\"}"),
                      Cell(L"ZRStatusBar")),
                Placed);
    MakeFrame();
    const auto& colours = frame->GetBorderColours();
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours.at(L"框架边框色"), RGB(1, 2, 3));
    EXPECT_EQ(colours.at(L"没有的颜色"), COLORREF(0));

    theme->items[L"Color"][L"框架边框色"] = { { L"Color", std::to_wstring(RGB(7, 8, 9)) } };
    EXPECT_EQ(frame->SendMessage(21000), 1);
    EXPECT_EQ(frame->GetBorderColours().at(L"框架边框色"), RGB(7, 8, 9));
    EXPECT_TRUE(::IsWindow(frame->GetCollapseButton()->GetSafeHwnd()));
}

TEST_F(MainFrameTrade, TheFrameDrawsAOnePixelBorderWithTheThemesBorderColour)
{
    theme->items[L"Color"][L"框架边框色"] = { { L"Color", std::to_wstring(RGB(200, 10, 20)) } };
    WriteLayout(frametest::ThreeCells(), Placed);
    MakeFrame();
    frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    hl::PumpUntilIdle();
    const platform::PixelBuffer picture = hl::CaptureWindow(frame->GetSafeHwnd());
    ASSERT_EQ(picture.width, 800);
    const std::uint32_t border = 0xFF000000u | (200u << 16) | (10u << 8) | 20u;
    for (const POINT p : { POINT { 0, 300 }, POINT { 799, 300 }, POINT { 400, 0 }, POINT { 400, 599 } })
        EXPECT_EQ(picture.at(p.x, p.y), border) << p.x << "," << p.y;
}

}  // namespace

}  // namespace main_frame_trade_test
