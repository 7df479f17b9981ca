#include "trading/TradeDialogTemplates.h"

#include "platform/winuser_controls.h"

namespace zrctrls {
namespace {

constexpr DWORD PopupStyle = WS_POPUP | WS_BORDER | DS_SETFONT;
constexpr DWORD ButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD LinkStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

platform::DialogTemplate Pop(int id, short cx, short cy)
{
    platform::DialogTemplate t(id, cx, cy, PopupStyle);
    t.Font(L"宋体", 9);
    return t;
}

// `texts` laid out in rows of `perRow` buttons from `firstId`, each w x h from (x0, y0).
void Buttons(platform::DialogTemplate& t, int firstId, std::initializer_list<const wchar_t*> texts, int perRow,
             short x0, short y0, short w, short h)
{
    int i = 0;
    for (const wchar_t* text : texts) {
        const short x = static_cast<short>(x0 + (i % perRow) * (w + 1));
        const short y = static_cast<short>(y0 + (i / perRow) * (h + 1));
        t.Control(firstId + i, L"Button", text, ButtonStyle | (i == 0 && firstId == 3000 ? BS_DEFPUSHBUTTON : 0), x, y, w,
                  h);
        ++i;
    }
}

platform::DialogTemplate PriceList()
{
    platform::DialogTemplate t = Pop(9000, 62, 88);
    t.Control(9001, L"ListBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 62,
              88);
    return t;
}

platform::DialogTemplate ProfitLoss()
{
    platform::DialogTemplate t = Pop(9058, 79, 72);
    Buttons(t, 3000, { L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" }, 4, 2, 2, 18, 14);
    t.Control(9016, L"Button", L"价位", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, 2, 34, 36, 10);
    t.Control(9017, L"Button", L"价格", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 40, 34, 36, 10);
    t.Control(9018, L"Static", L"设置品种", LinkStyle, 2, 54, 36, 10);
    t.Control(9014, L"Static", L"编辑价位", LinkStyle, 40, 54, 36, 10);
    return t;
}

platform::DialogTemplate NumPad2()
{
    platform::DialogTemplate t = Pop(9060, 63, 60);
    Buttons(t, 3000, { L"1", L"2", L"3", L"5", L"10", L"20", L"30", L"50", L"100" }, 3, 1, 1, 20, 19);
    t.Control(3009, L"Button", L"200", WS_CHILD | BS_PUSHBUTTON, 1, 61, 20, 19);
    t.Control(3010, L"Button", L"设\r\n置", WS_CHILD | BS_PUSHBUTTON, 43, 61, 20, 19);
    return t;
}

platform::DialogTemplate NumPad1()
{
    platform::DialogTemplate t = Pop(3012, 65, 71);
    Buttons(t, 3000, { L"1", L"2", L"3", L"5", L"10", L"20", L"50", L"100", L"200" }, 3, 1, 1, 20, 17);
    t.Control(9013, L"Static", L"设置", LinkStyle, 2, 58, 30, 10);
    return t;
}

// ---- The quantity settings dialogs: 9016, 9057, 9059 ----

constexpr DWORD SettingsDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD HiddenEditStyle = WS_CHILD | WS_BORDER | ES_AUTOHSCROLL;

// Plain push buttons `texts` in rows of `perRow`, none of them the default.
void QuantityButtons(platform::DialogTemplate& t, int firstId, std::initializer_list<const wchar_t*> texts, int perRow,
                     short x0, short y0, short w, short h, short gap)
{
    int i = 0;
    for (const wchar_t* text : texts) {
        t.Control(firstId + i, L"Button", text, ButtonStyle, static_cast<short>(x0 + (i % perRow) * (w + gap)),
                  static_cast<short>(y0 + (i / perRow) * (h + gap)), w, h);
        ++i;
    }
}

platform::DialogTemplate NumSetting2()
{
    platform::DialogTemplate t(9016, 105, 60, WS_POPUP | WS_BORDER | DS_SETFONT);
    t.Font(L"宋体", 9);
    QuantityButtons(t, 3000, { L"1", L"2", L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" }, 5, 5, 1, 17, 12,
                    3);
    t.Control(IDOK, L"Button", L"确定", ButtonStyle | BS_DEFPUSHBUTTON, 55, 31, 21, 12);
    t.Control(IDCANCEL, L"Button", L"取消", ButtonStyle, 79, 31, 21, 12);
    t.Control(9003, L"Edit", L"", HiddenEditStyle, 5, 1, 17, 12);
    return t;
}

platform::DialogTemplate SetNum1()
{
    platform::DialogTemplate t(9057, 213, 106, SettingsDialogStyle);
    t.Caption(L"数量设置").Font(L"MS Shell Dlg", 8);
    t.Control(0xFFFF, L"Static", L"键盘数量", WS_CHILD | WS_VISIBLE, 7, 4, 60, 8);
    QuantityButtons(t, 3000, { L"1", L"2", L"3", L"5", L"10", L"20", L"50", L"100", L"200" }, 3, 7, 14, 24, 14, 2);
    t.Control(0xFFFF, L"Static", L"快捷数量(设置为0时则隐藏)", WS_CHILD | WS_VISIBLE, 92, 4, 114, 8);
    QuantityButtons(t, 3009, { L"10", L"20", L"30", L"50", L"100" }, 5, 92, 14, 20, 14, 2);
    t.Control(9015, L"Button", L"在下单板显示快捷数量", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 92, 34,
              110, 10);
    t.Control(IDOK, L"Button", L"确定", ButtonStyle | BS_DEFPUSHBUTTON, 102, 85, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", ButtonStyle, 156, 85, 50, 14);
    t.Control(9016, L"Edit", L"", HiddenEditStyle, 7, 14, 24, 14);
    t.Control(9017, L"Edit", L"", HiddenEditStyle, 92, 14, 20, 14);
    return t;
}

platform::DialogTemplate ProfitLossSetNum1()
{
    platform::DialogTemplate t(9059, 109, 87, SettingsDialogStyle);
    t.Caption(L"数量设置").Font(L"MS Shell Dlg", 8);
    t.Control(0xFFFF, L"Static", L"键盘数量", WS_CHILD | WS_VISIBLE, 7, 4, 60, 8);
    QuantityButtons(t, 3000, { L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" }, 4, 7, 14, 22, 14, 3);
    t.Control(IDOK, L"Button", L"确定", ButtonStyle | BS_DEFPUSHBUTTON, 7, 66, 45, 14);
    t.Control(IDCANCEL, L"Button", L"取消", ButtonStyle, 57, 66, 45, 14);
    t.Control(9016, L"Edit", L"", HiddenEditStyle, 7, 14, 22, 14);
    return t;
}

}  // namespace

const platform::DialogTemplate* TradeDialogTemplate(UINT id)
{
    static const platform::DialogTemplate priceList = PriceList();
    static const platform::DialogTemplate profitLoss = ProfitLoss();
    static const platform::DialogTemplate numPad2 = NumPad2();
    static const platform::DialogTemplate numPad1 = NumPad1();
    switch (id) {
    case 9000: return &priceList;
    case 9058: return &profitLoss;
    case 9060: return &numPad2;
    case 3012: return &numPad1;
    default: break;
    }
    static const platform::DialogTemplate numSetting2 = NumSetting2();
    static const platform::DialogTemplate setNum1 = SetNum1();
    static const platform::DialogTemplate profitLossSetNum1 = ProfitLossSetNum1();
    switch (id) {
    case 9016: return &numSetting2;
    case 9057: return &setNum1;
    case 9059: return &profitLossSetNum1;
    default: return nullptr;
    }
}

}  // namespace zrctrls
