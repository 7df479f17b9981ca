/*
 * Shows statistics for a stretch of bars and lets two spin buttons move its ends. SetIntervalData
 * copies the bars and must come before the dialog opens. ComputeIntervalStatistics then turns the
 * stretch into formatted buffers, and UpdateIntervalTexts copies those into display texts and
 * controls. A spin click runs MoveStart or MoveEnd, then AfterMove, which repeats both steps and
 * passes the new ends to the owning chart window for a redraw.
 */
#include "charts/dialogs/DlgIntervalCountup.h"

#include <cmath>
#include <cstdlib>

#include "charts/common/TrimBlanks.h"
#include "charts/kline/KLineWindowSingleGraph.h"
#include "platform/afx/afxmsg.h"
#include "platform/commctrl.h"
#include "platform/format.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/MarketData.h"
#include "sdk/util/ItemData.h"

namespace zrgraph {

namespace {

const platform::DialogTemplate* IntervalCountupTemplate()
{
    using D = CDlgIntervalCountup;
    // Made once and never rebuilt, since every dialog instance points at this same template.
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(IntervalCountupTemplateId, 147, 184,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t->Caption(L"区间统计").Font(L"宋体", 11);
        const DWORD label = WS_CHILD | WS_VISIBLE;
        const DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_RIGHT;
        const DWORD spin = WS_CHILD | WS_VISIBLE;
        short y = 8;
        t->Control(3127, L"STATIC", L"起始时间", label, 8, y + 2, 40, 10);
        t->Control(D::IdStart, L"EDIT", L"", edit, 50, y, 78, 12);
        // The spin has no buddy style, so it never writes into the read-only edit beside it. Its
        // clicks matter just through UDN_DELTAPOS.
        t->Control(D::IdStartSpin, UPDOWN_CLASSW, L"", spin, 129, y, 10, 12);
        y += 14;
        t->Control(3128, L"STATIC", L"终止时间", label, 8, y + 2, 40, 10);
        t->Control(D::IdEnd, L"EDIT", L"", edit, 50, y, 78, 12);
        t->Control(D::IdEndSpin, UPDOWN_CLASSW, L"", spin, 129, y, 10, 12);
        struct Row {
            int id;
            const wchar_t* name;
        };
        for (const Row row : { Row { D::IdOpen, L"开盘价" }, Row { D::IdHigh, L"最高价" }, Row { D::IdLow, L"最低价" },
                               Row { D::IdClose, L"收盘价" }, Row { D::IdVolume, L"成交量" },
                               Row { D::IdAverage, L"加权均价" }, Row { D::IdChange, L"区间涨幅" },
                               Row { D::IdAmplitude, L"区间振幅" } }) {
            // Rows are 14 units apart. The start row is at 8 and the end row at 22, so these eight
            // run from 36 to 134, the count lands at 148 and the buttons at 162. One more row
            // would run into the buttons unless they and the dialog height move too.
            y += 14;
            t->Control(-1, L"STATIC", row.name, label, 8, y + 2, 40, 10);
            t->Control(row.id, L"EDIT", L"", edit, 50, y, 89, 12);
        }
        y += 14;
        t->Control(3130, L"STATIC", L"数据个数", label, 8, y + 2, 40, 10);
        t->Control(D::IdCount, L"STATIC", L"", label | SS_RIGHT, 50, y + 2, 89, 10);
        // Kept for the amount and turnover texts, never shown.
        t->Control(-1, L"STATIC", L"持仓量", WS_CHILD, 8, y + 2, 40, 10);
        t->Control(D::IdAmount, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_READONLY | ES_RIGHT, 50, y, 89, 12);
        t->Control(-1, L"STATIC", L"区间换手", WS_CHILD, 8, y + 2, 40, 10);
        t->Control(D::IdTurnover, L"EDIT", L"", WS_CHILD | WS_BORDER | ES_READONLY | ES_RIGHT, 50, y, 89, 12);
        t->Control(D::IdRanking, L"BUTTON", L"阶段排行", WS_CHILD | WS_DISABLED | WS_TABSTOP, 8, 162, 50, 14);
        t->Control(IDCANCEL, L"BUTTON", L"关闭", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 89, 162, 50, 14);
        return t;
    }();
    return made;
}

// Leading and trailing spaces off.
std::wstring IntervalCountupTrim(std::wstring text)
{
    // TrimBlanks works in the string's own buffer, and its result plus one is taken as the new
    // length. The resize is needed because std::wstring doesn't notice characters changed through
    // data().
    text.resize(static_cast<std::size_t>(TrimBlanks(text.data()) + 1));
    return text;
}

}  // namespace

// Both spins send the same notification code, so the control id decides which end moves.
BEGIN_MESSAGE_MAP(CDlgIntervalCountup, CDialogEx)
    ON_NOTIFY(UDN_DELTAPOS, CDlgIntervalCountup::IdStartSpin, OnStartSpin)
    ON_NOTIFY(UDN_DELTAPOS, CDlgIntervalCountup::IdEndSpin, OnEndSpin)
END_MESSAGE_MAP()

CDlgIntervalCountup::CDlgIntervalCountup(CKLineWindowSingleGraph* owner)
    : CDialogEx(IntervalCountupTemplateId, nullptr), m_owner(owner)
{
    m_lpDialogTemplate = IntervalCountupTemplate();
}

void CDlgIntervalCountup::SetIntervalData(const Veko::STKPTR& stock, const Veko::KLineBar* bars, int count, int first,
                                          int last, int cycleKind, float turnoverBase)
{
    m_stock = stock;
    // Just the low byte is kept: a kind of -1 becomes 255, which falls outside both date formats
    // and leaves the time texts blank.
    m_cycleKind = static_cast<std::uint8_t>(cycleKind & 0xFF);
    m_bars.clear();
    // The bars are copied, so the caller's array need not outlive this call. A null pointer or a
    // count of 0 or less leaves the list empty.
    if (bars && count > 0) m_bars.assign(bars, bars + count);
    m_first = first;
    m_last = last;
    // Provisional: a successful computation replaces it with the number of bars in the stretch.
    m_barCount = count;
    m_turnoverBase = turnoverBase;
    m_dayOrLonger = m_cycleKind >= 7 && m_cycleKind <= 12;
}

// Fills the buffers from the copied bars, with both ends included. Each early return leaves the
// buffers and m_barCount as they were, so earlier results remain.
void CDlgIntervalCountup::ComputeIntervalStatistics(int first, int last)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!quotes || !advance) return;
    const auto item = quotes->GetItemData(m_stock);
    if (!item) return;
    const int count = static_cast<int>(m_bars.size());
    // A stretch outside the copied bars computes nothing rather than reading past them.
    if (first < 0 || last < 0 || first >= count || last >= count) return;
    // A divisor of 0 would make every price infinite: the prices are then shown unscaled.
    const double divisor = item->PriceRate > 0 ? item->PriceRate : 1;
    // The doubled percent sign survives the first formatting: with Deci 2 the result is "%9.2lf".
    // The width of 9 pads short numbers with blanks, which UpdateIntervalTexts trims where it
    // joins two texts.
    const std::wstring valueFormat = platform::FormatW(L"%%9.%dlf", item->Deci);
    const auto value = [&valueFormat](double v) { return platform::FormatW(valueFormat.c_str(), v); };

    const int lo = std::min(first, last);
    const int hi = std::max(first, last);
    const Veko::KLineBar& start = m_bars[static_cast<std::size_t>(first)];
    // volume is a float, so long stretches of day or longer bars are summed in thousands and
    // multiplied back when shown. Ends 0 and 40 still use 1; ends 0 and 41 use 1000.
    const double unit = (std::abs(last - first) > 40 && m_dayOrLonger) ? 1000 : 1;
    std::int32_t high = start.High;
    std::int32_t low = start.Low;
    double amount = start.Amount;
    float volume = static_cast<float>(start.Volume / unit);
    const std::int32_t open = start.Open;
    // The first bar has already seeded high, low, amount and volume, so the loop starts one later
    // to avoid counting it twice.
    for (int i = first + 1; i <= last; ++i) {
        const Veko::KLineBar& bar = m_bars[static_cast<std::size_t>(i)];
        high = std::max(high, bar.High);
        low = std::min(low, bar.Low);
        amount += bar.Amount;
        volume += static_cast<float>(bar.Volume / unit);
    }
    const Veko::KLineBar& end = m_bars[static_cast<std::size_t>(last)];
    const std::int32_t close = end.Close;
    m_barCount = last > first ? last - first + 1 : 1;

    const auto& a = start.DateTime;
    const auto& b = end.DateTime;
    if (m_cycleKind <= 6) {
        m_startBuf = platform::FormatW(L"%04d/%02u/%02u %02u:%02u", a.Year, a.Month, a.Day, a.Hour, a.Minute);
        m_endBuf = platform::FormatW(L"%04d/%02u/%02u %02u:%02u", b.Year, b.Month, b.Day, b.Hour, b.Minute);
    } else if (m_cycleKind <= 12) {
        m_startBuf = platform::FormatW(L"%u/%02u/%02u", a.Year, a.Month, a.Day);
        m_endBuf = platform::FormatW(L"%u/%02u/%02u", b.Year, b.Month, b.Day);
    } else {
        m_startBuf.clear();
        m_endBuf.clear();
    }
    m_openBuf = value(open / divisor);
    m_highBuf = value(high / divisor);
    m_lowBuf = value(low / divisor);
    m_closeBuf = value(close / divisor);

    double totalVolume = 0;
    double weighted = 0;
    // Uses its own double total, independent of unit. Volumes of 100 at 10.00 and 300 at 11.00
    // give 4300 / 400 = 10.75.
    for (int i = lo; i <= hi; ++i) {
        const Veko::KLineBar& bar = m_bars[static_cast<std::size_t>(i)];
        totalVolume += bar.Volume;
        weighted += bar.Volume * (bar.Close / divisor);
    }
    const Veko::MarketGroup group = quotes->GetGroup(item->MarketID, item->GroupID);
    // A total of 0 is caught here, before the division in the next branch.
    if (group.Flag == 0 || group.Flag == 200 || totalVolume == 0) m_averageBuf.clear();
    else if (totalVolume >= 1) m_averageBuf = value(weighted / totalVolume);
    else m_averageBuf = volume > 0 ? value(amount / volume / 100 / unit) : std::wstring();

    // 250000000 shows as "2.50亿". Exactly 100000000 still takes the smaller unit and shows as
    // "10000.00万".
    m_amountBuf = amount > 100000000 ? platform::FormatW(L"%.02lf亿", amount / 100000000)
                                     : platform::FormatW(L"%.02lf万", amount / 10000);
    m_volumeBuf = platform::FormatW(L"%.f", unit * volume);
    // No factor of 100 is applied, so the base must already be scaled for percent: volume 5000
    // over base 2000 shows "2.50%". A base of 0 or less gives a blank.
    m_turnoverBuf = m_turnoverBase > 0 ? platform::FormatW(L"%.02f%%", volume / m_turnoverBase * unit) : std::wstring();

    if (open == 0) {
        m_changeBuf.clear();
        m_changePctBuf.clear();
    } else {
        // The change is measured from the open of the first bar, not from an earlier close. Raw
        // prices 1000 to 1100 with divisor 100 give 1.00 and 10.00%. Converting to double first
        // keeps the subtraction from overflowing an int.
        const double change = static_cast<double>(close) - open;
        m_changeBuf = value(change / divisor);
        // Dividing by the absolute value keeps the sign right for negative prices: from -200 to
        // -100 is a rise of 50%.
        m_changePctBuf = platform::FormatW(L"%6.2f%%", change * 100 / std::abs(static_cast<double>(open)));
    }
    if (low == 0) {
        m_amplitudeBuf.clear();
        m_amplitudePctBuf.clear();
    } else {
        // The range is taken relative to the low, so a low of 0 has no percentage and both texts
        // are cleared above.
        const double amplitude = static_cast<double>(high) - low;
        m_amplitudeBuf = value(amplitude / divisor);
        m_amplitudePctBuf = platform::FormatW(L"%6.2f%%", amplitude * 100 / std::abs(static_cast<double>(low)));
    }
    if (m_hWnd) {
        if (CWnd* edit = GetDlgItem(IdStart)) edit->ShowWindow(SW_SHOW);
        if (CWnd* edit = GetDlgItem(IdEnd)) edit->ShowWindow(SW_SHOW);
    }
}

void CDlgIntervalCountup::UpdateIntervalTexts()
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    const auto item = quotes->GetItemData(m_stock);
    if (!item) return;
    m_title = item->Name + L" 区间统计";
    m_startText = m_startBuf;
    m_endText = m_endBuf;
    m_openText = m_openBuf;
    m_highText = m_highBuf;
    m_lowText = m_lowBuf;
    m_closeText = m_closeBuf;
    m_volumeText = m_volumeBuf;
    m_averageText = m_averageBuf;
    m_amountText = m_amountBuf;
    m_turnoverText = m_turnoverBuf;
    const std::wstring change = IntervalCountupTrim(m_changeBuf);
    // Joins value and percentage as "1.00(10.00%)". An empty value means the base price was 0, and
    // the brackets are dropped with it.
    m_changeText = change.empty() ? std::wstring() : change + L"(" + IntervalCountupTrim(m_changePctBuf) + L")";
    const std::wstring amplitude = IntervalCountupTrim(m_amplitudeBuf);
    m_amplitudeText = amplitude.empty() ? std::wstring() : amplitude + L"(" + IntervalCountupTrim(m_amplitudePctBuf) + L")";
    m_countText = std::to_wstring(m_barCount) + L"个";
    // The text members are filled even when no window exists; just the control updates need one.
    if (!m_hWnd) return;
    SetWindowText(m_title.c_str());
    if (CWnd* ranking = GetDlgItem(IdRanking)) ranking->EnableWindow(m_dayOrLonger);
    // A new field needs its id both in this list and in TextOf, which returns an empty text for
    // ids it doesn't know.
    for (const int id : { IdStart, IdEnd, IdOpen, IdHigh, IdLow, IdClose, IdVolume, IdAverage, IdAmount, IdTurnover,
                          IdChange, IdAmplitude, IdCount })
        SetDlgItemText(id, TextOf(id).c_str());
}

std::wstring CDlgIntervalCountup::TextOf(int id) const
{
    switch (id) {
    case IdStart: return m_startText;
    case IdEnd: return m_endText;
    case IdOpen: return m_openText;
    case IdHigh: return m_highText;
    case IdLow: return m_lowText;
    case IdClose: return m_closeText;
    case IdVolume: return m_volumeText;
    case IdAverage: return m_averageText;
    case IdAmount: return m_amountText;
    case IdTurnover: return m_turnoverText;
    case IdChange: return m_changeText;
    case IdAmplitude: return m_amplitudeText;
    case IdCount: return m_countText;
    default: return {};
    }
}

BOOL CDlgIntervalCountup::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // With fewer than two bars there is no stretch to measure, so the fields stay empty.
    if (m_bars.size() > 1) {
        ComputeIntervalStatistics(m_first, m_last);
        UpdateIntervalTexts();
    }
    return TRUE;
}

void CDlgIntervalCountup::MoveStart(int delta)
{
    // Just the sign of delta counts, and each call moves one bar. Positive goes to an earlier bar
    // and stops at 0; anything else goes later but stays below m_last. With first 3 and last 4 the
    // start can't advance, so two bars always remain.
    if (delta > 0) {
        if (m_first != 0) --m_first;
    } else if (m_first < m_last - 1) {
        ++m_first;
    }
    AfterMove();
}

void CDlgIntervalCountup::MoveEnd(int delta)
{
    // Mirrors MoveStart with the same directions: positive moves the end earlier, down to m_first
    // + 1, and anything else later, up to the last copied bar.
    if (delta <= 0) {
        if (m_last < static_cast<int>(m_bars.size()) - 1) ++m_last;
    } else if (m_last > m_first + 1) {
        --m_last;
    }
    AfterMove();
}

// Runs even when a limit stopped the move. The texts are refreshed first, and the owner gets both
// ends before Render is called, so the redraw comes after the new values are in place. A null
// owner skips the chart part.
void CDlgIntervalCountup::AfterMove()
{
    ComputeIntervalStatistics(m_first, m_last);
    UpdateIntervalTexts();
    if (m_owner) {
        m_owner->m_intervalFirst = m_first;
        m_owner->m_intervalLast = m_last;
        m_owner->Render(0);
    }
}

void CDlgIntervalCountup::OnStartSpin(NMHDR* header, LRESULT* result)
{
    // For UDN_DELTAPOS the header is the first member of NMUPDOWN, which makes this cast valid.
    // The zero result lets the control accept the change of its own position.
    MoveStart(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
    *result = 0;
}

void CDlgIntervalCountup::OnEndSpin(NMHDR* header, LRESULT* result)
{
    MoveEnd(reinterpret_cast<NMUPDOWN*>(header)->iDelta);
    *result = 0;
}

}  // namespace zrgraph
