/*
 * Shows the alarm that the user is about to place, as a line following the mouse or the magnifier.
 * It is pressed from construction on, and a drop sends its price as a new alert. The line does not
 * outlive this: a change of state or a drop makes the manager remove it, which destroys the
 * object, so neither method may touch a member afterwards.
 */
#include "charts/tradelines/AlarmDataLineTemp.h"

#include <cmath>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

CAlarmDataLineTemp::CAlarmDataLineTemp(TradeLineMgr* mgr) : CTradeLine(mgr)
{
    m_kind = TradeLineAlarmTemp;
    m_state = TradeLinePressed;
    m_id = CreateGuidString();
}

void CAlarmDataLineTemp::SetState(int state)
{
    // Setting the same state again is harmless; a different one ends the line.
    if (state == m_state) return;
    // Destroys this line: nothing may follow.
    if (m_mgr) m_mgr->RemoveLine(this);
}

COLORREF CAlarmDataLineTemp::GetPriceColour(double price) { return TradeLineColourAgainstLast(m_mgr, price); }

void CAlarmDataLineTemp::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& area)
{
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate) return;
    // The line is born pressed, so its first drawing confines the cursor, and m_cursorClipped
    // keeps later ones from repeating it.
    if (m_state == TradeLinePressed && m_cursorClipped == 0) {
        m_cursorClipped = 1;
        TradeLineConfineCursor(m_mgr);
    }
    double price = 0;
    int y = mouse.y;
    if (m_magnifierOpen) {
        // With the magnifier open the row is derived from its price. Otherwise the row is the
        // mouse's and the price is read back from the cursor's price text, which already contains
        // the price factor.
        price = relate->GetMagnifierPrice();
        y = PriceToY(relate->IsInvertedAxis(), price, low, high, decimals, area, m_mgr->m_topOffset);
    } else {
        m_dragRow = mouse.y;
        std::wstring text;
        relate->GetCursorPriceText(text);
        price = WStringToDouble(text);
        // A text that does not give a finite number counts as price 0.
        if (!std::isfinite(price)) price = 0;
    }
    m_price = price;
    const double last = zrgraph::GetContractLastPrice(m_mgr->GetStockKey());
    // A price equal to the last one shows "<=", in agreement with the direction that SubmitAlert
    // sends.
    m_lastLabel = std::wstring(price <= last ? L" 价格预警 <= " : L" 价格预警 >= ") + DoubleToWString(decimals, price) + L" ";
    // Price and label are up to date even when there is nothing to paint on.
    if (!dc) return;

    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldPen = SelectObject(dc, ui->themePens.alarm.pen);
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);
    SelectObject(dc, oldPen);

    SIZE size {};
    GetTextExtentPoint32W(dc, m_lastLabel.c_str(), static_cast<int>(m_lastLabel.size()), &size);
    RECT box { area.left + 1, y - size.cy - 6, area.left + size.cx + 8, y };
    // The label moves to the right edge when the label side lies in the left half, and the next
    // step turns it below the line when it would stick out at the top.
    if (relate->GetLabelSideX() < (area.right - area.left) / 2)
        box = RECT { area.right - size.cx - 20, y - size.cy - 6, area.right - 18, y };
    if (box.top < area.top) box = RECT { box.left, y, box.right, y + size.cy + 6 };
    RECT strip {};
    relate->GetAxisLabelRect(&strip);
    // Without an axis strip the label goes to the far left, whichever side was chosen above.
    if (strip.left == strip.right) {
        box.left = 1;
        box.right = size.cx + 2;
    }
    m_labelBox = box;
    FillRect(dc, &box, ui->brushes.background);
    if (ui->brushes.alarmLine) FrameRect(dc, &box, ui->brushes.alarmLine);
    const COLORREF oldColour = SetTextColor(dc, GetPriceColour(price));
    RECT text = box;
    DrawTextW(dc, m_lastLabel.c_str(), -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

int CAlarmDataLineTemp::OnLButtonDown(UINT, POINT)
{
    TradeLineReleaseCursor();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (relate && relate->GetHwnd()) InvalidateRect(relate->GetHwnd(), nullptr, TRUE);
    return 1;
}

// Sends direction 2 for a price at or below the last one and 1 for a price above it: with a last
// price of 100, 98 and 100 give 2 and 103 gives 1.
void CAlarmDataLineTemp::SubmitAlert(double price)
{
    if (!m_mgr) return;
    const Veko::STKPTR key = m_mgr->GetStockKey();
    const double last = zrgraph::GetContractLastPrice(key);
    Json::Value params(Json::objectValue);
    params[L"Price"] = std::isfinite(price) ? price : 0.0;
    params[L"NoConform"] = true;
    params[L"Stock"] = key.ToJson();
    params[L"LimitDirection"] = last >= price ? 2 : 1;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) instructions->Execute(L"AddAlert", { { L"Data", TradeLineCompactJson(params) } }, {});
}

// Sends the alert, removes the line and, if alarm lines are switched off, offers to open the
// settings, since the new alarm would not be drawn. The answer is false on each path.
bool CAlarmDataLineTemp::OnDropAtPrice(double price)
{
    // Must precede the removal, because it reads m_mgr.
    SubmitAlert(price);
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    // Window, option and manager are copied into locals while the object still exists.
    const HWND owner = relate ? relate->GetHwnd() : HWND();
    const bool shown = GetUIPropertyMgr()->settings.alarmLines;
    TradeLineMgr* mgr = m_mgr;
    // Destroys this line: from here on only the locals are used.
    if (mgr) mgr->RemoveLine(this);
    if (shown) return false;
    if (MessageBoxW(owner, L"您尚未勾选“显示预警线”，是否前往设置？", L"提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return false;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions) instructions->Execute(L"PopupSettingDlg", { { L"MainTab", L"1" }, { L"SubTab", L"0" } }, {});
    return false;
}
