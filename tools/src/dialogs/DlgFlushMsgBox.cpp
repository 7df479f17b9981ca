#include "tools/dialogs/DlgFlushMsgBox.h"

#include <algorithm>
#include <utility>

#include "platform/winuser.h"

namespace zrtools {

namespace {

// Lines are cut to this many characters.
constexpr std::size_t LineLimit = 799;

// The open boxes, each owned by the set until it is released.
std::vector<CDlgFlushMsgBox*>& Boxes()
{
    static std::vector<CDlgFlushMsgBox*> boxes;
    return boxes;
}

}  // namespace

void AddFlushBox(std::unique_ptr<CDlgFlushMsgBox> box)
{
    if (box) Boxes().push_back(box.release());
}

void ReleaseFlushBox(CDlgFlushMsgBox* box)
{
    auto& boxes = Boxes();
    const auto found = std::find(boxes.begin(), boxes.end(), box);
    if (found == boxes.end()) return;
    boxes.erase(found);
    // A box ends from its own timer: its window's last message deletes it, after the handler.
    if (!::IsWindow(box->GetSafeHwnd())) {
        delete box;
        return;
    }
    box->m_deleteWhenDestroyed = true;
    box->DestroyWindow();
}

std::vector<CDlgFlushMsgBox*> OpenFlushBoxes() { return Boxes(); }

BEGIN_MESSAGE_MAP(CDlgFlushMsgBox, CDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgFlushMsgBox::CDlgFlushMsgBox(CWnd* parent, std::wstring text, std::wstring title, COLORREF colour)
    : m_parent(parent), m_text(std::move(text)), m_title(std::move(title)), m_colour(colour)
{
    m_font.CreateFont(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, FF_SWISS, L"宋体");
}

CDlgFlushMsgBox::~CDlgFlushMsgBox()
{
    m_deleteWhenDestroyed = false;
    if (::IsWindow(GetSafeHwnd())) DestroyWindow();
}

void CDlgFlushMsgBox::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (m_deleteWhenDestroyed) delete this;
}

const platform::DialogTemplate& CDlgFlushMsgBox::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 307, 92, WS_POPUP | DS_SETFONT);
        t.Font(L"宋体", 11);
        return t;
    }();
    return dialog;
}

bool CDlgFlushMsgBox::CreateBox() { return CreateIndirect(&Template(), m_parent) != FALSE && GetSafeHwnd(); }

std::vector<std::wstring> CDlgFlushMsgBox::Lines() const
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < m_text.size()) {
        const std::size_t end = m_text.find(L'\n', start);
        const std::size_t stop = end == std::wstring::npos ? m_text.size() : end;
        lines.push_back(m_text.substr(start, std::min(stop - start, LineLimit)));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return lines;
}

SIZE CDlgFlushMsgBox::MeasureText()
{
    SIZE total {};
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    for (const std::wstring& line : Lines()) {
        RECT r {};
        // An empty line still takes a line's height.
        const std::wstring shown = line.empty() ? L" " : line;
        dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        total.cx = std::max<LONG>(total.cx, line.empty() ? 0 : r.right - r.left);
        total.cy += r.bottom - r.top;
    }
    dc.SelectObject(old);
    return total;
}

BOOL CDlgFlushMsgBox::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_title.c_str());
    const SIZE text = MeasureText();
    const int width = std::max<int>(text.cx, 180) + 110;
    const int height = text.cy + 40;
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    RECT work { 0, 0, width, height };
    if (::GetMonitorInfoW(::MonitorFromWindow(GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &monitor)) work = monitor.rcWork;
    SetWindowPos(nullptr, (work.left + work.right - width) / 2, (work.top + work.bottom - height) / 2, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ModifyStyleEx(0, WS_EX_LAYERED);
    ApplyAlpha();
    for (int k = 1; k <= Steps; ++k) SetTimer(static_cast<UINT_PTR>(k), static_cast<UINT>(k * StepMs), nullptr);
    return FALSE;
}

void CDlgFlushMsgBox::ApplyAlpha()
{
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, static_cast<BYTE>(m_alpha), LWA_ALPHA);
}

void CDlgFlushMsgBox::OnTimer(UINT_PTR id)
{
    KillTimer(id);
    if (id >= 1 && id < static_cast<UINT_PTR>(Steps)) {
        m_alpha = std::max(0, m_alpha - 5);
        ApplyAlpha();
        return;
    }
    if (id == static_cast<UINT_PTR>(Steps)) ReleaseFlushBox(this);
}

BOOL CDlgFlushMsgBox::OnEraseBkgnd(CDC*) { return TRUE; }

void CDlgFlushMsgBox::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, Ground);
    ::SetWindowRgn(GetSafeHwnd(), ::CreateRoundRectRgn(client.left, client.top, client.right, client.bottom, 10, 10), FALSE);
    CFont* old = dc.SelectObject(&m_font);
    dc.SetTextColor(m_colour);
    dc.SetBkMode(TRANSPARENT);
    int top = 20;
    for (const std::wstring& line : Lines()) {
        const std::wstring shown = line.empty() ? L" " : line;
        RECT measured {};
        dc.DrawText(shown.c_str(), static_cast<int>(shown.size()), &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        const int lineWidth = line.empty() ? 0 : measured.right - measured.left;
        const int lineHeight = measured.bottom - measured.top;
        RECT box { 60, top, 60 + std::max(lineWidth, client.Width() - 120), top + lineHeight };
        if (!line.empty())
            dc.DrawText(line.c_str(), static_cast<int>(line.size()), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        top += lineHeight;
    }
    dc.SelectObject(old);
}

}  // namespace zrtools
