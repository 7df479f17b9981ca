#include "charts/dialogs/DlgQueryData.h"

#include "QueryItemName.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxmsg.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/util/DpiScale.h"

namespace {

const platform::DialogTemplate* QueryDataTemplate()
{
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(QueryDataTemplateId, 94, 273, WS_CHILD | DS_SETFONT);
        t->Font(L"宋体", 9);
        return t;
    }();
    return made;
}

int QueryTextHeight(HDC dc, HFONT font, const wchar_t* text)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size {};
    GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
    SelectObject(dc, old);
    return size.cy;
}

// "内容窗口.公共参数.合约计算涨跌方式" for the reference price, 1 when missing.
int ChangeMethod()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return 1;
    const Json::Value value =
        options->GetOptions().get(L"行情配置", Json::Value()).get(L"内容窗口.公共参数.合约计算涨跌方式", Json::Value());
    return value.isInt() ? value.asInt() : 1;
}

std::int32_t ReferencePrice(const Veko::STKPTR& key)
{
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    return advance ? advance->GetRefPriceByKind(key, ChangeMethod()) : 0;
}

COLORREF MoveColor(double value, double reference)
{
    const ChartColors& colors = GetUIPropertyMgr()->colors;
    if (value > reference) return colors.priceUp;
    if (value < reference) return colors.priceDown;
    return colors.priceFlat;
}

void DrawLeft(HDC dc, HFONT font, COLORREF color, const std::wstring& text, int x, int y, int height)
{
    SelectObject(dc, font);
    SetTextColor(dc, color);
    RECT box { x, y, x + 1000, y + height };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawRight(HDC dc, HFONT font, COLORREF color, const std::wstring& text, int left, int y, int right, int height)
{
    SelectObject(dc, font);
    SetTextColor(dc, color);
    RECT box { left, y, right, y + height };
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

BEGIN_MESSAGE_MAP(CQueryWindow501, CQueryWindowBase)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CQueryWindow501::CQueryWindow501() : CQueryWindowBase(QueryDataTemplateId, QueryDataTemplate()) {}

void CQueryWindow501::OnLButtonDown(UINT, CPoint point)
{
    if (PtInRect(&m_buttons.mode, point)) {
        const int mode = QueryWindowFrame::ToggleMode();
        if (mode >= 0) {
            m_mode = mode;
            PlaceAfterModeChange();
            ::InvalidateRect(m_hWnd, nullptr, FALSE);
        }
    } else if (QueryWindowFrame::IsDragPoint(point, m_client, m_buttons)) {
        StartDrag();
        return;
    }
    Default();
}

void CQueryWindow501::OnLButtonUp(UINT, CPoint point)
{
    if (PtInRect(&m_buttons.close, point)) {
        ShowWindow(SW_HIDE);
        OnClosed();
    }
    Default();
}

// ---- The tick chart's window ----

CDlgQueryData::CDlgQueryData(TickQueryOwner* owner) : m_owner(owner) {}

void CDlgQueryData::PlaceAfterModeChange()
{
    if (!m_owner) return;
    m_owner->PlaceQueryWindow();
    const RECT& r = m_owner->m_queryRect;
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CDlgQueryData::OnClosed()
{
    if (!m_owner) return;
    m_owner->m_queryShown = false;
    m_owner->Repaint();
}

bool CDlgQueryData::Draw(HDC dc)
{
    if (!m_owner) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const Veko::STKPTR key = m_owner->GetItemKey();
    TickQueryRecord record;
    const bool has = m_owner->GetTickRecord(m_first, record);
    const int strip = QueryWindowFrame::DrawChrome(dc, m_client, m_mode, QueryItemName(key));
    HFONT label = ui->fonts.queryTitle.font, value = ui->fonts.queryValue.font;
    const int valueHeight = QueryTextHeight(dc, value, L"测");
    const int labelHeight = QueryTextHeight(dc, label, L"测");
    const int right = m_client.right - 4;
    const COLORREF text = ui->colors.text;

    const double factor = m_owner->GetPriceFactor();
    const double rate = m_owner->GetPriceRate();
    const std::wstring priceFormat = platform::FormatW(L"%%.%df", m_owner->GetDecimals());
    // A price rate of 0 would divide by nothing: such a price is not shown.
    const auto price = [&](double raw) {
        return rate != 0 ? platform::FormatW(priceFormat.c_str(), raw * factor / rate) : std::wstring(NoValue);
    };
    const std::int32_t reference = has ? ReferencePrice(key) : 0;
    const HGDIOBJ oldFont = SelectObject(dc, label);

    int y = strip + 5;
    // One row: its label, then its value on the same line (mode 1) or the next (mode 0).
    const auto row = [&](const wchar_t* name, const std::wstring& shown, COLORREF color) {
        DrawLeft(dc, label, text, name, 2, y, labelHeight);
        if (m_mode == 0) y += labelHeight;
        DrawRight(dc, value, color, shown, 2, y, right, valueHeight);
        y += valueHeight + 2;
    };

    // "时间": the date and the time, on the label's line in mode 1, on two lines of their own in mode 0.
    DrawLeft(dc, label, text, L"时间", 2, y, labelHeight);
    std::wstring date = NoValue, clock = NoValue;
    if (has) {
        Veko::Utility::VirDate time = record.time;
        if (m_owner->IsTimeConverted())
            if (const auto service = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">())
                time = service->ConvertMarketTime(key, time, 8, 0, false);
        date = platform::FormatW(L"%02d-%02d", time.Month, time.Day);
        clock = platform::FormatW(L"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
    }
    if (m_mode == 1) {
        DrawLeft(dc, value, text, date, m_client.right - ScaleX(90), y, valueHeight);
    } else {
        y += labelHeight;
        DrawLeft(dc, value, text, date, 2, y, valueHeight);
        y += valueHeight;
    }
    DrawRight(dc, value, text, clock, 2, y, right, valueHeight);
    y += valueHeight + 2;

    const COLORREF moved = has ? MoveColor(record.price, reference) : text;
    row(L"价格", has ? price(record.price) : NoValue, moved);
    row(L"涨跌", has ? price(static_cast<double>(record.price) - reference) : NoValue, moved);
    std::wstring ratio = NoValue;
    if (has && reference != 0)
        ratio = platform::FormatW(L"%.02lf%%", (static_cast<double>(record.price) - reference) / reference * 100.0);
    row(L"幅度", ratio, moved);
    row(L"成交", has ? platform::FormatW(L"%.0lf", record.volume) : NoValue, ui->colors.volumeText);
    const std::wstring average =
        has ? (rate != 0 ? platform::FormatW(priceFormat.c_str(), record.averagePrice / rate) : std::wstring(NoValue))
            : std::wstring(NoValue);
    row(L"均价", average, has ? MoveColor(record.averagePrice, reference) : text);
    row(L"持仓", has ? platform::FormatW(L"%.0lf", record.openInterest) : NoValue, ui->colors.volumeText);

    SelectObject(dc, oldFont);
    QueryWindowFrame::DrawButtons(dc, m_buttons, m_mode);
    return true;
}

// ---- The trend chart's window ----

CDlgQueryTrendData::CDlgQueryTrendData(TrendQueryOwner* owner) : m_owner(owner) {}

BOOL CDlgQueryTrendData::PreTranslateMessage(MSG* message)
{
    // Keys go to the window as they are: Enter and Esc do not close it.
    if (message->message == WM_KEYDOWN || message->message == WM_KEYUP) return FALSE;
    return CQueryWindowBase::PreTranslateMessage(message);
}

void CDlgQueryTrendData::MoveToQueryRect()
{
    const RECT& r = m_owner->m_queryRect;
    if (IsRectEmpty(&r)) return;
    MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CDlgQueryTrendData::SetQueryPosition(int first, int second)
{
    m_first = first;
    m_second = second;
    if (m_owner) {
        std::vector<CursorBarItem> rows;
        m_owner->GetQueryRows(first, second, rows);
        const int count = static_cast<int>(rows.size());
        if (count != m_rowCount) {
            m_rowCount = count;
            m_owner->m_queryRect = { 0, 0, m_owner->GetQueryWindowWidth(),
                                     (m_owner->GetLabelLineHeight() + m_owner->GetValueLineHeight()) * (count + 1) + 8 };
            m_owner->PlaceQueryWindow();
            MoveToQueryRect();
        }
    }
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CDlgQueryTrendData::PlaceAfterModeChange()
{
    if (!m_owner) return;
    m_owner->PlaceQueryWindow();
    MoveToQueryRect();
}

void CDlgQueryTrendData::OnClosed()
{
    if (!m_owner) return;
    const bool previous = m_owner->m_queryShown;
    m_owner->m_queryShown = false;
    m_owner->Repaint();
    if (m_owner->m_notifyVisibility && m_owner->m_visibilityNotifier) m_owner->m_visibilityNotifier(0, previous ? 1 : 0);
}

bool CDlgQueryTrendData::Draw(HDC dc)
{
    if (!m_owner) return false;
    std::vector<CursorBarItem> rows;
    m_owner->GetQueryRows(m_first, m_second, rows);
    const int strip = QueryWindowFrame::DrawChrome(dc, m_client, m_mode, QueryItemName(m_owner->GetItemKey()));
    QueryWindowFrame::RowStyle style;
    style.valueLineHeight = QueryTextHeight(dc, GetUIPropertyMgr()->fonts.queryValue.font, L"行头");
    QueryWindowFrame::DrawRows(dc, m_client, strip, rows, m_mode, style);
    QueryWindowFrame::DrawButtons(dc, m_buttons, m_mode);
    return true;
}
