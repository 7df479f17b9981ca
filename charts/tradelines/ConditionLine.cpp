/*
 * Shows a condition order as a line on the chart and lets the user delete it, end it with the
 * eraser or drag it to a new price. SetData reads the order's JSON once and keeps the idle label
 * and price, which Draw reuses until the line is pressed; during a drag it builds both again from
 * the cursor or magnifier. Labels and prices depend on the order's CustomFlag and
 * ConditionChoiced, which select percentage, locked spread, retrace or plain price. A drop asks
 * the user, fetches the order again from the account and sends an instruction chosen by its type.
 */
#include "charts/tradelines/ConditionLine.h"

#include <cmath>
#include <cwctype>

#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/AlarmDataLine.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/DrawOrderI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace {

namespace If = Veko::Interface;

// These services are looked up at each use and can be absent, so callers test the result first.
auto ConditionLineEngine() { return Veko::Kernel::GetNamedService<If::VKTEngineI, L"VKTEngine">(); }
auto ConditionLineInstructions() { return Veko::Kernel::GetNamedService<If::InstructSvcI, L"InstructSvc">(); }
auto ConditionLineCloud() { return Veko::Kernel::GetNamedService<If::CloudServiceI, L"CloudService">(); }

// Gives the shared null value when the record is not an object, so lookups can be nested without
// testing each level. The result refers into the record and must not outlive it.
const Json::Value& ConditionLineMember(const Json::Value& record, const wchar_t* key)
{
    return record.isObject() ? record[key] : Json::Value::null;
}

// A finite number; 0 for anything else.
double ConditionLineNumber(const Json::Value& value)
{
    if (!value.isDouble() && !value.isIntegral()) return 0;
    const double number = value.asDouble();
    return std::isfinite(number) ? number : 0;
}

// Texts as they are, integers in decimal; empty for anything else.
std::wstring ConditionLineText(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    if (value.isIntegral()) return IntToWString(value.asInt());
    return {};
}

// A number or a text of decimal digits read as an integer; 0 for anything else ("10x" too).
int ConditionLineCode(const Json::Value& value)
{
    if (value.isIntegral()) return value.asInt();
    if (!value.isString()) return 0;
    const std::wstring text = value.asString();
    // Nine digits always fit into a 32-bit int; a longer text counts as unreadable and gives 0.
    if (text.empty() || text.size() > 9) return 0;
    for (wchar_t c : text)
        if (!std::iswdigit(c)) return 0;
    return WStringToInt(text);
}

const Json::Value& ConditionLinePrice(const Json::Value& record)
{
    const Json::Value& list = ConditionLineMember(record, L"ConditionList");
    if (!list.isArray() || list.size() == 0) return Json::Value::null;
    return ConditionLineMember(list[0], L"Price");
}

// The retrace values are in the sixth entry of ConditionList, so a shorter list has none. Numbers
// read from the null result come out as 0.
const Json::Value& ConditionLineRetrace(const Json::Value& record)
{
    const Json::Value& list = ConditionLineMember(record, L"ConditionList");
    if (!list.isArray() || list.size() < 6) return Json::Value::null;
    const Json::Value& retrace = ConditionLineMember(list[5], L"Retrace");
    return retrace.isObject() ? retrace : Json::Value::null;
}

const Json::Value& ConditionLineOrder(const Json::Value& record)
{
    return ConditionLineMember(ConditionLineMember(ConditionLineMember(record, L"OrderAction"), L"SmartOrder"), L"Order");
}

// Guards the division by the factor: 0 and values that are not finite are turned down, and a
// factor of 1 needs no work.
bool ConditionLineFactorApplies(double factor) { return std::isfinite(factor) && factor != 0 && std::fabs(factor - 1.0) > 1e-8; }

// The first record of an answer that is a list or an object of records.
Json::Value ConditionLineFirstRecord(const Json::Value& list)
{
    if (list.isArray()) return list.size() > 0 && list[0].isObject() ? list[0] : Json::Value();
    if (list.isObject()) {
        for (const std::wstring& name : list.getMemberNames())
            if (list[name].isObject()) return list[name];
    }
    return {};
}

}  // namespace

std::wstring CutTradeLineLogText(std::wstring text)
{
    if (text.size() > TradeLineLogTextLimit) text.resize(TradeLineLogTextLimit);
    return text;
}

CConditionLine::CConditionLine(TradeLineMgr* mgr) : CTradeLine(mgr) { m_kind = TradeLineCondition; }

// Reads the order into the fields that drawing uses, so this must run again whenever the record
// changes.
void CConditionLine::SetData(const Json::Value& data)
{
    m_data = data;
    const Json::Value& id = ConditionLineMember(data, L"ConditionID");
    // An order without a readable number gets the id "-1". ConditionNumber goes back to the record
    // instead, so that such an order is not taken for a real one.
    m_id = id.isIntegral() ? IntToWString(id.asInt()) : std::wstring(L"-1");
    m_direction = GetDirection();
    m_flag = ConditionLineCode(ConditionLineMember(data, L"CustomFlag"));
    m_choice = ConditionLineCode(ConditionLineMember(data, L"ConditionChoiced"));
    m_benchmark.clear();
    m_idleCondition = GetPriceText();
    // Needs flag, choice and direction set above, and rewrites m_idleCondition and perhaps
    // m_benchmark. The label is therefore built after it.
    m_idlePrice = IdleCondition(m_flag, m_choice, m_direction, m_idleCondition);
    // A retrace order, choice 6, has its meaning in the condition text and shows no operator.
    m_idleLabel = LabelOf(m_choice == 6 ? std::wstring() : GetOperator(), m_idleCondition, m_direction);
}

bool CConditionLine::ConditionNumber(int& id)
{
    const Json::Value& value = ConditionLineMember(m_data, L"ConditionID");
    if (!value.isIntegral()) return false;
    id = value.asInt();
    return true;
}

// A missing price reads as "0" and one that is not finite as an empty text. The %g format drops
// trailing zeros, so 5120.50 becomes "5120.5".
std::wstring CConditionLine::GetPriceText()
{
    const Json::Value& value = ConditionLineMember(ConditionLinePrice(m_data), L"Value");
    if ((value.isDouble() || value.isIntegral()) && !std::isfinite(value.asDouble())) return {};
    return FormatText(L"%g", ConditionLineNumber(value));
}

std::wstring CConditionLine::GetOperator() { return ConditionLineText(ConditionLineMember(ConditionLinePrice(m_data), L"Operator")); }

// Gives "0" for buy, "1" for sell and "3" for a reversal. Action type 2 is a reversal whatever the
// single order says.
std::wstring CConditionLine::GetDirection()
{
    const Json::Value& action = ConditionLineMember(m_data, L"OrderAction");
    if (ConditionLineCode(ConditionLineMember(action, L"ActionType")) == 2) return L"3";
    return ConditionLineText(ConditionLineMember(ConditionLineOrder(m_data), L"Direction"));
}

// A reversal takes its volume from the second order of the combination, other orders from their
// single order. A missing volume or a list that is too short gives "0".
std::wstring CConditionLine::GetVolumeText()
{
    const Json::Value& action = ConditionLineMember(m_data, L"OrderAction");
    if (ConditionLineCode(ConditionLineMember(action, L"ActionType")) == 2) {
        const Json::Value& list = ConditionLineMember(ConditionLineMember(action, L"ComboOrder"), L"SmartOrderList");
        const Json::Value& second = list.isArray() && list.size() > 1 ? list[1] : Json::Value::null;
        const Json::Value& volume = ConditionLineMember(ConditionLineMember(second, L"Order"), L"Volume");
        return IntToWString(volume.isIntegral() ? volume.asInt() : 0);
    }
    const Json::Value& volume = ConditionLineMember(ConditionLineOrder(m_data), L"Volume");
    return IntToWString(volume.isIntegral() ? volume.asInt() : 0);
}

std::wstring CConditionLine::GetSubType()
{
    const Json::Value& sub = ConditionLineMember(m_data, L"SubType");
    return sub.isString() ? sub.asString() : std::wstring();
}

// Flags 1, 2, 3 and 6 are labelled as closing; the rest, a missing flag included, as opening.
std::wstring CConditionLine::GetOffsetLabel()
{
    const Json::Value& flag = ConditionLineMember(ConditionLineOrder(m_data), L"OffsetFlag");
    const std::wstring text = flag.isString() ? flag.asString() : std::wstring();
    return text == L"1" || text == L"2" || text == L"3" || text == L"6" ? L"平" : L"开";
}

// Works out how far a price is from the benchmark: a raw benchmark of 1000 at a rate of 10 is 100,
// so a price of 102 gives 2. Returns false, leaving percent alone, without a quote or for a rate
// or benchmark of 0, which would mean dividing by 0.
bool CConditionLine::ChangePercent(double price, double& percent)
{
    Veko::DynItemData quote;
    double rate = 0;
    if (!TradeLineQuoteOfChart(m_mgr, quote, rate) || rate == 0 || !std::isfinite(price)) return false;
    const auto advance = Veko::Kernel::GetNamedService<If::AdvanceDataSvcI, L"AdvanceDataSvc">();
    // The setting chooses the benchmark; without the service the last settlement price is used.
    // Both are raw and are divided by the rate.
    const double benchmark =
        (advance ? advance->GetRefPriceByKind(m_mgr->GetStockKey(), GetUIPropertyMgr()->settings.changeMethod) : quote.LastClear) /
        rate;
    if (std::fabs(benchmark) < 1e-12) return false;
    percent = (price - benchmark) / benchmark * 100;
    return true;
}

// Has no percent sign, because OnDropAtPrice turns this text back into a number. It is empty when
// there is no percentage.
std::wstring CConditionLine::GetChangePercentText(double price)
{
    double percent = 0;
    return ChangePercent(price, percent) ? FormatText(L"%.2f", percent) : std::wstring();
}

// Names the benchmark behind the percentage. It must follow the same setting that ChangePercent
// uses, or the label would name the wrong one.
std::wstring CConditionLine::GetChangePercentLabel(double price)
{
    double percent = 0;
    if (!ChangePercent(price, percent)) return {};
    switch (GetUIPropertyMgr()->settings.changeMethod) {
    case 1: return FormatText(L"%.2f%%(昨结价)", percent);
    case 2: return FormatText(L"%.2f%%(昨收价)", percent);
    case 3: return FormatText(L"%.2f%%(开盘价)", percent);
    default: return {};
    }
}

// Turns the raw price text into the text shown for the idle line and returns the price at which
// the line belongs. The condition is both input and output.
double CConditionLine::IdleCondition(int flag, int choice, const std::wstring& direction, std::wstring& condition)
{
    const Json::Value& retrace = ConditionLineRetrace(m_data);
    const double cross = ConditionLineNumber(ConditionLineMember(retrace, L"CrossPrice"));
    // The value is a percentage, so "2" becomes "2%" followed by the benchmark in brackets. The 0
    // returned is not a position; IdlePrice works that out from the quote.
    if (flag == 103 || flag == 203) {
        m_benchmark = ConditionLineText(ConditionLineMember(ConditionLinePrice(m_data), L"Benchmark"));
        condition += L"%" + FormatText(L"(%s)", m_benchmark.c_str());
        return 0;
    }
    if (flag == 204) {
        const double lock = ConditionLineNumber(ConditionLineMember(retrace, L"LockSpread"));
        condition = FormatText(L"监控价格%s,锁定价差%s", FormatText(L"%g", cross).c_str(), FormatText(L"%g", lock).c_str());
        return cross;
    }
    // The text gives the starting price and the spread, called a rebound for a buy and a pullback
    // otherwise.
    if (choice == 6) {
        const double fallback = ConditionLineNumber(ConditionLineMember(retrace, L"Fallback"));
        condition = FormatText(direction == L"0" ? L"监控起始价%s,反弹价差%s" : L"监控起始价%s,回撤价差%s",
                               FormatText(L"%g", cross).c_str(), FormatText(L"%g", fallback).c_str());
        return cross;
    }
    const double price = WStringToDouble(condition);
    return std::isfinite(price) ? price : 0;
}

// Percentage orders are placed at the benchmark price named in their record. It is read from the
// quote at each drawing because it is not part of the order. An unknown name or a missing quote
// gives 0; other orders use the price kept by SetData.
double CConditionLine::IdlePrice()
{
    if (m_flag != 103 && m_flag != 203) return m_idlePrice;
    Veko::DynItemData quote;
    double rate = 0;
    if (!TradeLineQuoteOfChart(m_mgr, quote, rate) || rate == 0) return 0;
    if (m_benchmark == L"昨结价") return quote.LastClear / rate;
    if (m_benchmark == L"昨收价") return quote.LastClose / rate;
    if (m_benchmark == L"开盘价") return quote.Open / rate;
    return 0;
}

// Builds the condition text for a line in mid-drag. The price is expected without the chart's
// factor, as the record stores it.
std::wstring CConditionLine::DraggedCondition(double price, int flag, int choice, const std::wstring& direction)
{
    const Json::Value& retrace = ConditionLineRetrace(m_data);
    if (flag == 103 || flag == 203) return GetChangePercentLabel(price);
    if (flag == 204) {
        if (!ConditionLineMember(m_data, L"Private").isObject()) return {};
        const double lock = ConditionLineNumber(ConditionLineMember(retrace, L"LockSpread"));
        const double cross = ConditionLineNumber(ConditionLineMember(retrace, L"CrossPrice"));
        const int trend = ConditionLineCode(ConditionLineMember(retrace, L"PriceTrend"));
        // Moving the monitored price changes the spread so that the locked level stays put. With a
        // lock of 5 and a cross price of 100, a drag to 98 gives 105 - 98 = 7 for trend 1 and 98 -
        // 95 = 3 otherwise.
        const double spread = trend == 1 ? lock + cross - price : price - (cross - lock);
        return FormatText(L"监控价格%s,锁定价差%s", FormatText(L"%g", price).c_str(), FormatText(L"%g", spread).c_str());
    }
    if (choice == 6) {
        const double fallback = ConditionLineNumber(ConditionLineMember(retrace, L"Fallback"));
        return FormatText(direction == L"0" ? L"监控起始价%s,反弹价差%s" : L"监控起始价%s,回撤价差%s",
                          FormatText(L"%g", price).c_str(), FormatText(L"%g", fallback).c_str());
    }
    return TradeLinePriceText(price, m_decimals);
}

// A buy of two lots to open at 5120 reads ">=5120 买 开 2手". A reversal has no open or close part,
// and an unknown direction gives an empty label.
std::wstring CConditionLine::LabelOf(const std::wstring& op, const std::wstring& condition, const std::wstring& direction)
{
    if (direction == L"0") return op + condition + L" 买 " + GetOffsetLabel() + L" " + GetVolumeText() + L"手";
    if (direction == L"1") return op + condition + L" 卖 " + GetOffsetLabel() + L" " + GetVolumeText() + L"手";
    if (direction == L"3") return op + condition + L" 反 " + GetVolumeText() + L"手";
    return {};
}

// Places the line and builds its label, then paints if there is a dc. Idle lines use the texts
// kept by SetData; a pressed line gets them from the current drag price.
void CConditionLine::Draw(HDC dc, POINT mouse, double high, double low, int decimals, const RECT& area)
{
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate) return;
    // Confines the cursor once for each drag. OnDropAtPrice sets the mark to 2, so a repaint
    // behind its message boxes does not confine it again.
    if (m_state == TradeLinePressed && m_cursorClipped == 0) {
        m_cursorClipped = 1;
        TradeLineConfineCursor(m_mgr);
    }
    m_decimals = decimals;
    const std::wstring& direction = m_direction;
    const int flag = m_flag;
    const int choice = m_choice;
    std::wstring condition;
    int y = 0;
    if (m_state != TradeLinePressed) {
        y = TradeLineRowInArea(PriceToY(relate->IsInvertedAxis(), IdlePrice(), low, high, m_decimals, area, m_mgr->m_topOffset), area);
        m_lastLabel = m_idleLabel;
        condition = m_idleCondition;
    } else {
        double price = 0;
        if (m_magnifierOpen) {
            // While the magnifier is open the line stays on the row where the plain drag left it,
            // and only the price changes.
            y = m_dragRow;
            price = relate->GetMagnifierPrice();
        } else {
            m_dragRow = y = mouse.y;
            std::wstring text;
            relate->GetCursorPriceText(text);
            price = WStringToDouble(text);
        }
        if (!std::isfinite(price)) price = 0;
        const double factor = relate->GetPriceFactor();
        // Taken back to the record's scale: a cursor at 210 with a factor of 2 is a price of 105.
        if (ConditionLineFactorApplies(factor)) price /= factor;
        condition = DraggedCondition(price, flag, choice, direction);
        std::wstring op;
        // The operator follows from the drag: above the last price it is ">=", at or below it
        // "<=".
        if (choice != 6) op = price > zrgraph::GetContractLastPrice(m_mgr->GetStockKey()) ? L">=" : L"<=";
        m_lastLabel = LabelOf(op, condition, direction);
    }
    // OnLabelClick tests against this band of 2 pixels on either side of the row. It keeps its old
    // place during a drag.
    if (m_state != TradeLinePressed) m_labelRect = RECT { area.left - 1, y - 2, area.right + 1, y + 2 };
    m_lastRow = y;
    if (!dc) return;

    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const HGDIOBJ oldPen = SelectObject(dc, ui->themePens.drawOrder.pen);
    MoveToEx(dc, area.left, y - 1, nullptr);
    LineTo(dc, area.right, y - 1);
    SelectObject(dc, oldPen);

    const COLORREF textColour = direction == L"0" ? ui->colors.priceUp : ui->colors.priceDown;
    TradeLineBoxStyle style;
    style.frame = ui->brushes.drawOrderLine;
    style.labelColour = textColour;
    style.tagColour = ui->themePens.drawOrder.color;
    style.tagText = L"条件";
    style.priceTagText = condition;
    style.priceTagColour = textColour;
    style.showLabel = relate->IsShowLineDetails() || m_state == TradeLinePressed || IsMouseOver();
    RECT button {}, tag {};
    // Without an axis strip nothing was written to button and tag, so the stored rectangles are
    // left alone.
    if (DrawTradeLineBoxes(*this, dc, relate, area, y, m_lastLabel, style, button, tag)) {
        m_closeRect = button;
        m_lineRect = tag;
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

int CConditionLine::OnMouseMove(UINT flags, POINT point, int& kind)
{
    const int r = CTradeLine::OnMouseMove(flags, point, kind);
    // Set after the base call, so that the caller gets this line's kind whatever the base put
    // there.
    kind = m_kind;
    return r;
}

void CConditionLine::OnDelete()
{
    const auto engine = ConditionLineEngine();
    int lock = 0;
    if (engine) engine->GetProperty(L"Lock", &lock);
    // With the engine's Lock property at 1 nothing is deleted and no question is asked. Without an
    // engine the value stays 0.
    if (lock == 1) return;
    TradeLineReleaseCursor();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    // Only the wording differs: subtype "a" is called a draw-line order, the others condition
    // orders.
    const wchar_t* question = GetSubType() == L"a" ? L"确定要删除该画线单？" : L"确定要删除该条件单？";
    if (MessageBoxW(relate ? relate->GetHwnd() : HWND(), question, L"提醒", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
    SendOrderInstruction(L"DeleteConditionOrder");
}

void CConditionLine::EndDrawLineOrder() { SendOrderInstruction(L"EndDrawLineOrder"); }

// Sends an instruction that needs no more than the order's number and the account's binding. It
// does nothing without a readable number, the engine or the instruction service. A missing cloud
// service leaves the binding empty.
void CConditionLine::SendOrderInstruction(const wchar_t* instruction)
{
    // An order of no readable number is not touched: order 0 is not this one.
    int id = 0;
    if (!ConditionNumber(id)) return;
    const auto engine = ConditionLineEngine();
    const auto instructions = ConditionLineInstructions();
    if (!engine || !instructions) return;
    const Json::Value account = engine->GetActiveAccount(nullptr);
    const auto cloud = ConditionLineCloud();
    Json::Value params(Json::objectValue);
    params[L"ConditionID"] = IntToWString(id);
    params[L"BindID"] = cloud ? cloud->GetBindingIDOfAccount(ConditionLineMember(account, L"EAccountID")) : std::wstring();
    Json::Value result;
    instructions->ExecuteJson(instruction, params, result);
}

bool CConditionLine::OnLabelClick(POINT point)
{
    if (!PtInRect(&m_labelRect, point)) return false;
    // Only the armed eraser ends a draw-line order; a plain click is not one.
    const auto order = zrgraph::GetDrawOrder();
    if (!order || !order->IsEraserActive()) return false;
    EndDrawLineOrder();
    return true;
}

// Moves the order to the price where the line was dropped, after asking the user. The answer is
// false on each path, including the one where the instruction was sent.
bool CConditionLine::OnDropAtPrice(double price)
{
    m_cursorClipped = 2;
    TradeLineReleaseCursor();
    const auto engine = ConditionLineEngine();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!engine || !relate || !std::isfinite(price)) return false;
    const auto virtuals = Veko::Kernel::GetNamedService<If::VirtualAccountMgrI, L"VirtualAccountMgr">();
    Json::Value account = engine->GetActiveAccount(nullptr);
    // Without a virtual account behind the active account the drop is ignored before any question
    // appears.
    if (!virtuals || !virtuals->GetVirtualAccount(ConditionLineMember(account, L"VAccountID"))) return false;
    // Kept for the question, which shows the chart's price, because the factor may be taken out of
    // price below.
    const double shown = price;
    std::wstring op;
    Veko::DynItemData quote;
    double rate = 0;
    if (TradeLineQuoteOfChart(m_mgr, quote, rate) && rate != 0) {
        const double factor = relate->GetPriceFactor();
        if (ConditionLineFactorApplies(factor)) price /= factor;
        const auto advance = Veko::Kernel::GetNamedService<If::AdvanceDataSvcI, L"AdvanceDataSvc">();
        const double last = advance ? advance->PickValidValue(quote.Now, quote.LastClear) / rate : 0;
        // Stays empty without a quote, and the question then shows no operator.
        op = price > last ? L">=" : L"<=";
    }
    const HWND owner = relate->GetHwnd();
    const int flag = ConditionLineCode(ConditionLineMember(m_data, L"CustomFlag"));
    const Json::Value& privateInfo = ConditionLineMember(m_data, L"Private");
    if (flag == 204 && privateInfo.isObject()) {
        const Json::Value& retrace = ConditionLineRetrace(m_data);
        const double lock = ConditionLineNumber(ConditionLineMember(retrace, L"LockSpread"));
        const int trend = ConditionLineCode(ConditionLineMember(retrace, L"PriceTrend"));
        const std::wstring basis = ConditionLineText(ConditionLineMember(privateInfo, L"保本基准价"));
        // The record names the price from which the spread was measured: the latest price is
        // stored as CrossPrice, the average opening price in the private part. Other names give a
        // base of 0.
        const double base = basis == L"最新价"    ? ConditionLineNumber(ConditionLineMember(retrace, L"CrossPrice"))
                            : basis == L"开仓均价" ? ConditionLineNumber(ConditionLineMember(privateInfo, L"136"))
                                                    : 0;
        // With a lock of 5, a base of 100 and trend 1 the locked level is 105, so a drop at 107
        // gives -2 and is refused. For other trends the level is 95, and a drop at 94 gives -1.
        const double spread = trend == 1 ? lock + base - price : price - (base - lock);
        if (spread < 0) {
            MessageBoxW(owner, L"锁定价差平仓条件单的锁定价差不能设置为负数，请重新操作！", L"画线下单", MB_OK | MB_ICONINFORMATION);
            return false;
        }
    }
    // The percentage comes from the price that is sent, so that the two agree.
    const bool percentage = flag == 103 || flag == 203;
    const std::wstring percent = percentage ? GetChangePercentText(price) : std::wstring();
    std::wstring question;
    if (percentage)
        question = FormatText(L"将画线下单幅度改为%s%s，将删除原条件单重新挂单。\r\n请确认？", op.c_str(), (percent + L"%").c_str());
    else
        question = FormatText(
            FormatText(L"将画线下单价格改为%%s%%.%df，将删除原条件单重新挂单。\r\n请确认？", m_decimals < 0 ? 0 : m_decimals).c_str(),
            op.c_str(), shown);
    if (MessageBoxW(owner, question.c_str(), L"画线下单", MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) return false;

    // Read again, since the message box keeps handling messages and the active account can change
    // while it is open.
    account = engine->GetActiveAccount(nullptr);
    const Json::Value& accountId = ConditionLineMember(account, L"EAccountID");
    const auto cloud = ConditionLineCloud();
    const std::wstring binding = cloud ? cloud->GetBindingIDOfAccount(accountId) : std::wstring();
    const auto brokers = Veko::Kernel::GetNamedService<If::EntityAccountMgrI, L"EntityAccountMgr">();
    const auto broker = brokers ? brokers->GetEntityAccount(accountId) : Veko::Utility::Handle<If::EntityAccountI>();
    if (!broker) return false;
    const Json::Value& idValue = ConditionLineMember(m_data, L"ConditionID");
    const int id = idValue.isIntegral() ? idValue.asInt() : -1;
    Json::Value filter(Json::objectValue);
    filter[L"ConditionID"] = id;
    // The order is fetched from the account rather than taken from m_data. If it is no longer
    // there, nothing is sent.
    const Json::Value order = ConditionLineFirstRecord(broker->GetConditionOrders(filter, false, false));
    if (!order.isObject()) return false;

    Json::Value params(Json::objectValue);
    params[L"BindID"] = binding;
    params[L"ConditionID"] = IntToWString(id);
    params[L"AssignNewPrice"] = true;
    params[L"Price"] = price;
    const std::wstring type = ConditionLineText(order[L"Type"]);
    const wchar_t* instruction = nullptr;
    const wchar_t* format = nullptr;
    // The fetched order's type picks the instruction and the log text: "2" is a stop-loss or
    // take-profit order, "1" a condition order. For other types nothing is sent.
    if (type == L"2") {
        params[L"Type"] = order[L"Type"];
        instruction = L"ModifyProfitLossConditionOrder";
        format = L"止损止盈拖线改单|%s|%s|%.3f";
    } else if (type == L"1") {
        const int orderFlag = ConditionLineCode(order[L"CustomFlag"]);
        if (orderFlag == 103 || orderFlag == 203) {
            // Without a benchmark there is no percentage to send.
            const std::wstring newPercent = GetChangePercentText(price);
            if (newPercent.empty()) return false;
            // For a percentage order the Price field carries the percentage: a drop 2 percent
            // above the benchmark sends 2, not the price.
            params[L"Price"] = WStringToDouble(newPercent);
        }
        instruction = L"DragAndModifyDrawLineConditionOrder";
        format = L"条件单拖线改单|%s|%s|%.3f";
    } else {
        return false;
    }
    const auto instructions = ConditionLineInstructions();
    if (!instructions) return false;
    // Cursor and mouse capture are given back before the instruction runs.
    TradeLineReleaseCursor();
    ReleaseCapture();
    Json::Value result;
    instructions->ExecuteJson(instruction, params, result);
    // The log gets the price itself, even for a percentage order, with three decimals, and the
    // text is cut to the permitted length.
    const std::wstring text = CutTradeLineLogText(FormatText(format, binding.c_str(), IntToWString(id).c_str(), price));
    if (!text.empty())
        if (const auto log = Veko::Kernel::GetNamedService<If::LogServiceI, L"Log">()) log->Reserved9(2501, account, text, L"", L"");
    return false;
}
