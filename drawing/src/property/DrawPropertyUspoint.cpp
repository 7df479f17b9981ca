/*
 * Builds one row of date, time and price controls for each anchor of a drawing and writes the
 * edited values back. SetEntityImpl copies the anchors and SetDecimals sets the precision; both
 * belong before OnInitDialog, which turns each copy into a row through BuildRow. m_anchors,
 * m_rows, m_rowIds and m_shown run in parallel, so one index names the same anchor in all four.
 * While the page is open, focus changes and clicks snap dates to bars and reformat prices.
 * ApplyAnchors finally compares each row with what it first showed and replaces just the anchors
 * that differ.
 */
#include "drawing/property/DrawPropertyUspoint.h"

#include <algorithm>
#include <cmath>

#include "drawing/entity/EntityImplBase.h"
#include "drawing/property/DrawPropertyParamDlg.h"
#include "drawing/property/PropertyTemplates.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/crt.h"
#include "platform/format.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CDrawPropertyUspoint, CDialogEx)

BEGIN_MESSAGE_MAP(CDrawPropertyUspoint, CDialogEx)
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int AnchorNoteBase = 5600;
constexpr int AnchorMaxDecimals = 10;
constexpr double AnchorSamePrice = 1e-12;

bool AnchorDaysFit(int year, int month, int day)
{
    static constexpr int days[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (month < 1 || month > 12 || day < 1) return false;
    // 2024 and 2000 are leap years and 1900 is not, so 29 February 1900 is refused. The month was
    // checked above, before it indexes the table.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// The calendar fields as a picker's value; false when they name no date the pickers can show.
bool AnchorPickerValue(int year, int month, int day, int hour, int minute, int second, SYSTEMTIME& out)
{
    // The ranges are checked before the casts below: a field of -1, which ReadDateTime uses for an
    // unread value, would otherwise become 65535 as a WORD.
    if (year < 100 || year > 9999 || !AnchorDaysFit(year, month, day)) return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    out = SYSTEMTIME {};
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    out.wHour = static_cast<WORD>(hour);
    out.wMinute = static_cast<WORD>(minute);
    out.wSecond = static_cast<WORD>(second);
    return true;
}

bool ReadPicker(const CWnd* wnd, SYSTEMTIME& out)
{
    // A null window fails the cast and gives false, as does a picker that holds no date; out must
    // not be used then.
    const auto* picker = dynamic_cast<const CDateTimeCtrl*>(wnd);
    return picker && picker->GetTime(&out) == GDT_VALID;
}

bool SamePickerDay(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    // Each picker carries a full SYSTEMTIME, so only the half it displays is compared here and in
    // SamePickerTime.
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

bool SamePickerTime(const SYSTEMTIME& a, const SYSTEMTIME& b)
{
    return a.wHour == b.wHour && a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

std::wstring AnchorBoxText(const CWnd* wnd)
{
    CString text;
    if (wnd) wnd->GetWindowText(text);
    return text.GetString();
}

}  // namespace

CDrawPropertyUspoint::CDrawPropertyUspoint() : CDialogEx(TemplateId)
{
    m_lpDialogTemplate = PropertyDialogTemplate(TemplateId);
}

CDrawPropertyUspoint::~CDrawPropertyUspoint()
{
    // The window goes while m_windows and the fonts still exist; members are destroyed just after
    // this body, when the window could no longer use them.
    if (m_hWnd) DestroyWindow();
}

void CDrawPropertyUspoint::SetEntityImpl(std::shared_ptr<EntityImplBase> impl)
{
    m_impl = std::move(impl);
    if (!m_impl) return;
    for (const geAnchor& anchor : m_impl->GetAnchors()) m_anchors.push_back(anchor.user);
}

// The clamp keeps FormatPrice's format string valid: -1 becomes 0 and 12 becomes 10.
void CDrawPropertyUspoint::SetDecimals(int decimals) { m_decimals = std::clamp(decimals, 0, AnchorMaxDecimals); }

BOOL CDrawPropertyUspoint::Create(CWnd* parent) { return CreateIndirect(PropertyDialogTemplate(TemplateId), parent); }

CWnd* CDrawPropertyUspoint::Control(int id) const
{
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.get();
}

std::wstring CDrawPropertyUspoint::FormatPrice(double price) const
{
    // The first pass writes the format itself, the second the number: with two decimals the format
    // becomes %.2f and 3.14159 reads 3.14.
    const std::wstring format = platform::FormatW(L"%%.%df", m_decimals);
    return platform::FormatW(format.c_str(), price);
}

BOOL CDrawPropertyUspoint::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // BuildRow sets both fonts on its controls, so they are made first. CreatePointFont counts in
    // tenths of a point: 100 is 10 points.
    m_font.CreatePointFont(100, L"宋体");
    m_noteFont.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
    for (const Interface::UsrPoint& anchor : m_anchors) BuildRow(anchor);
    if (m_y > PropertyScrollNeededAbove) {
        m_scrollBar = std::make_unique<CScrollBar>();
        m_scrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, PropertyScrollBarRect, this, PropertyScrollBarId);
        m_scrollBar->SetScrollRange(0, std::max(0, m_y - PropertyScrollShown));
    }
    return TRUE;
}

void CDrawPropertyUspoint::BuildRow(const Interface::UsrPoint& anchor)
{
    const Utility::VirDate& at = anchor.DateTime;
    RowControls ids;
    std::vector<ParamControl> records;
    const auto place = [&](std::unique_ptr<CWnd> wnd, int id) { m_windows[id] = std::move(wnd); };

    auto date = std::make_unique<CDateTimeCtrl>();
    ids.date = NextId(ParamControlBase(ParamControlKind::DatePicker));
    date->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_LONGDATEFORMAT, CRect(40, m_y, 150, m_y + 20), this, ids.date);
    records.push_back(ParamControl { ids.date, ParamControlKind::DatePicker, {}, 40, m_y });
    place(std::move(date), ids.date);

    auto note = std::make_unique<CStatic>();
    ids.note = NextId(AnchorNoteBase);
    // Made without WS_VISIBLE: the note stays hidden until SnapDateTimes moves this row's date.
    note->Create(SnapNote, WS_CHILD, CRect(40, m_y + 20, 180, m_y + 40), this, ids.note);
    note->SetFont(&m_noteFont);
    place(std::move(note), ids.note);

    auto time = std::make_unique<CDateTimeCtrl>();
    ids.time = NextId(ParamControlBase(ParamControlKind::TimePicker));
    time->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | DTS_TIMEFORMAT | DTS_UPDOWN, CRect(150, m_y, 230, m_y + 20), this,
                 ids.time);
    records.push_back(ParamControl { ids.time, ParamControlKind::TimePicker, {}, 150, m_y });
    place(std::move(time), ids.time);

    auto price = std::make_unique<CEdit>();
    ids.price = NextId(ParamControlBase(ParamControlKind::NumberEdit));
    price->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, CRect(250, m_y, 330, m_y + 20), this,
                  ids.price);
    price->SetFont(&m_font);
    price->SetWindowText(FormatPrice(anchor.Price).c_str());
    records.push_back(ParamControl { ids.price, ParamControlKind::NumberEdit, {}, 250, m_y });
    place(std::move(price), ids.price);

    // A date the pickers cannot show leaves them at their own value.
    SYSTEMTIME value;
    auto* datePicker = static_cast<CDateTimeCtrl*>(Control(ids.date));
    auto* timePicker = static_cast<CDateTimeCtrl*>(Control(ids.time));
    Shown shown;
    // The date goes in with a zero time, so an anchor with a bad hour still shows its day.
    // fromAnchor ends true just when both pickers took the anchor's value; testing it last lets
    // the time picker be set even when the date picker refused.
    shown.fromAnchor = AnchorPickerValue(at.Year, at.Month, at.Day, 0, 0, 0, value) && datePicker->SetTime(&value);
    shown.fromAnchor = AnchorPickerValue(at.Year, at.Month, at.Day, at.Hour, at.Minute, at.Second, value) &&
                       timePicker->SetTime(&value) && shown.fromAnchor;
    // The baseline is read back from the controls, not taken from the anchor, so later comparisons
    // see exactly what the user saw.
    shown.dateSet = ReadPicker(datePicker, shown.date);
    shown.timeSet = ReadPicker(timePicker, shown.time);
    shown.price = AnchorBoxText(Control(ids.price));
    m_shown.push_back(shown);

    m_rows.push_back(std::move(records));
    m_rowIds.push_back(ids);
    m_y += RowHeight;
}

Utility::VirDate CDrawPropertyUspoint::ReadDateTime(const RowControls& row) const
{
    // Fields of a picker without a value stay -1. The pickers have no milliseconds, so that field
    // is 0.
    Utility::VirDate at(-1, -1, -1, -1, -1, -1);
    SYSTEMTIME value;
    if (ReadPicker(Control(row.date), value)) {
        at.Year = value.wYear;
        at.Month = value.wMonth;
        at.Day = value.wDay;
    }
    if (ReadPicker(Control(row.time), value)) {
        at.Hour = value.wHour;
        at.Minute = value.wMinute;
        at.Second = value.wSecond;
    }
    at.Millisecond = 0;
    return at;
}

double CDrawPropertyUspoint::ReadPrice(const RowControls& row) const
{
    // Text that starts with no number reads as 0; an infinite or NaN value is caught by the
    // callers' isfinite test.
    return _wtof(CleanNumberText(AnchorBoxText(Control(row.price))).c_str());
}

void CDrawPropertyUspoint::ShowNoteOf(size_t row)
{
    for (size_t i = 0; i < m_rowIds.size(); ++i)
        if (CWnd* note = Control(m_rowIds[i].note)) note->ShowWindow(i == row ? SW_SHOW : SW_HIDE);
}

void CDrawPropertyUspoint::SnapDateTimes()
{
    // Without the chart there are no bars to snap to.
    if (!m_transform) return;
    for (size_t i = 0; i < m_rowIds.size(); ++i) {
        // Such pickers show their own value, not the anchor's. Snapping them would look like an
        // edit, and ApplyAnchors would then overwrite the stored date.
        if (!m_shown[i].fromAnchor && PickersUntouched(i)) continue;
        const Utility::VirDate composed = ReadDateTime(m_rowIds[i]);
        const Utility::VirDate nearest = m_transform->GetNearDateTime(composed);
        if (nearest == composed) continue;
        SYSTEMTIME value;
        if (AnchorPickerValue(nearest.Year, nearest.Month, nearest.Day, nearest.Hour, nearest.Minute, nearest.Second, value)) {
            static_cast<CDateTimeCtrl*>(Control(m_rowIds[i].date))->SetTime(&value);
            static_cast<CDateTimeCtrl*>(Control(m_rowIds[i].time))->SetTime(&value);
        }
        ShowNoteOf(i);
    }
}

void CDrawPropertyUspoint::ReformatPrices()
{
    for (size_t i = 0; i < m_rowIds.size(); ++i) {
        CWnd* box = Control(m_rowIds[i].price);
        const std::wstring before = AnchorBoxText(box);
        const double price = ReadPrice(m_rowIds[i]);
        // Untouched text is left alone; ApplyAnchors relies on it to keep the stored price at full
        // precision.
        if (before == m_shown[i].price || !std::isfinite(price)) continue;
        const std::wstring text = FormatPrice(price);
        if (before != text) box->SetWindowText(text.c_str());
    }
}

bool CDrawPropertyUspoint::FocusedRowControl(int& id, size_t& row) const
{
    // The focus may sit in a window inside a picker, so the search climbs to the dialog's direct
    // child and matches its id. A child that is no row control gives false.
    for (HWND wnd = ::GetFocus(); wnd && wnd != m_hWnd; wnd = ::GetParent(wnd)) {
        if (::GetParent(wnd) != m_hWnd) continue;
        const int own = ::GetDlgCtrlID(wnd);
        for (size_t i = 0; i < m_rowIds.size(); ++i) {
            const RowControls& r = m_rowIds[i];
            if (own == r.date || own == r.time || own == r.price) {
                id = own;
                row = i;
                return true;
            }
        }
        return false;
    }
    return false;
}

// The page snaps and reformats as the focus moves; the design's 10 ms wait on every message is
// left out, as it only slowed the window down.
BOOL CDrawPropertyUspoint::PreTranslateMessage(MSG* pMsg)
{
    int focused = 0;
    size_t row = 0;
    if (FocusedRowControl(focused, row)) {
        if (m_lastFocus != 0) {
            const RowControls& own = m_rowIds[row];
            // While the focus stays in one row's pickers nothing snaps, so a half-entered date and
            // time is not moved. Going from the date to the price snaps at the next message, once
            // m_lastFocus names the price box.
            if (m_lastFocus != own.date && m_lastFocus != own.time) SnapDateTimes();
            if (focused != m_lastFocus) ReformatPrices();
        }
        m_lastFocus = focused;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDrawPropertyUspoint::OnLButtonDown(UINT, CPoint)
{
    SnapDateTimes();
    ReformatPrices();
    Default();
}

void CDrawPropertyUspoint::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*)
{
    if (!m_scrollBar) return;
    int position = 0;
    if (!PropertyScrollPosition(nSBCode, nPos, m_scrollBar->GetScrollPos(), m_y, position)) return;
    // Positions are worked out from the unscrolled ones in m_rows, so repeated scrolling adds up
    // no error: a control built at y 120 stands at 70 when position is 50.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        for (const ParamControl& control : m_rows[i])
            if (CWnd* wnd = Control(control.id))
                wnd->SetWindowPos(nullptr, control.x, control.y - position, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The note stays under its row.
        if (CWnd* note = Control(m_rowIds[i].note))
            note->SetWindowPos(nullptr, m_rows[i].front().x, m_rows[i].front().y + 20 - position, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate();
    m_scrollBar->SetScrollPos(position);
    Default();
}

bool CDrawPropertyUspoint::PickersUntouched(size_t row) const
{
    const Shown& shown = m_shown[row];
    SYSTEMTIME date {}, time {};
    const bool dateSet = ReadPicker(Control(m_rowIds[row].date), date);
    const bool timeSet = ReadPicker(Control(m_rowIds[row].time), time);
    return dateSet == shown.dateSet && (!dateSet || SamePickerDay(date, shown.date)) && timeSet == shown.timeSet &&
           (!timeSet || SamePickerTime(time, shown.time));
}

bool CDrawPropertyUspoint::ApplyAnchors()
{
    m_edited.clear();
    for (size_t i = 0; i < m_rowIds.size(); ++i) {
        const RowControls& row = m_rowIds[i];
        const Shown& shown = m_shown[i];
        Interface::UsrPoint edited;
        // Pickers that still show what they were given keep the stored date-time.
        edited.DateTime = PickersUntouched(i) ? m_anchors[i].DateTime : ReadDateTime(row);
        const double price = ReadPrice(row);
        // An unchanged text keeps the stored price, not the rounded one: 3.14159 shown as 3.14
        // stays 3.14159. Values that are not finite are dropped the same way.
        edited.Price = AnchorBoxText(Control(row.price)) == shown.price || !std::isfinite(price) ? m_anchors[i].Price : price;
        m_edited.push_back(edited);
    }
    bool changed = false;
    for (size_t i = 0; i < m_anchors.size() && i < m_edited.size(); ++i) {
        const Interface::UsrPoint& was = m_anchors[i];
        const Interface::UsrPoint& now = m_edited[i];
        // NaN equals nothing, itself included, so an untouched NaN price needs its own test or it
        // would count as a change.
        const bool samePrice = (std::isnan(now.Price) && std::isnan(was.Price)) || std::fabs(now.Price - was.Price) < AnchorSamePrice;
        if (now.DateTime == was.DateTime && samePrice) continue;
        changed = true;
        // changed is already true here, so the caller learns of the edit even when there is no
        // drawing or it now has fewer anchors.
        if (!m_impl || i >= m_impl->GetAnchorCounter()) continue;
        geAnchor anchor;
        anchor.bar = gePoint(-1, -1);
        anchor.user = now;
        m_impl->ReplaceAnchor(static_cast<unsigned>(i), anchor);
    }
    return changed;
}

}  // namespace Veko::LineKit
