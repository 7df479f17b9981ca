/*
 * Draws price alarms as horizontal lines and turns a delete or a drag into a request to the cloud
 * or instruction service. An alarm has an upper and a lower side; CAlarmDataLine owns both, hands
 * them its data, drawing and mouse events, and remembers which one is selected, because a delete
 * or a drop goes to that side alone. SetData must run before mouse events can reach a side. The
 * free functions, for the quote, the colour, the cursor and the label boxes, also serve the other
 * trade lines.
 */
#include "charts/tradelines/AlarmDataLine.h"

#include <cmath>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

namespace {

// A factor counts only if it is finite, not 0 and more than 1e-8 away from 1, so that dividing by
// it is possible.
bool AlarmLineFactorApplies(double factor) { return std::isfinite(factor) && std::fabs(factor - 1.0) > 1e-8 && factor != 0; }

// Falls back to 1.0 without a manager, a relate window or a usable factor, so callers can multiply
// and divide without a test of their own.
double AlarmLineFactor(TradeLineMgr* mgr)
{
    CTradeLineRelateWnd* relate = mgr ? mgr->RelateWnd() : nullptr;
    const double factor = relate ? relate->GetPriceFactor() : 1.0;
    return AlarmLineFactorApplies(factor) ? factor : 1.0;
}

// The quote as the quote service has it now.
bool TradeLineQuoteNow(TradeLineMgr* mgr, Veko::DynItemData& quote, double& priceRate)
{
    if (!mgr) return false;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const Veko::STKPTR key = mgr->GetStockKey();
    if (key.MarketID < 0) return false;
    const auto item = quotes->GetItemData(key);
    if (!item) return false;
    quotes->CopyQuote(key, &quote, sizeof quote);
    priceRate = item->PriceRate;
    return true;
}

}  // namespace

// Gives the contract's quote and the rate by which its raw prices are divided. On false, quote and
// priceRate are left as the caller set them.
bool TradeLineQuoteOfChart(TradeLineMgr* mgr, Veko::DynItemData& quote, double& priceRate)
{
    if (!mgr) return false;
    // Within one drawing of the lines the quote is the one the first line found.
    struct Found {
        std::uint64_t drawing { 0 };
        bool ok { false };
        Veko::DynItemData quote {};
        double priceRate { 0 };
    };
    // One copy for each thread, so no lock is needed. The drawing number alone is the key, so two
    // managers drawing on one thread must not use the same number.
    thread_local Found found;
    // Number 0 stands for no drawing in progress and never matches, so calls outside a drawing ask
    // the service again. A failed lookup is remembered too and is not repeated for each line.
    if (mgr->m_drawing != 0 && found.drawing == mgr->m_drawing) {
        if (found.ok) {
            quote = found.quote;
            priceRate = found.priceRate;
        }
        return found.ok;
    }
    found.drawing = mgr->m_drawing;
    found.ok = TradeLineQuoteNow(mgr, found.quote, found.priceRate);
    if (found.ok) {
        quote = found.quote;
        priceRate = found.priceRate;
    }
    return found.ok;
}

// Compares a price with the last trade: a raw Now of 51230 at a rate of 10 is 5123, so 5124 gets
// the rising colour and 5122 the falling one. An equal price, a missing quote or a rate of 0 gives
// the flat colour.
COLORREF TradeLineColourAgainstLast(TradeLineMgr* mgr, double price)
{
    const ChartColors& colours = GetUIPropertyMgr()->colors;
    Veko::DynItemData quote;
    double rate = 0;
    if (!TradeLineQuoteOfChart(mgr, quote, rate) || rate == 0) return colours.priceFlat;
    const double last = quote.Now / rate;
    if (price > last) return colours.priceUp;
    if (last > price) return colours.priceDown;
    return colours.priceFlat;
}

// ClipCursor acts on the whole desktop, so each path that ends a drag has to call
// TradeLineReleaseCursor.
void TradeLineConfineCursor(TradeLineMgr* mgr)
{
    CTradeLineRelateWnd* relate = mgr ? mgr->RelateWnd() : nullptr;
    if (!relate) return;
    RECT rect {};
    relate->GetMainRectOnScreen(&rect);
    ClipCursor(&rect);
}

void TradeLineReleaseCursor() { ClipCursor(nullptr); }

std::wstring TradeLineCompactJson(const Json::Value& value)
{
    // The writer may end its text with a line break, which is cut off so that the text can be
    // embedded or sent as one line.
    std::wstring text = value.toFastString();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

// Paints the label box and, if the axis strip has a width, a delete button and a tag inside it.
// Returns whether there was such a strip; only then are button and tag filled in, so callers must
// not store them on false. Font, pen and background mode are the caller's to select and restore.
bool DrawTradeLineBoxes(CTradeLine& line, HDC dc, CTradeLineRelateWnd* relate, const RECT& area, int y,
                        const std::wstring& label, const TradeLineBoxStyle& style, RECT& button, RECT& tag)
{
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    SIZE size {};
    GetTextExtentPoint32W(dc, label.c_str(), static_cast<int>(label.size()), &size);
    // The box sits on top of the line at the left edge. With area.left 0, y 100 and a text of 60
    // by 14, it spans 1 to 68 across and 80 to 100 down.
    RECT box { area.left + 1, y - size.cy - 6, area.left + size.cx + 8, y };
    // When the label side lies in the left half, the box moves to the right edge: with an area of
    // 0 to 400 and a value of 150, the same text gets 338 to 400.
    if (relate && relate->GetLabelSideX() < (area.right - area.left) / 2)
        box = RECT { area.right - size.cx - 2, y - size.cy - 6, area.right, y };
    // Too close to the top edge the box is turned over to hang below the line, here from 100 to
    // 120.
    if (box.top < area.top) box = RECT { box.left, y, box.right, y + size.cy + 6 };
    RECT strip {};
    if (relate) relate->GetAxisLabelRect(&strip);
    strip.top = box.top;
    strip.bottom = box.bottom;
    const bool hasStrip = strip.left != strip.right;
    RECT priceTag {};
    // Without a strip there is no button or tag. A price tag centred on the line is prepared
    // instead, and is painted only when the label is not.
    if (!hasStrip) {
        box.left = area.left + 1;
        box.right = area.left + size.cx + 3;
        SIZE priceSize {};
        GetTextExtentPoint32W(dc, style.priceTagText.c_str(), static_cast<int>(style.priceTagText.size()), &priceSize);
        priceTag = RECT { 10, y - priceSize.cy / 2 - 1, priceSize.cx + 11, y + priceSize.cy / 2 + 1 };
    } else {
        const int buttonWidth = ui->metrics.tradeLineLabelWidth;
        SIZE tagSize {};
        GetTextExtentPoint32W(dc, style.tagText, static_cast<int>(std::wcslen(style.tagText)), &tagSize);
        // A strip reaching past the area is filled from its left edge: starting at 400 with a
        // button width of 16, the button takes 401 to 417 and the tag starts at 418. Otherwise it
        // is filled from the right: ending at 400, the button takes 383 to 399 and the tag ends at
        // 382.
        if (strip.right > area.right) {
            button = RECT { strip.left + 1, box.top, strip.left + 1 + buttonWidth, box.bottom };
            tag = RECT { button.right + 1, box.top, button.right + 1 + tagSize.cx, box.bottom };
        } else {
            button = RECT { strip.right - 1 - buttonWidth, box.top, strip.right - 1, box.bottom };
            tag = RECT { button.left - 1 - tagSize.cx, box.top, button.left - 1, box.bottom };
        }
    }
    const COLORREF oldColour = GetTextColor(dc);
    if (style.showLabel) {
        FillRect(dc, &box, ui->brushes.background);
        if (style.frame) FrameRect(dc, &box, style.frame);
        SetTextColor(dc, style.labelColour);
        // DrawTextW takes a writable rectangle, so it is given a copy.
        RECT text = box;
        DrawTextW(dc, label.c_str(), -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    } else if (!hasStrip) {
        FillRect(dc, &priceTag, ui->brushes.background);
        SetTextColor(dc, style.priceTagColour);
        RECT text = priceTag;
        DrawTextW(dc, style.priceTagText.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (hasStrip) {
        FillRect(dc, &button, ui->brushes.background);
        if (style.frame) FrameRect(dc, &button, style.frame);
        line.DrawDeleteButton(dc, button, ui->colors.priceFlat);
        FillRect(dc, &tag, ui->brushes.background);
        SetTextColor(dc, style.tagColour);
        RECT text = tag;
        DrawTextW(dc, style.tagText, -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SetTextColor(dc, oldColour);
    return hasStrip;
}

// Side 0 reads the upper limit of the record and side 1 the lower. The id is a generated GUID that
// only tells the two sides apart in the owner's map; the alarm's own number is the owner's. The
// owner is still being built when it passes itself in, so the pointer is only stored here.
CAlarmSubLine::CAlarmSubLine(TradeLineMgr* mgr, int side, CAlarmDataLine* owner) : CTradeLine(mgr), m_owner(owner)
{
    m_kind = side;
    if (side == 0) m_limitKey = L"PriceUpLimit";
    if (side == 1) m_limitKey = L"PriceDownLimit";
    m_id = CreateGuidString();
}

CAlarmSubLine::~CAlarmSubLine() = default;

// Reads the limit once, so that drawing needs no JSON lookups. A disabled limit, or a value that
// is not a finite number, gives price 0.
void CAlarmSubLine::SetData(const Json::Value& data)
{
    // Has to come first, because Limit reads m_data and returns a reference into it.
    m_data = data;
    const Json::Value& limit = Limit();
    const Json::Value& enabled = limit[L"Enabled"];
    m_enabled = enabled.isBool() && enabled.asBool();
    const Json::Value& value = limit[L"Value"];
    const double price = m_enabled && (value.isDouble() || value.isIntegral()) ? value.asDouble() : 0;
    m_limitPrice = std::isfinite(price) ? price : 0;
}

// Finds this side's limit in the first entry of ConditionList. If a level is missing or has the
// wrong type, the result is a shared null value, never a dangling reference. A found limit stays
// valid until m_data is replaced.
const Json::Value& CAlarmSubLine::Limit()
{
    static const Json::Value none;
    const Json::Value& data = m_data;
    if (!data.isObject() || m_limitKey.empty()) return none;
    const Json::Value& list = data[L"ConditionList"];
    if (!list.isArray() || list.size() == 0 || !list[0].isObject()) return none;
    const Json::Value& limit = list[0][m_limitKey];
    return limit.isObject() ? limit : none;
}

bool CAlarmSubLine::IsEnabled() { return m_enabled; }

double CAlarmSubLine::GetLimitPrice() { return m_limitPrice; }

std::wstring CAlarmSubLine::GetLabelPrefix()
{
    if (!IsEnabled()) return {};
    return m_kind == 0 ? L"价格预警 >= " : L"价格预警 <= ";
}

COLORREF CAlarmSubLine::GetPriceColour(double price) { return TradeLineColourAgainstLast(m_mgr, price); }

// Works out label, row and hit area, then paints. A null dc stops before the painting, so a caller
// can refresh the geometry alone.
void CAlarmSubLine::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& area)
{
    // Cleared before the early return, so an empty label shows that the last call drew nothing.
    m_lastLabel.clear();
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!ui->settings.alarmLines || !IsEnabled() || !relate) return;
    // The cursor is confined once for a drag: 0 is not yet, 1 is confined, and 2, set by
    // OnDropAtPrice, keeps a repaint during the confirmation from confining it again.
    if (m_state == TradeLinePressed && m_cursorClipped == 0) {
        m_cursorClipped = 1;
        TradeLineConfineCursor(m_mgr);
    }
    const bool magnified = m_owner && m_owner->IsMagnifierOpen();
    const double factor = AlarmLineFactor(m_mgr);
    double price = GetLimitPrice();
    if (m_state == TradeLinePressed) {
        price = magnified ? relate->GetMagnifierPrice() : m_mgr->GetCursorPrice();
        // Cursor and magnifier give the chart's price, while the record keeps it without the
        // factor. With a factor of 2 a cursor at 210 means a record price of 105, and shown is 210
        // again.
        price /= factor;
    }
    m_decimals = decimals;
    int y = mouse.y;
    // The row follows the price, except in a plain drag, where it follows the mouse.
    if (magnified || m_state == TradeLineIdle || m_state == TradeLineMenuOpen)
        y = TradeLineRowInArea(PriceToY(relate->IsInvertedAxis(), price, low, high, decimals, area, m_mgr->m_topOffset), area);
    const double shown = price * factor;
    const std::wstring priceText = TradeLinePriceText(shown, decimals);
    // The hit band reaches 2 pixels above and below the row, so row 100 gives 98 to 102. It stays
    // at the old place during a drag.
    if (m_state != TradeLinePressed) m_labelRect = RECT { area.left - 1, y - 2, area.right + 1, y + 2 };
    std::wstring label;
    if (m_state != TradeLinePressed) {
        label = GetLabelPrefix() + priceText + L" ";
    } else {
        const double last = zrgraph::GetContractLastPrice(m_mgr->GetStockKey());
        // A dragged line takes its sign from the side of the last price it is on, not from the
        // limit it began as: with a last price of 100, dragging to 98 shows "<=".
        label = std::wstring(last >= shown ? L"价格预警 <= " : L"价格预警 >= ") + priceText + L" ";
    }
    m_lastLabel = label;
    if (!dc) return;

    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldPen = SelectObject(dc, ui->themePens.alarm.pen);
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);

    TradeLineBoxStyle style;
    style.frame = ui->brushes.alarmLine;
    style.labelColour = GetPriceColour(shown);
    style.tagColour = ui->themePens.alarm.color;
    style.tagText = L"预警";
    style.priceTagText = priceText;
    style.priceTagColour = GetPriceColour(m_state != TradeLinePressed ? GetLimitPrice() : m_mgr->GetCursorPrice());
    style.showLabel = relate->IsShowLineDetails() || m_state == TradeLinePressed || IsMouseOver();
    RECT button {}, tag {};
    if (DrawTradeLineBoxes(*this, dc, relate, area, y, label, style, button, tag)) {
        m_closeRect = button;
        m_lineRect = tag;
    }
    SelectObject(dc, oldPen);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void CAlarmSubLine::OnDelete()
{
    // Freed before the message box, which the user could not reach with the cursor still confined
    // to the chart.
    TradeLineReleaseCursor();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    const HWND owner = relate ? relate->GetHwnd() : HWND();
    if (MessageBoxW(owner, L"确定要删除该预警设置吗？", L"提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return;
    const auto cloud = Veko::Kernel::GetNamedService<Veko::Interface::CloudServiceI, L"CloudService">();
    if (!cloud) return;
    const Json::Value& idValue = m_data.isObject() ? m_data[L"ConditionID"] : Json::Value::null;
    const int id = idValue.isIntegral() ? idValue.asInt() : -1;
    const Json::Value config = cloud->GetCloudConfig();
    const Json::Value& base = config.isObject() ? config[L"ConditionOrderURL"] : Json::Value::null;
    const std::wstring url =
        cloud->MakeRequestURL(base.isString() ? base.asString() : std::wstring(), L"DeleteConditionOrder", Json::Value()) +
        L"//" + IntToWString(id);
    Json::Value body(Json::objectValue);
    body[L"command"] = L"delete";
    body[L"type"] = L"3";
    Veko::Interface::CloudRequest request;
    request.method = 4;
    request.headers = cloud->AddJsonHeaders(L"");
    request.hwnd = static_cast<int>(owner.value);
    request.msgId = 33;
    request.url = WideToUtf8(url);
    request.body = WideToUtf8(TradeLineCompactJson(body));
    cloud->AddRequest(request);
}

// Asks for confirmation and then sends the alarm's new price. The price passed in is the chart's,
// with the factor applied. True means that the instruction was handed over; a refusal, a missing
// quote or a missing service gives false.
bool CAlarmSubLine::OnDropAtPrice(double price)
{
    m_cursorClipped = 2;
    TradeLineReleaseCursor();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate || !std::isfinite(price)) return false;
    // Formatted twice: with 2 decimals the inner call turns "%%.%df" into "%.2f", and the outer
    // call fills in the price.
    const std::wstring question =
        FormatText(FormatText(L"将预警价改为%%.%df，将删除原预警。\r\n请确认？", m_decimals < 0 ? 0 : m_decimals).c_str(), price);
    if (MessageBoxW(relate->GetHwnd(), question.c_str(), L"提示", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return false;
    const Json::Value& stock = m_data.isObject() ? m_data[L"Stock"] : Json::Value::null;
    const int market = stock.isObject() && stock[L"MarketID"].isIntegral() ? stock[L"MarketID"].asInt() : 0;
    if (market < 0) return false;
    Veko::DynItemData quote;
    double rate = 0;
    if (!TradeLineQuoteOfChart(m_mgr, quote, rate)) return false;
    // The question shows the chart's price; the alarm keeps the record's.
    const double record = price / AlarmLineFactor(m_mgr);
    const double last = rate != 0 ? quote.Now / rate : 0;
    const bool same = std::fabs(record - last) < 1e-12;
    Json::Value params(Json::objectValue);
    params[L"Price"] = record;
    params[L"NoConform"] = true;
    // The number comes from the owner, because this side's own id is a GUID.
    params[L"ConditionID"] = WStringToInt(m_owner ? m_owner->GetId() : std::wstring());
    params[L"LimitDirection"] = rate != 0 && record >= last ? 1 : 2;
    // Handles a limit dragged onto or across the last price. With a last price of 100, an upper
    // limit moved to 105 is sent as direction 1; moved to 98, or to exactly 100, it is sent as 2
    // with the extra switch. A lower limit mirrors this with direction 1.
    if (m_kind == 0 && (record < last || same)) {
        params[L"LimitDirection"] = 2;
        params[L"DisableOppositeDirecton"] = true;
    } else if (m_kind == 1 && (last < record || same)) {
        params[L"LimitDirection"] = 1;
        params[L"DisableOppositeDirecton"] = true;
    }
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    instructions->Execute(L"DragAndModifyAlarmOrder", { { L"Data", TradeLineCompactJson(params) } }, {});
    return true;
}

CAlarmDataLine::CAlarmDataLine(TradeLineMgr* mgr)
    : CTradeLine(mgr), m_upperSide(mgr, 0, this), m_lowerSide(mgr, 1, this)
{
    m_kind = TradeLineAlarm;
}

CAlarmDataLine::~CAlarmDataLine() = default;

// Both sides follow the line's state. Going idle also drops the selection, so that the next press
// can pick either side.
void CAlarmDataLine::SetState(int state)
{
    m_state = state;
    if (state != TradeLinePressed) m_cursorClipped = 0;
    for (auto& entry : m_sides) entry.second->SetState(state);
    if (state == TradeLineIdle && !m_selectedSide.empty()) {
        if (CAlarmSubLine* side = SelectedFiled()) side->SetState(TradeLineIdle);
        m_selectedSide.clear();
    }
}

void CAlarmDataLine::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& mainRect)
{
    // The sides check the option themselves, so that they too know they drew nothing.
    m_upperSide.Draw(dc, mouse, high, low, decimals, mainRect);
    m_lowerSide.Draw(dc, mouse, high, low, decimals, mainRect);
}

void CAlarmDataLine::SetData(const Json::Value& data)
{
    m_data = data;
    m_upperSide.SetData(data);
    m_lowerSide.SetData(data);
    m_sides.clear();
    // The map holds plain pointers to members of this object, so they live as long as it does. The
    // ids do not change with new data, so a selection made earlier still finds its side.
    m_sides[m_upperSide.GetId()] = &m_upperSide;
    m_sides[m_lowerSide.GetId()] = &m_lowerSide;
}

CAlarmSubLine* CAlarmDataLine::SelectedFiled()
{
    if (m_selectedSide.empty()) return nullptr;
    const auto found = m_sides.find(m_selectedSide);
    return found == m_sides.end() ? nullptr : found->second;
}

// Offers an event to the sides until one answers with something other than 0. An answer of 2
// selects that side and makes this line the manager's current one; from then on the selected side
// alone gets the events until the selection is cleared.
int CAlarmDataLine::RouteToSides(int (CTradeLine::*event)(UINT, POINT), UINT flags, POINT point)
{
    if (!m_selectedSide.empty()) {
        CAlarmSubLine* side = SelectedFiled();
        return side ? (side->*event)(flags, point) : 0;
    }
    for (auto& entry : m_sides) {
        const int r = (entry.second->*event)(flags, point);
        if (r == 0) continue;
        if (r == 2) {
            m_selectedSide = entry.first;
            if (m_mgr) m_mgr->SetCurrentId(GetId());
        }
        return r;
    }
    return 0;
}

int CAlarmDataLine::OnLButtonDown(UINT flags, POINT point) { return RouteToSides(&CTradeLine::OnLButtonDown, flags, point); }

int CAlarmDataLine::HitForMenu(UINT flags, POINT point) { return RouteToSides(&CTradeLine::HitForMenu, flags, point); }

// Moving over a side does not select it. The kind reported is this line's own, because a side's
// m_kind holds only its side number, 0 or 1.
int CAlarmDataLine::OnMouseMove(UINT flags, POINT point, int& kind)
{
    if (!m_selectedSide.empty()) {
        CAlarmSubLine* side = SelectedFiled();
        if (!side) return 0;
        const int r = side->OnMouseMove(flags, point, kind);
        kind = m_kind;
        return r;
    }
    for (auto& entry : m_sides) {
        const int r = entry.second->OnMouseMove(flags, point, kind);
        if (r == 0) continue;
        kind = m_kind;
        return r;
    }
    return 0;
}

void CAlarmDataLine::OnDelete()
{
    if (CAlarmSubLine* side = SelectedFiled()) side->OnDelete();
}

bool CAlarmDataLine::OnDropAtPrice(double price)
{
    m_cursorClipped = 2;
    TradeLineReleaseCursor();
    CAlarmSubLine* side = SelectedFiled();
    if (!side) return false;
    const bool sent = side->OnDropAtPrice(price);
    // The selection is needed until the side has handled the drop, and is then cleared whether or
    // not anything was sent.
    ResetSelection();
    return sent;
}

bool CAlarmDataLine::IsMouseOver() { return m_upperSide.IsMouseOver() || m_lowerSide.IsMouseOver(); }

void CAlarmDataLine::ResetSelection()
{
    if (CAlarmSubLine* side = SelectedFiled()) side->SetState(TradeLineIdle);
    m_selectedSide.clear();
}
