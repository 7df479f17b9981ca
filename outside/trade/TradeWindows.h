// The stand-in's windows as control tables in dialog units: the login dialog "交易登录" (with
// the account kinds of TradeKinds.h in "类型"), the
// window "模拟交易" and the add-ins' order window ("期货下单" / "外盘下单"). The windows are
// built from these tables, and the desktop tests click by them.
#pragma once

#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace Veko::TradeStandIn {

namespace LoginControls {
// Each namespace keeps to its own hundred (22xx here, then 23xx, 25xx and 24xx), but names such as
// Error, Price and Balance recur with different numbers. The builders below therefore open one
// namespace each, inside the function body; opening two that share a name would make that name
// ambiguous.
inline constexpr int Account = 2201;
inline constexpr int Password = 2202;
inline constexpr int LogIn = 2203;
inline constexpr int Error = 2204;
inline constexpr int Kind = 2205;
}  // namespace LoginControls

namespace TradeControls {
inline constexpr int Balance = 2301;
inline constexpr int Available = 2302;
inline constexpr int Margin = 2303;
inline constexpr int Positions = 2304;
inline constexpr int Orders = 2305;
inline constexpr int Code = 2306;
inline constexpr int Price = 2307;
inline constexpr int Volume = 2308;
inline constexpr int Open = 2309;
inline constexpr int Close = 2310;
inline constexpr int Buy = 2311;
inline constexpr int Sell = 2312;
inline constexpr int Cancel = 2313;
inline constexpr int Error = 2314;
}  // namespace TradeControls

namespace MoneyBarControls {
// The names repeat those of TradeControls with other numbers: Balance is 2501 here and 2301 there.
// Code that deals with both windows has to qualify them.
inline constexpr int Balance = 2501;
inline constexpr int Available = 2502;
inline constexpr int Margin = 2503;
}  // namespace MoneyBarControls

// The order window's widgets are made over the rectangles of their placeholders (Book, Price,
// Amount); the price and lot fields keep their text in an edit child of the ids below.
namespace AddinOrderControls {
// These ids serve both AddinOrderTemplate and TradeNormalTemplate. The first makes no CloseAll,
// CancelAll, Orders, PriceLabel or AmountLabel, so code shared by the two must cope with those
// controls being absent.
inline constexpr int Code = 2401;
inline constexpr int Name = 2402;
inline constexpr int Book = 2403;
inline constexpr int Price = 2404;
inline constexpr int Amount = 2405;
inline constexpr int Open = 2406;
inline constexpr int Close = 2407;
inline constexpr int Buy = 2408;
inline constexpr int Sell = 2409;
inline constexpr int Error = 2410;
inline constexpr int CloseAll = 2411;
inline constexpr int CancelAll = 2412;
inline constexpr int Orders = 2413;
// Neither template makes a control with this id or the next one; looking them up finds something
// only after the real fields have been put over Price and Amount.
inline constexpr int PriceEdit = 2414;
inline constexpr int AmountEdit = 2415;
inline constexpr int PriceLabel = 2416;
inline constexpr int AmountLabel = 2417;
}  // namespace AddinOrderControls

// Controls are created in the order of the chain, and that order is also the tab order: account,
// password, kind, button. Plain captions take the id -1 because nothing looks them up.
inline platform::DialogTemplate TradeLoginTemplate()
{
    using namespace LoginControls;
    platform::DialogTemplate t(2200, 180, 112, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"交易登录");
    // In the chain below, the combo box height of 90 includes its dropped-down list. The closed
    // field is one line high, so it doesn't cover the button at y 72 although 50 + 90 reaches 140.
    // BS_DEFPUSHBUTTON lets Enter press the login button from the edit fields.
    t.Control(-1, L"Static", L"账号", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 12, 36, 10)
        .Control(Account, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 10, 120, 14)
        .Control(-1, L"Static", L"密码", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 32, 36, 10)
        .Control(Password, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL,
                 50, 30, 120, 14)
        .Control(-1, L"Static", L"类型", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 52, 36, 10)
        .Control(Kind, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 50, 50, 120, 90)
        .Control(LogIn, L"Button", L"登录", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 65, 72, 50, 14)
        .Control(Error, L"Static", L"", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 92, 160, 14);
    return t;
}

// From top to bottom: the money figures, the positions, the orders, the entry row, the buttons and
// the error line. The empty statics with ids are filled at run time.
inline platform::DialogTemplate SimTradeTemplate()
{
    using namespace TradeControls;
    constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    // ES_AUTOHSCROLL lets the text grow past the field's width; without it typing would stop at
    // the right border.
    constexpr DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    // Without LBS_NOTIFY the parent would get no message when a row is selected or double-clicked.
    constexpr DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;
    constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    platform::DialogTemplate t(2300, 330, 250, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Caption(L"模拟交易");
    // The list boxes have no header of their own, so the static above each one names the fields of
    // a row in their order. Of the two radio buttons only Open carries WS_GROUP: that puts Close
    // in its group, and checking one clears the other. A further radio button added after them
    // without WS_GROUP would join the same group. The table checks neither of them, while the
    // volume starts as 1.
    t.Control(-1, L"Static", L"权益", label, 8, 8, 24, 10)
        .Control(Balance, L"Static", L"", label, 34, 8, 70, 10)
        .Control(-1, L"Static", L"可用", label, 110, 8, 24, 10)
        .Control(Available, L"Static", L"", label, 136, 8, 70, 10)
        .Control(-1, L"Static", L"保证金", label, 212, 8, 30, 10)
        .Control(Margin, L"Static", L"", label, 244, 8, 78, 10)
        .Control(-1, L"Static", L"合约  方向  持仓  开仓均价", label, 8, 24, 314, 10)
        .Control(Positions, L"ListBox", L"", list, 8, 36, 314, 50)
        .Control(-1, L"Static", L"合约  买卖  开平  价格  数量  成交  成交价  状态", label, 8, 92, 314, 10)
        .Control(Orders, L"ListBox", L"", list, 8, 104, 314, 80)
        .Control(-1, L"Static", L"合约", label, 8, 194, 20, 10)
        .Control(Code, L"Edit", L"", edit, 30, 192, 50, 14)
        .Control(-1, L"Static", L"价格", label, 86, 194, 20, 10)
        .Control(Price, L"Edit", L"", edit, 108, 192, 50, 14)
        .Control(-1, L"Static", L"数量", label, 164, 194, 20, 10)
        .Control(Volume, L"Edit", L"1", edit, 186, 192, 30, 14)
        .Control(Open, L"Button", L"开仓", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 222, 193,
                 34, 12)
        .Control(Close, L"Button", L"平仓", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 258, 193, 34, 12)
        .Control(Buy, L"Button", L"买入", button, 30, 212, 50, 14)
        .Control(Sell, L"Button", L"卖出", button, 86, 212, 50, 14)
        .Control(Cancel, L"Button", L"撤单", button, 142, 212, 50, 14)
        .Control(Error, L"Static", L"", label, 8, 232, 314, 12);
    return t;
}

inline platform::DialogTemplate AddinOrderTemplate(const wchar_t* caption)
{
    using namespace AddinOrderControls;
    constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    platform::DialogTemplate t(2400, 214, 170, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.Caption(caption);
    // Book, Price and Amount lack WS_VISIBLE: they paint nothing, yet the dialog still converts
    // their units to pixels, so their rectangles can be read for the widgets. Moving a widget
    // means changing its placeholder here. Book spans y 20 to 150, just above the error line at
    // 154.
    t.Control(Code, L"Static", L"", label, 8, 6, 60, 10)
        .Control(Name, L"Static", L"", label, 70, 6, 136, 10)
        .Control(Book, L"Static", L"", WS_CHILD, 8, 20, 110, 130)
        .Control(-1, L"Static", L"价格", label, 126, 22, 30, 10)
        .Control(Price, L"Static", L"", WS_CHILD, 126, 33, 80, 14)
        .Control(-1, L"Static", L"数量", label, 126, 51, 30, 10)
        .Control(Amount, L"Static", L"", WS_CHILD, 126, 62, 80, 14)
        .Control(Open, L"Button", L"开仓", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 126, 81,
                 36, 12)
        .Control(Close, L"Button", L"平仓", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 166, 81, 36, 12)
        .Control(Buy, L"Button", L"买入", button, 126, 98, 38, 16)
        .Control(Sell, L"Button", L"卖出", button, 168, 98, 38, 16)
        .Control(Error, L"Static", L"", label, 8, 154, 198, 12);
    return t;
}

// The traditional order panel of a content window: the order window's controls as a child,
// with 平仓, 撤单 and the working orders of the instrument. In dialog units.
inline constexpr int TradeNormalWidth = 214;
// The template takes its size from these two constants, so code that makes room for the panel
// should use them too. The lowest control ends at 140 + 54 = 194, which leaves 6 units below it.
inline constexpr int TradeNormalHeight = 200;
inline platform::DialogTemplate TradeNormalTemplate()
{
    using namespace AddinOrderControls;
    constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
    // DS_CONTROL lets the Tab key of a parent dialog move into the panel's controls. Without
    // WS_VISIBLE the panel stays hidden until it is shown by a call.
    platform::DialogTemplate t(2420, TradeNormalWidth, TradeNormalHeight, WS_CHILD | DS_CONTROL);
    // Book is 100 high here, not 130, which frees the space for the error line and the order list.
    // The error line is only 110 wide because CloseAll and CancelAll stand beside it, from x 126
    // and down to y 134. CloseAll bears the same text as the radio button Close, so tell them
    // apart by id. The order list has no WS_TABSTOP, so the Tab key passes it by.
    t.Control(Code, L"Static", L"", label, 8, 6, 60, 10)
        .Control(Name, L"Static", L"", label, 70, 6, 136, 10)
        .Control(Book, L"Static", L"", WS_CHILD, 8, 20, 110, 100)
        .Control(PriceLabel, L"Static", L"价格", label, 126, 22, 30, 10)
        .Control(Price, L"Static", L"", WS_CHILD, 126, 33, 80, 14)
        .Control(AmountLabel, L"Static", L"数量", label, 126, 51, 30, 10)
        .Control(Amount, L"Static", L"", WS_CHILD, 126, 62, 80, 14)
        .Control(Open, L"Button", L"开仓", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 126, 81,
                 36, 12)
        .Control(Close, L"Button", L"平仓", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 166, 81, 36, 12)
        .Control(Buy, L"Button", L"买", button, 126, 98, 38, 16)
        .Control(Sell, L"Button", L"卖", button, 168, 98, 38, 16)
        .Control(CloseAll, L"Button", L"平仓", button, 126, 118, 38, 16)
        .Control(CancelAll, L"Button", L"撤单", button, 168, 118, 38, 16)
        .Control(Error, L"Static", L"", label, 8, 124, 110, 12)
        .Control(Orders, L"ListBox", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 8, 140, 198, 54);
    return t;
}

// The money bar's figures in one row, as "模拟交易" heads them: a child of the bar's window.
inline platform::DialogTemplate MoneyBarTemplate()
{
    using namespace MoneyBarControls;
    constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
    platform::DialogTemplate t(2500, 250, 12, WS_CHILD);
    // Each caption ends where its figure begins (2 + 18 = 20, 80 + 18 = 98, 158 + 26 = 184), so
    // widening a caption means shifting what follows. The last figure ends at 246 of 250.
    t.Control(-1, L"Static", L"权益", label, 2, 1, 18, 10)
        .Control(Balance, L"Static", L"", label, 20, 1, 56, 10)
        .Control(-1, L"Static", L"可用", label, 80, 1, 18, 10)
        .Control(Available, L"Static", L"", label, 98, 1, 56, 10)
        .Control(-1, L"Static", L"保证金", label, 158, 1, 26, 10)
        .Control(Margin, L"Static", L"", label, 184, 1, 62, 10);
    return t;
}

}  // namespace Veko::TradeStandIn
