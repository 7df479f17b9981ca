/*
 * Draws a pending order as a horizontal line on the chart and turns mouse actions on it into a
 * cancel request or a change of price; the text and box helpers here also serve the position
 * lines. SetData reads the record into members, and Draw builds the label from them and leaves
 * behind the rectangles that the mouse is tested against. A drop goes through OnDropAtPrice, which
 * asks for the old order's withdrawal and its replacement together, registers the move in
 * OrderMoves and marks the line as moving. Until then the line follows the record's price;
 * afterwards it shows the target price and declines presses, menus and deletion.
 */
#include "charts/tradelines/OderLine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <utility>
#include <unordered_map>

#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/component/ZRGraphApp.h"
#include "charts/tradelines/OrderMoves.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace {

// A factor within 1e-8 of 1 is skipped, so an unadjusted price keeps its exact value. Zero is
// ruled out because OnDropAtPrice divides by the factor.
bool OderLineFactorApplies(double factor) { return std::isfinite(factor) && std::fabs(factor - 1.0) > 1e-8 && factor != 0; }

// The day's limits of the line's contract in record units; none while the quote has none.
std::optional<std::pair<double, double>> OderLineDayLimits(TradeLineMgr* mgr)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto stock = mgr ? mgr->GetStockInfo() : nullptr;
    // PriceRate is the divisor that turns quote prices into record prices: with a rate of 100, a
    // limit of 9500 becomes 95.0.
    if (!quotes || !stock || stock->PriceRate <= 0) return std::nullopt;
    Veko::DynItemData quote {};
    if (quotes->CopyQuote(mgr->GetStockKey(), &quote, sizeof quote) <= 0) return std::nullopt;
    // std::clamp in OnDropAtPrice needs a lower bound that is not above the upper one, so limits
    // in the wrong order count as none. Equal limits pass and pin the price.
    if (quote.FallLimit <= 0 || quote.RiseLimit < quote.FallLimit) return std::nullopt;
    return std::make_pair(double(quote.FallLimit) / stock->PriceRate, double(quote.RiseLimit) / stock->PriceRate);
}

}  // namespace

std::wstring TradeLineStringField(const Json::Value& record, const wchar_t* key)
{
    // A record that is no object, a missing key and a value that is not a string all give the
    // empty text, so callers have one case to test.
    if (!record.isObject()) return {};
    const Json::Value& value = record[key];
    return value.isString() ? value.asString() : std::wstring();
}

// Every repaint labels the same prices: their texts are kept by the thread, a few thousand at
// most, by the price's bits (so -0 and 0 keep texts of their own) and the decimals.
std::wstring TradeLinePriceText(double price, int decimals)
{
    struct Key {
        std::uint64_t bits;
        int decimals;
        bool operator==(const Key& other) const { return bits == other.bits && decimals == other.decimals; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const
        {
            return std::hash<std::uint64_t>()(key.bits) ^ (static_cast<std::size_t>(key.decimals) * 0x9E3779B97F4A7C15ull);
        }
    };
    constexpr std::size_t kKeptTexts = 4096;
    thread_local std::unordered_map<Key, std::wstring, KeyHash> kept;
    // All negative decimals mean %g, so they are folded to -1 and share one entry.
    Key key { 0, decimals < 0 ? -1 : decimals };
    static_assert(sizeof key.bits == sizeof price);
    // Comparing bits also lets a NaN find its own entry, which comparing doubles never would.
    std::memcpy(&key.bits, &price, sizeof price);
    if (const auto found = kept.find(key); found != kept.end()) return found->second;
    // The inner call builds the format itself: decimals of 2 give "%.2f", and a price of 12.5 then
    // reads "12.50".
    std::wstring text = decimals < 0 ? FormatText(L"%g", price) : FormatText(FormatText(L"%%.%df", decimals).c_str(), price);
    // A full table is dropped whole, which needs no record of use; the texts still in demand come
    // back at the next repaint.
    if (kept.size() >= kKeptTexts) kept.clear();
    kept.emplace(key, text);
    return text;
}

// The box stands above the line at y, at the left end unless labelSideX lies in the left half of
// the width, and flips below when it would leave the top. With a text of 80 by 14 in an area
// starting at 0,0, y = 100 gives left 1, top 80, right 88, bottom 100; y = 12 would put the top at
// -8, so the box runs from 12 to 32 instead.
RECT TradeLineLabelBox(const SIZE& extent, int y, const RECT& area, int labelSideX, int rightGap, int rightEnd)
{
    RECT box { area.left + 1, y - extent.cy - 6, area.left + extent.cx + 8, y };
    if (labelSideX < (area.right - area.left) / 2)
        box = RECT { area.right - extent.cx - rightGap, y - extent.cy - 6, area.right - rightEnd, y };
    if (box.top < area.top) {
        box.top = y;
        box.bottom = y + extent.cy + 6;
    }
    return box;
}

// The button always takes the end of the strip nearer the chart, with the tag beyond it, whichever
// side the strip is on. With no strip only noStrip is set, so callers must test it before using
// the boxes.
TradeLineAxisBoxes TradeLineButtonAndTag(CTradeLineRelateWnd* relate, const RECT& area, int top, int bottom, int tagWidth)
{
    RECT strip {};
    relate->GetAxisLabelRect(&strip);
    TradeLineAxisBoxes boxes;
    boxes.noStrip = strip.left == strip.right;
    if (boxes.noStrip) return boxes;
    if (strip.right > area.right) {
        boxes.button = RECT { strip.left + 1, top, strip.left + 1 + TradeLineButtonWidth, bottom };
        boxes.tag = RECT { boxes.button.right + 1, top, boxes.button.right + 1 + tagWidth, bottom };
    } else {
        boxes.button = RECT { strip.right - 1 - TradeLineButtonWidth, top, strip.right - 1, bottom };
        boxes.tag = RECT { boxes.button.left - 1 - tagWidth, top, boxes.button.left - 1, bottom };
    }
    return boxes;
}

// Centred on the line's row: a text 14 high at y = 100 gets a box from 92 to 108.
RECT TradeLinePriceTagBox(const SIZE& extent, int y)
{
    return RECT { 10, y - extent.cy / 2 - 1, extent.cx + 11, y + extent.cy / 2 + 1 };
}

int TradeLineRowInArea(int y, const RECT& area)
{
    // Below three pixels of height the two bounds could cross, which std::clamp does not allow.
    // Otherwise the row stays a pixel inside: in an area from 0 to 400, -50 becomes 1 and 900
    // becomes 399.
    if (area.bottom - area.top < 3) return y;
    return std::clamp(y, static_cast<int>(area.top) + 1, static_cast<int>(area.bottom) - 1);
}

// A small filled triangle built from four rows, drawn with whatever pen the caller has selected.
// Its tip points up or down, and it is left out when there is no room to the right of the box.
void TradeLineDrawPastRangeMark(HDC dc, const RECT& box, bool up, const RECT& area)
{
    const int x = box.right + 6;
    if (x + 4 >= area.right) return;
    const int middle = (box.top + box.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        const int row = up ? middle - 2 + i : middle + 2 - i;
        MoveToEx(dc, x - i, row, nullptr);
        // LineTo leaves out its end point, so the rows are 1, 3, 5 and 7 pixels wide.
        LineTo(dc, x + i + 1, row);
    }
}

// Moves the boxes off the avoided rectangle by one common offset, so that button and tag stay
// level. The side nearer the line is tried first, the other if that leaves the area. With avoid
// from 90 to 110, boxes from 80 to 100 and the line at 100, the new top is 111; in an area ending
// at 120 that does not fit, and the top becomes 69.
void TradeLineKeepClearOf(const RECT& avoid, const RECT& area, int lineY, RECT& first, RECT* second)
{
    RECT both = first;
    if (second) UnionRect(&both, &first, second);
    RECT meet {};
    if (IsRectEmpty(&avoid) || !IntersectRect(&meet, &both, &avoid)) return;
    const int height = both.bottom - both.top;
    const bool above = lineY < (avoid.top + avoid.bottom) / 2;
    int top = above ? avoid.top - 1 - height : avoid.bottom + 1;
    if (top < area.top || top + height > area.bottom) top = above ? avoid.bottom + 1 : avoid.top - 1 - height;
    const int by = top - both.top;
    OffsetRect(&first, 0, by);
    if (second) OffsetRect(second, 0, by);
}

// The clipped value goes from 0 to 1 once for a press, so repaints during the drag do not clip
// again. OnDropAtPrice sets it to 2, which also keeps a repaint in the pressed state from trapping
// the cursor after the drop.
void TradeLineClipWhilePressed(CTradeLineRelateWnd* relate, int state, int& clipped)
{
    if (state != TradeLinePressed || clipped != 0) return;
    clipped = 1;
    RECT clip {};
    relate->GetMainRectOnScreen(&clip);
    ClipCursor(&clip);
}

COderLine::COderLine(TradeLineMgr* mgr) : CTradeLine(mgr) { m_kind = TradeLineOrder; }

// The texts are kept beside the numbers because Draw tells a missing price or volume by its empty
// text, not by a zero. The whole record is kept too: the cancel request sends it, and the
// replacement order is a copy of it.
void COderLine::SetData(const Json::Value& data)
{
    m_data = data;
    m_id = TradeLineStringField(data, L"65");
    m_priceField = TradeLineStringField(data, L"129");
    m_direction = TradeLineStringField(data, L"112");
    m_volumeText = TradeLineStringField(data, L"130");
    m_opens = TradeLineStringField(data, L"117") == L"0";
    const double price = m_priceField.empty() ? 0 : WStringToDouble(m_priceField);
    // A price that is not finite becomes 0, so nothing that computes with m_price meets a NaN or
    // an infinity.
    m_price = std::isfinite(price) ? price : 0;
    m_volume = m_volumeText.empty() ? 0 : WStringToInt(m_volumeText);
}

// During a move the list may still carry the old order at its old price; answering with the target
// keeps the line where it was dropped.
double COderLine::GetOrderPrice() { return m_moving ? m_movingTo : m_price; }

// The price is in record units, before the chart's factor, because Draw applies the factor to what
// GetOrderPrice returns.
void COderLine::SetMoving(double price)
{
    m_moving = true;
    m_movingTo = price;
}

// A move on its way is neither carried again nor cancelled: the old order's cancel is out, and
// a second one would withdraw or place twice.
int COderLine::OnLButtonDown(UINT flags, POINT point)
{
    // A press that is already under way still reaches the base class, even if the line has started
    // moving meanwhile.
    if (m_moving && m_state != TradeLinePressed) return 0;
    return CTradeLine::OnLButtonDown(flags, point);
}

int COderLine::HitForMenu(UINT flags, POINT point) { return m_moving ? 0 : CTradeLine::HitForMenu(flags, point); }

int COderLine::GetOrderVolume() { return m_volume; }

void COderLine::DrawDeleteButton(HDC dc, const RECT& rect, COLORREF colour)
{
    const COLORREF previous = SetTextColor(dc, colour);
    RECT box = rect;
    DrawTextW(dc, L"撤单", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SetTextColor(dc, previous);
}

void COderLine::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& area)
{
    // Cleared before the checks below, so a line that is not drawn keeps no text from an earlier
    // paint.
    m_labelText.clear();
    m_priceText.clear();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (m_data.isNull() || !relate || !relate->IsShowOrderLines()) return;
    TradeLineClipWhilePressed(relate, m_state, m_cursorClipped);
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = GetTextColor(dc);
    // Every way out after this point must call restore, or the chart's next painter inherits this
    // font, mode and colour. The pen is put back separately, since a pen made here has to leave
    // the device context before it is deleted.
    const auto restore = [&] {
        SelectObject(dc, oldFont);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldColour);
    };

    const std::wstring& direction = m_direction;
    const std::wstring& volume = m_volumeText;
    // Only account types 6 and 8 get the open or close word; a record without field 117 reads as a
    // close.
    const wchar_t* openClose = m_accountType == 8 || m_accountType == 6 ? (m_opens ? L"开 " : L"平 ") : L"";
    m_decimals = decimals;
    if (m_priceField.empty() || direction.empty() || volume.empty()) {
        restore();
        return;
    }

    int y = mouse.y;
    double price = GetOrderPrice();
    int covered = 0;
    // A price past the shown range: its line at the area's edge, with an arrow.
    int pastRange = 0;
    if (m_state == TradeLineIdle) {
        y = PriceToY(relate->IsInvertedAxis(), price, low, high, decimals, area, m_mgr->m_topOffset);
        // Orders that share a row overlap, so only the last of them carries the row's total
        // volume. The lookup needs the row as PriceToY gives it and must come before the clamp,
        // which would put all orders past one edge on the same row.
        const auto row = m_mgr->m_orderRows.find(y);
        if (row != m_mgr->m_orderRows.end() && row->second.size() > 1 && row->second.back() == m_id) {
            const auto lots = m_mgr->m_orderRowVolumes.find(y);
            covered = lots != m_mgr->m_orderRowVolumes.end() ? lots->second : 0;
        }
        y = TradeLineRowInArea(y, area);
        // Compared before the price factor is applied, because high and low are on the same scale
        // as the unadjusted price. Without a real range there is no arrow.
        if (high > low) pastRange = price > high ? 1 : price < low ? -1 : 0;
    } else if (m_state == TradeLinePressed) {
        // With the magnifier open the line stays on the last row it was dragged to, and only the
        // price follows the magnifier.
        if (m_magnifierOpen) {
            y = m_dragRow;
            price = relate->GetMagnifierPrice();
        } else {
            m_dragRow = y = mouse.y;
            price = m_mgr->GetCursorPrice();
        }
    }
    const double factor = relate->GetPriceFactor();
    if (OderLineFactorApplies(factor)) price *= factor;
    m_priceText = TradeLinePriceText(price, decimals);
    // The band the mouse is tested against reaches two pixels to each side of y. It is left alone
    // during a drag and so stays where the press began.
    if (m_state != TradeLinePressed) m_labelRect = RECT { area.left - 1, y - 2, area.right + 1, y + 2 };

    const bool buy = direction == L"0";
    const bool sell = direction == L"1";
    const ThemePen& pen = buy ? ui->themePens.buyOrder : ui->themePens.sellOrder;
    const HBRUSH frame = buy ? ui->brushes.buyOrderLine : ui->brushes.sellOrderLine;
    const COLORREF textColour = buy ? ui->colors.priceUp : ui->colors.priceDown;
    if ((buy || sell) && m_moving) m_labelText.append(L"改单中 ");
    // A buy of 3 lots that opens at 101.50 reads "101.50 买 开 3手" for the account types with that
    // word, and with a covered total of 8 it ends in "(覆盖8手)".
    if (buy || sell)
        m_labelText.append(m_priceText).append(buy ? L" 买 " : L" 卖 ").append(openClose).append(volume).append(L"手");
    // A line of an unknown direction has no label to extend.
    if (covered > 0 && !m_labelText.empty()) m_labelText = FormatText(L"%s(覆盖%d手)", m_labelText.c_str(), covered);

    SIZE extent {};
    GetTextExtentPoint32W(dc, m_labelText.c_str(), static_cast<int>(m_labelText.size()), &extent);
    RECT box = TradeLineLabelBox(extent, y, area, relate->GetLabelSideX(), 2, 0);
    SIZE priceExtent {}, tagExtent {};
    GetTextExtentPoint32W(dc, m_priceText.c_str(), static_cast<int>(m_priceText.size()), &priceExtent);
    GetTextExtentPoint32W(dc, L"委托", 2, &tagExtent);
    // Button and tag take their top and bottom from the label box, so they follow it when it flips
    // below the line.
    const TradeLineAxisBoxes axis = TradeLineButtonAndTag(relate, area, box.top, box.bottom, tagExtent.cx);
    const bool noStrip = axis.noStrip;
    RECT priceTag = noStrip ? TradeLinePriceTagBox(priceExtent, y) : RECT {};
    RECT button = axis.button;
    RECT tag = axis.tag;
    if (!noStrip) TradeLineKeepClearOf(m_mgr->m_nowPriceTag, area, y, button, &tag);

    // The dotted pen is made for this paint only. Each branch below selects oldPen again before
    // the DeleteObject at the end, since a pen still selected must not be deleted.
    const HPEN pendingPen = m_moving ? CreatePen(PS_DOT, 1, pen.color) : HPEN();
    const HGDIOBJ oldPen = SelectObject(dc, m_moving ? pendingPen : pen.pen);
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);
    if (relate->IsShowLineDetails() || IsMouseOver() || m_state == TradeLinePressed || m_moving) {
        FillRect(dc, &box, ui->brushes.background);
        FrameRect(dc, &box, frame);
        SetTextColor(dc, textColour);
        DrawTextW(dc, m_labelText.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (pastRange) TradeLineDrawPastRangeMark(dc, box, pastRange > 0, area);
    } else if (noStrip) {
        FillRect(dc, &priceTag, ui->brushes.background);
        SetTextColor(dc, textColour);
        DrawTextW(dc, m_priceText.c_str(), -1, &priceTag, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    if (!noStrip && m_moving) {
        // No button while the move is on its way: the tag says what is happening.
        SelectObject(dc, oldPen);
        const RECT pendingTag { std::min(tag.left, button.left), tag.top, std::max(tag.right, button.right), tag.bottom };
        FillRect(dc, &pendingTag, ui->brushes.background);
        SetTextColor(dc, pen.color);
        RECT text = pendingTag;
        DrawTextW(dc, L"改单中", -1, &text, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        // An empty close rectangle contains no point, so a moving line offers nothing to press for
        // a cancel.
        m_closeRect = RECT {};
        m_lineRect = pendingTag;
    } else if (!noStrip) {
        FillRect(dc, &button, ui->brushes.background);
        FrameRect(dc, &button, frame);
        SelectObject(dc, oldPen);
        DrawDeleteButton(dc, button, ui->colors.priceFlat);
        FillRect(dc, &tag, ui->brushes.background);
        SetTextColor(dc, pen.color);
        DrawTextW(dc, L"委托", -1, &tag, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        m_closeRect = button;
        m_lineRect = tag;
    } else {
        SelectObject(dc, oldPen);
        // Without a strip there is no button to hit; the price tag is what the mouse finds.
        m_closeRect = RECT {};
        m_lineRect = priceTag;
    }
    if (pendingPen) DeleteObject(pendingPen);
    restore();
}

void COderLine::OnDelete()
{
    // Released before anything else, so that the user can reach the question's buttons even if a
    // drag had confined the cursor.
    ClipCursor(nullptr);
    if (m_moving) return;
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    const HWND owner = relate ? relate->GetHwnd() : HWND();
    if (MessageBoxW(owner, L"确定要撤销该委托单？", L"提醒", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">();
    if (!engine) return;
    const Json::Value account = engine->GetActiveAccount();
    Json::Value reply;
    // The answer may be handled on a worker before the request returns its number.
    struct Sending {
        Sending() { zrgraph::BeginCancelRequest(); }
        ~Sending() { zrgraph::EndCancelRequest(); }
    } sending;
    engine->Request(reply, account, 6022, Json::Value(m_data), Json::Value());
    if (!reply.isObject()) return;
    const std::wstring request = TradeLineStringField(reply, L"5");
    if (request.empty()) return;
    // An answer that came before the number was known is handed back here; otherwise the number is
    // stored for the answer to find.
    const std::optional<std::wstring> answered = zrgraph::AddPendingCancel(request);
    if (answered && !answered->empty()) {
        const std::wstring text = *answered;
        // The task takes its own copy of the text, because it may run after this method has
        // returned.
        GetWndMsgAgent()->PostTask([text] { zrgraph::ShowCancelAnswerBox(text); });
    }
}

// Turns the drop into a request to withdraw the old order and place a copy at the new price. It
// returns false on every path, whether or not a move was sent.
bool COderLine::OnDropAtPrice(double price)
{
    m_cursorClipped = 2;
    ClipCursor(nullptr);
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate) return false;
    const double factor = relate->GetPriceFactor();
    if (OderLineFactorApplies(factor)) price /= factor;
    // No order moves to a price that is not finite and positive.
    if (!std::isfinite(price) || price <= 0) return false;
    // A drop past the day's limits (the pointer left the pane, or a click outside the chart
    // ended the drag) proposes the limit: the broker refuses a price beyond it, and the move
    // would cancel the order and place nothing.
    if (const auto limits = OderLineDayLimits(m_mgr)) price = std::clamp(price, limits->first, limits->second);
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return false;
    Json::Value moved = m_data;
    // The text is rounded to the decimals of the last Draw, and movedTo is read back from it
    // below. A drop at 101.2549 with two decimals is sent as "101.25", and the line and OrderMoves
    // then hold 101.25 as well.
    moved[L"129"] = TradeLinePriceText(price, m_decimals);
    Json::Value params(Json::objectValue);
    params[L"STKPTR"] = m_mgr->GetStockKey().ToJson();
    params[L"HWND"] = static_cast<Json::Int64>(relate->GetHwnd().value);
    params[L"OrdersToWithdraw"] = Json::Value(Json::arrayValue);
    params[L"OrdersToWithdraw"].append(m_data);
    params[L"NewOrders"] = Json::Value(Json::arrayValue);
    params[L"NewOrders"].append(moved);
    // Collected before the question opens, so a replacement that gets listed while the request is
    // still running counts as new.
    std::set<std::wstring> listed;
    if (m_mgr->m_orders.isArray())
        for (const Json::Value& order : m_mgr->m_orders) listed.insert(TradeLineStringField(order, L"65"));
    // Copies, because this object may be gone once ExecuteJson returns; the code after it uses
    // only locals.
    const Json::Value order = m_data;
    const std::wstring id = m_id;
    TradeLineMgr* const mgr = m_mgr;
    Json::Value extra;
    // The question's loop may rebuild the chart's lines, this one among them: nothing of it is
    // touched afterwards.
    instructions->ExecuteJson(L"DragAndModifyOrder", params, extra);
    // Only a move the add-in sent (the user confirmed it, the cancel is out) is on its way; a
    // declined question leaves the line at the order's price.
    if (!extra.isObject() || !extra[L"Sent"].isBool() || !extra[L"Sent"].asBool()) return false;
    const double movedTo = WStringToDouble(moved[L"129"].asString());
    OrderMoves::Instance().Begin(order, moved, movedTo, std::move(listed));
    // Looked up again by id, since a rebuild may have put another object in this line's place or
    // left none.
    if (auto* line = dynamic_cast<COderLine*>(mgr->FindLine(id))) line->SetMoving(movedTo);
    return false;
}
