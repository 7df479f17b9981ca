/*
 * Builds the order board as a child dialog, fills it from a row and an account, and turns control
 * notifications into the onCode and onOrder callbacks. Make comes first, because SetCodes and
 * ShowContract write to the controls it creates. ShowContract also remembers the code on show,
 * which WindowProc compares with the box's text to tell a new code from the current one. The panel
 * owns the bitmaps and the face brush its controls use, while the font belongs to the caller.
 */
#include "order_panel.h"

#include <cwctype>
#include <map>
#include <set>

#include "gallery_look.h"
#include "gallery_pictures.h"
#include "platform/gdiplus.h"
#include "statics/DrawHelpers.h"

namespace gallery {
namespace {

// Values count up from 2001, so IdBuy is 2008 and IdSell 2009. WindowProc tells the controls apart
// by them, so they must stay distinct.
enum : UINT { IdCode = 2001, IdPrice, IdPriceEdit, IdAmount, IdAmountEdit, IdAuto, IdToday, IdBuy, IdSell, IdRisk };

constexpr COLORREF kBuyFace = RGB(214, 46, 46);
constexpr COLORREF kSellFace = RGB(28, 150, 72);
constexpr int kMargin = 12;
constexpr int kLabelWidth = 44;
constexpr int kFieldHeight = 24;
constexpr int kHeaderHeight = 24;
constexpr int kButtonHeight = 70;
constexpr int kMarkSize = 14;
constexpr int kListHeight = 180;  // the contract box's open list

// The letters a code starts with: its variety ("rb2705" -> "rb").
std::wstring VarietyOf(const std::wstring& code)
{
    // A code that does not start with a letter gives an empty string, which SetCodes skips.
    size_t n = 0;
    while (n < code.size() && std::iswalpha(code[n])) ++n;
    return code.substr(0, n);
}

}  // namespace

// Puts the strip straight into the base class's fields without taking ownership, so the bitmap
// must outlive the button. The frame count has to match the four faces TradeFaces draws.
void TradeButton::UseFaces(Gdiplus::Image* strip)
{
    m_pStripImage = strip;
    m_nStripFrames = 4;
    m_pCurImage = strip;
    SetType(1);
}

// Defined here because the header only declares Gdiplus::Bitmap, and the unique_ptr members need
// the full type to delete it. Those members are declared before the controls, so they are
// destroyed after them.
OrderPanel::OrderPanel() = default;
OrderPanel::~OrderPanel() = default;

bool OrderPanel::Make(CWnd* parent, const RECT& rect, CFont& font)
{
    if (!MakePanel(*this, parent, rect, font)) return false;
    const int width = rect.right - rect.left;
    // Set before the first MakeLabel, which reads it, and used again at every paint. Only the
    // pointer is kept, so the font must live as long as the panel.
    m_font = &font;
    // WindowProc returns this brush for WM_CTLCOLORBTN, so it is a member and not a local.
    m_face.CreateSolidBrush(Face());

    const int fieldLeft = kMargin + kLabelWidth;
    const int fieldRight = width - kMargin;
    // `y` is the top of the current line of controls and moves down by a control's height plus a
    // gap. The first line starts at 24 + 8 = 32, clear of the heading.
    int y = kHeaderHeight + 8;
    // The contract box: an editable owner-drawn combo box in the board's light colours.
    MakeLabel(m_codeLabel, L"合约", CRect(kMargin, y + 5, fieldLeft, y + kFieldHeight));
    // A drop-down combo box takes its height with the list open, so the rectangle is 24 + 180 =
    // 204 pixels high although the closed box shows only the field.
    if (!m_code.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                           CBS_AUTOHSCROLL,
                       CRect(fieldLeft, y, fieldRight, y + kFieldHeight + kListHeight), this, IdCode))
        return false;
    m_code.SetBackClr(RGB(255, 255, 255), RGB(255, 255, 255), RGB(214, 230, 250), RGB(255, 255, 255));
    m_code.SetTextClr(kText, kText, RGB(0, 40, 120), kText);
    m_code.SetFrameColor(RGB(130, 135, 150));
    m_dropArrow = DropArrow(kFieldHeight);
    m_code.SetBtnImage(m_dropArrow.get(), 1);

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

    // Whether a buy or sell opens or closes follows the position unless the user says.
    y += kFieldHeight + 10;
    m_checkMarks = CheckMarks(kMarkSize);
    const LOGFONTW boxFont = SongFont(-12, FW_NORMAL);
    const struct {
        CVkCheckBox2* box;
        const wchar_t* text;
        UINT id;
        int left;
        bool checked;
    } boxes[] = { { &m_autoOpenClose, L"自动开平", IdAuto, fieldLeft, true },
                  { &m_todayFirst, L"平今优先", IdToday, fieldLeft + 104, false } };
    // Boxes are 96 pixels wide and the second starts 104 to the right of the first, which leaves a
    // gap of 8. If one cannot be created, Make returns false with the earlier controls already in
    // place.
    for (const auto& b : boxes) {
        if (!b.box->CreateEx(WS_EX_TRANSPARENT, nullptr, b.text, WS_CHILD | WS_VISIBLE,
                             CRect(b.left, y, b.left + 96, y + kMarkSize), this, b.id))
            return false;
        b.box->SetCheckImage(m_checkMarks.get());
        b.box->SetTextFont(boxFont);
        b.box->SetTextColor(kText);
        b.box->SetCheck(b.checked);
    }

    y += kMarkSize + 12;
    // A width of 300 gives two buttons of (300 - 24 - 10) / 2 = 133. The sell button is measured
    // from the right edge, so an odd pixel widens the gap and both buttons stay equal.
    const int half = (width - 2 * kMargin - 10) / 2;
    MakeTradeButton(m_buy, L"买入", true, CRect(kMargin, y, kMargin + half, y + kButtonHeight));
    MakeTradeButton(m_sell, L"卖出", false, CRect(width - kMargin - half, y, width - kMargin, y + kButtonHeight));

    y += kButtonHeight + 10;
    // Without SS_NOTIFY a static control lets mouse clicks pass through to its parent, and the
    // link could not be clicked.
    m_risk.Create(L"期货交易风险说明书", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(kMargin, y, fieldRight, y + 18), this,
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

void OrderPanel::MakeTradeButton(TradeButton& button, const wchar_t* caption, bool buy, const RECT& rect)
{
    button.Create(caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, this, buy ? IdBuy : IdSell);
    // A reference to the member, so the strip outlives this method while the button points at it.
    // The faces are drawn at the button's exact pixel size; another size needs a new strip and
    // another UseFaces.
    auto& faces = buy ? m_buyFaces : m_sellFaces;
    faces = TradeFaces(buy ? kBuyFace : kSellFace, rect.right - rect.left, rect.bottom - rect.top);
    button.UseFaces(faces.get());
    button.SetPriceFont(SongFont(-16, FW_BOLD));
    button.SetTextFont(SongFont(-20, FW_BOLD));
    button.SetAmountFont(SongFont(-12, FW_NORMAL));
    button.SetTextColor(RGB(255, 255, 255));
    button.SetLineColor(RGB(255, 255, 255));
    button.SetAmountColor(RGB(255, 232, 90));
    // The price in the top third, the caption below it and the lots line at the bottom.
    button.SetSplitRate(0.32, 0.42);
    button.SetTipMsg(buy ? L"以对手价买入" : L"以对手价卖出");
}

// Sorts the codes into three levels linked by their keys: "rb2705" goes under group "R", then
// variety "rb". The set drops repeated varieties and orders them, while contracts keep the order
// of the rows.
void OrderPanel::SetCodes(const std::vector<Row>& rows)
{
    CVkStockComboBase::Names groups;
    CVkStockComboBase::Lists varieties, contracts;
    std::map<std::wstring, std::set<std::wstring>> byGroup;
    for (const Row& row : rows) {
        const std::wstring variety = VarietyOf(row.code);
        if (variety.empty()) continue;
        // Upper case puts varieties of either case in one group: "sc" and "SR" both land in "S".
        const std::wstring group(1, static_cast<wchar_t>(std::towupper(variety[0])));
        groups[group] = L"1";
        byGroup[group].insert(variety);
        contracts[variety].push_back(row.code);
    }
    for (const auto& [group, names] : byGroup) varieties[group].assign(names.begin(), names.end());
    m_code.SetLevel1(std::move(groups));
    m_code.SetLevel2(std::move(varieties));
    m_code.SetLevel3(std::move(contracts));
}

void OrderPanel::ShowContract(const Row& row, const Account& account)
{
    // Recorded before the box's text is set, so that if writing the text raises a notification,
    // WindowProc finds the two equal and does not call onCode again.
    m_shownCode = row.code;
    m_code.SetWindowText(row.code.c_str());
    // A buy order starts at the best ask, stepped by the contract's tick.
    m_price.SetDeci(row.deci);
    // The field works in currency, not price units: 20 tick units at a priceRate of 100 make a
    // step of 0.2.
    m_price.SetIncrease(static_cast<double>(row.tickUnits) / row.priceRate);
    m_price.SetValue(static_cast<double>(row.ask) / row.priceRate);
    m_price.SetWindowTextW(Price(row.ask, row));
    // The price edit draws its text over a hollow brush: the field's frame repaints under the
    // new text, or the old one would stay beneath it.
    m_price.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    m_price.SetBuyPrice(static_cast<double>(row.ask) / row.priceRate);
    m_price.SetSellPrice(static_cast<double>(row.bid) / row.priceRate);

    // Each button trades against the other side's best price, up to what the funds open.
    m_buy.SetMoneyText(Price(row.ask, row));
    // The limit is worked out at the ask here and at the bid for selling, so the two can differ.
    // Both hold for the account as passed in and stay until the next ShowContract.
    m_buy.SetMaxAmount(account.OpenableLots(row, row.ask), L"可开 ");
    m_sell.SetMoneyText(Price(row.bid, row));
    m_sell.SetMaxAmount(account.OpenableLots(row, row.bid), L"可开 ");
}

LRESULT OrderPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // Paint begins and ends the paint cycle itself, so the message must not go on to CDialog.
    case WM_PAINT: Paint(); return 0;
    // Reports the background as erased. PaintFace fills the whole client area anyway, and erasing
    // first would only add flicker.
    case WM_ERASEBKGND: return 1;
    // The check boxes and trade buttons fill what they do not draw with the board's face.
    case WM_CTLCOLORBTN: return static_cast<LRESULT>(m_face.m_hObject.value);
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        // Editing notifies as the user types, so onCode also receives half-typed codes and its
        // owner must expect text that matches no contract. m_shownCode changes only in
        // ShowContract, so text not answered by that call is reported again at the next
        // notification.
        if (id == IdCode && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && onCode) {
            CString text;
            m_code.GetWindowText(text);
            if (std::wstring(text.GetString()) != m_shownCode) onCode(text.GetString());
        }
        // Calling an empty std::function throws, so both callbacks are tested first and an owner
        // may leave either unset.
        if ((id == IdBuy || id == IdSell) && code == BN_CLICKED && onOrder)
            onOrder(id == IdBuy, m_price.GetValue(), static_cast<int>(m_amount.GetValue()), true);
        // Leaves the switch without returning, so CDialog still handles the command after the
        // callback.
        break;
    }
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

// The board's face and its heading.
void OrderPanel::Paint()
{
    PaintFace(m_hWnd, [this](HDC dc, const RECT& client) {
        const HBRUSH band = ::CreateSolidBrush(RGB(226, 229, 236));
        RECT heading { 0, 0, client.right, kHeaderHeight };
        ::FillRect(dc, &heading, band);
        ::DeleteObject(band);
        // The band's rectangle excludes its bottom row, so this line at y = 24 lies directly
        // beneath it.
        DrawSolidLine(dc, 0, kHeaderHeight, client.right, kHeaderHeight, kFrame);
        // The previous font goes back before PaintFace ends the paint, so the device context is
        // not released with the panel's font still selected.
        const HGDIOBJ old = ::SelectObject(dc, m_font->GetSafeHandle());
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, kText);
        // Both heading texts share this rectangle, one aligned left and the other right, so a very
        // narrow panel would make them overlap.
        RECT text { kMargin, 0, client.right - kMargin, kHeaderHeight };
        ::DrawTextW(dc, L"普通下单", -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
        ::SetTextColor(dc, kCaption);
        ::DrawTextW(dc, L"模拟账户 demo", -1, &text, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
        ::SelectObject(dc, old);
    });
}

}  // namespace gallery
