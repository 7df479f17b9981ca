#include "order_panel.h"

#include "platform/format.h"
#include "platform/windlg.h"
#include "statics/DrawHelpers.h"

namespace gallery {
namespace {

enum : UINT { IdTabs = 2001, IdPrice, IdPriceEdit, IdAmount, IdAmountEdit, IdPass, IdBuy, IdSell, IdRisk, IdCode };

constexpr COLORREF kUp = RGB(220, 0, 0);
constexpr COLORREF kDown = RGB(0, 140, 0);
constexpr COLORREF kCaption = RGB(110, 110, 120);
constexpr COLORREF kText = RGB(30, 30, 30);
constexpr COLORREF kVolume = RGB(150, 100, 0);
constexpr COLORREF kFrame = RGB(190, 194, 204);
// The quote summary is drawn over a dark shading: its colours are the bright ones.
constexpr COLORREF kBoardCaption = RGB(205, 208, 215);
constexpr COLORREF kBoardUp = RGB(255, 96, 96);
constexpr COLORREF kBoardDown = RGB(80, 230, 110);
constexpr COLORREF kBoardVolume = RGB(255, 212, 60);
constexpr int kMargin = 12;
constexpr int kLabelWidth = 44;
constexpr int kFieldHeight = 24;

COLORREF Face() { return ::GetSysColor(COLOR_BTNFACE); }

// Red above yesterday's settlement, green below it.
COLORREF Tone(int price, const Row& row)
{
    const int side = row.Against(price);
    return side > 0 ? kUp : side < 0 ? kDown : kText;
}

}  // namespace

OrderPanel::OrderPanel() : m_tabs(0, 0, 1, 28) {}
OrderPanel::~OrderPanel() = default;

bool OrderPanel::Make(CWnd* parent, const RECT& rect, CFont& font)
{
    static const platform::DialogTemplate form = [] {
        platform::DialogTemplate t(0, 150, 200, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
        t.Font(L"宋体", 9);
        return t;
    }();
    if (!CreateIndirect(&form, parent)) return false;
    const int width = rect.right - rect.left;
    SetWindowPos(nullptr, rect.left, rect.top, width, rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    m_font = &font;
    SetFont(&font);

    // The trade window's pages; the positions page tells how many are held.
    if (!m_tabs.Create(IdTabs, this)) return false;
    LOGFONTW tabFont {};
    font.GetLogFont(&tabFont);
    m_tabs.SetTabFont(tabFont);
    m_tabs.SetBkColor(Face());
    m_tabs.SetTabColor(RGB(226, 229, 236), RGB(240, 242, 247), RGB(255, 255, 255), RGB(176, 181, 194));
    m_tabs.SetTextColor(RGB(60, 60, 70), RGB(0, 0, 0), kUp);
    for (const wchar_t* page : { L"下单", L"撤单", L"持仓", L"委托", L"成交" }) m_tabs.Add(page, true);
    m_tabs.SetInfo(2, L"2");
    m_tabs.MoveWindow(0, 0, width, 28);

    int y = 38;
    m_title.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kMargin, y, width - kMargin, y + 20), this);
    m_title.SetFont(&font);
    m_title.SetTextBKColor(Face());

    y += 24;
    m_summary.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kMargin, y, width - kMargin, y + 42), this);
    m_summary.SetFont(&font);
    m_summary.SetVerticalLine(kFrame, 30);

    y += 50;
    m_bookFrame = { kMargin, y, width - kMargin, y + 52 };
    m_ask.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kMargin + 8, y + 5, width - kMargin - 8, y + 23), this);
    m_bid.Create(L"", WS_CHILD | WS_VISIBLE, CRect(kMargin + 8, y + 28, width - kMargin - 8, y + 46), this);
    for (CVkColorStatic* side : { &m_ask, &m_bid }) {
        side->SetFont(&font);
        side->SetTextBKColor(RGB(255, 255, 255));
    }

    y += 64;
    const int fieldLeft = kMargin + kLabelWidth;
    const int fieldRight = width - kMargin;
    MakeLabel(m_codeLabel, L"合约", CRect(kMargin, y + 5, fieldLeft, y + kFieldHeight));
    m_code.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(fieldLeft, y, fieldRight, y + kFieldHeight),
                  this, IdCode);
    m_code.SetFont(&font);

    y += kFieldHeight + 8;
    MakeLabel(m_priceLabel, L"价格", CRect(kMargin, y + 5, fieldLeft, y + kFieldHeight));
    m_price.Create(L"", WS_CHILD | WS_VISIBLE, CRect(fieldLeft, y, fieldRight, y + kFieldHeight), this, IdPrice,
                   IdPriceEdit);
    m_price.SetTextFont(-13, FW_NORMAL, L"宋体");
    m_price.ResetStrings(std::vector<std::pair<std::wstring, std::wstring>> {
        { L"对手价", L"opposite" }, { L"排队价", L"queue" }, { L"最新价", L"last" }, { L"市价", L"market" } });
    m_price.SetBackColor(RGB(255, 255, 255));
    m_price.SetTextColor(kText);

    y += kFieldHeight + 8;
    MakeLabel(m_amountLabel, L"数量", CRect(kMargin, y + 5, fieldLeft, y + kFieldHeight));
    m_amount.Create(WS_CHILD | WS_VISIBLE, CRect(fieldLeft, y, fieldRight, y + kFieldHeight), this, IdAmount,
                    IdAmountEdit);
    m_amount.SetTextFont(-13, FW_NORMAL, L"宋体");
    m_amount.SetBackColor(RGB(255, 255, 255));
    m_amount.SetTextColor(kText);
    m_amount.SetMin(1);
    m_amount.SetIncrease(1);
    m_amount.SetValue(2);

    // The password edit works on a plain edit window it takes over.
    y += kFieldHeight + 8;
    MakeLabel(m_passLabel, L"密码", CRect(kMargin, y + 5, fieldLeft, y + kFieldHeight));
    const HWND pass = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL,
                                        fieldLeft, y, fieldRight - fieldLeft, kFieldHeight, m_hWnd, HMENU(IdPass),
                                        HINSTANCE(), nullptr);
    if (!pass || !m_pass.SubclassWindow(pass)) return false;
    m_pass.SetFont(&font);
    m_pass.SetSafeText(L"demo2705");

    y += kFieldHeight + 14;
    const int half = (fieldRight - fieldLeft - 8) / 2;
    m_buy.Create(L"买入", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(fieldLeft, y, fieldLeft + half, y + 30), this,
                 IdBuy);
    m_sell.Create(L"卖出", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(fieldRight - half, y, fieldRight, y + 30), this,
                  IdSell);
    m_buy.SetFont(&font);
    m_sell.SetFont(&font);

    y += 44;
    m_risk.Create(L"期货交易风险说明书", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(fieldLeft, y, fieldRight, y + 20), this,
                  IdRisk);
    m_risk.SetFont(&font);
    m_risk.SetLinkText(L"https://www.cfmmc.com/");
    m_risk.SetBackColor(Face());
    return true;
}

void OrderPanel::MakeLabel(CVkStatic& label, const wchar_t* text, const RECT& rect)
{
    label.Create(text, WS_CHILD | WS_VISIBLE, rect, this);
    label.SetFont(m_font);
    label.SetBackColor(Face());
    label.SetTextColor(kText);
}

void OrderPanel::SetSide(CVkColorStatic& side, const wchar_t* caption, int price, int volume, const Row& row)
{
    side.SetText(0, caption);
    side.SetColorText(0, kCaption, nullptr);
    side.SetText(1, L"    " + Price(price, row));
    side.SetColorText(1, Tone(price, row), nullptr);
    side.SetText(2, platform::FormatW(L"    %d", volume));
    side.SetColorText(2, kVolume, nullptr);
    side.Invalidate();
}

void OrderPanel::ShowContract(const Row& row)
{
    m_title.SetText(0, row.code);
    m_title.SetColorText(0, kText, nullptr);
    m_title.SetText(1, L"  " + row.market);
    m_title.SetColorText(1, kCaption, nullptr);
    m_title.Invalidate();

    // The values take their colours when added, so the columns are made afresh.
    const int side = row.Against(row.last);
    const COLORREF tone = side > 0 ? kBoardUp : side < 0 ? kBoardDown : kBoardCaption;
    CRect summary;
    m_summary.GetClientRect(&summary);
    const int column = summary.Width() / 4;
    m_summary.DeleteAll();
    m_summary.AddStaticGroupText(kBoardCaption, L"最新", tone, Price(row.last, row), column, DT_CENTER);
    m_summary.AddStaticGroupText(kBoardCaption, L"涨跌", tone, SignedPrice(row.Change(), row), column, DT_CENTER);
    m_summary.AddStaticGroupText(kBoardCaption, L"涨幅%", tone, platform::FormatW(L"%+.2f", row.ChangePercent()), column,
                                 DT_CENTER);
    m_summary.AddStaticGroupText(kBoardCaption, L"成交量", kBoardVolume,
                                 platform::FormatW(L"%lld", static_cast<long long>(row.volume)), column, DT_CENTER);
    m_summary.Invalidate();

    SetSide(m_ask, L"卖一", row.ask, row.askVolume, row);
    SetSide(m_bid, L"买一", row.bid, row.bidVolume, row);

    m_code.SetWindowText(row.code.c_str());
    m_code.SetSel(static_cast<int>(row.code.size()), static_cast<int>(row.code.size()));
    // A buy order starts at the best ask, stepped by the contract's tick.
    m_price.SetDeci(row.deci);
    m_price.SetIncrease(static_cast<double>(row.tickUnits) / row.priceRate);
    m_price.SetValue(static_cast<double>(row.ask) / row.priceRate);
    m_price.SetWindowTextW(Price(row.ask, row));
}

LRESULT OrderPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return 1;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The panel's face and the frame of the bid and ask box.
void OrderPanel::Paint()
{
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const HBRUSH face = ::CreateSolidBrush(Face());
    ::FillRect(dc, &client, face);
    ::DeleteObject(face);
    const HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(dc, &m_bookFrame, white);
    ::DeleteObject(white);
    const RECT& f = m_bookFrame;
    DrawSolidLine(dc, f.left, f.top, f.right - 1, f.top, kFrame);
    DrawSolidLine(dc, f.left, f.bottom - 1, f.right - 1, f.bottom - 1, kFrame);
    DrawSolidLine(dc, f.left, f.top, f.left, f.bottom - 1, kFrame);
    DrawSolidLine(dc, f.right - 1, f.top, f.right - 1, f.bottom, kFrame);
    DrawSolidLine(dc, f.left + 6, (f.top + f.bottom) / 2, f.right - 6, (f.top + f.bottom) / 2, RGB(225, 228, 234));
    ::EndPaint(m_hWnd, &ps);
}

}  // namespace gallery
