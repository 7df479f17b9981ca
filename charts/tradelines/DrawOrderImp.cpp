/*
 * Holds the state of one order being placed by pointing at a price on a chart, draws its line and
 * label, and hands the order on when it is finished. SetParam fills in stock, prices, side and
 * amount and arms the service; SetPoint or SetPendingPoint then moves the label, and DrawLabel
 * paints it in the attached window. FinishDrawOrder sends the stock and price to the instruction
 * service and disarms. Most of these steps depend on m_active: while it is false, points are
 * ignored, nothing is drawn and nothing is sent.
 */
#include "charts/tradelines/DrawOrderImp.h"

#include <algorithm>
#include <vector>

#include "charts/component/ThisComponent.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/windlg.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTContractI.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

namespace {

auto DrawOrderInstructions() { return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">(); }

// A member read as its type asks; false when it is of another type.
bool DrawOrderBool(const Json::Value& value, bool& out)
{
    if (!value.isBool()) return false;
    out = value.asBool();
    return true;
}

bool DrawOrderDouble(const Json::Value& value, double& out)
{
    if (!value.isDouble() && !value.isIntegral()) return false;
    out = value.asDouble();
    return true;
}

bool DrawOrderInt(const Json::Value& value, int& out)
{
    // A real is accepted too, so an amount given as 2.0 is read as 2. On a value of another type
    // the caller's variable keeps what it had.
    if (!value.isIntegral() && !value.isDouble()) return false;
    out = value.asInt();
    return true;
}

// The record's JSON text on one line.
std::wstring DrawOrderJsonLine(const Json::Value& value)
{
    std::wstring text = value.toFastString();
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r')) text.pop_back();
    return text;
}

}  // namespace

DrawOrderImp::DrawOrderImp() : Veko::Kernel::ServiceInterface(zrgraph::DrawOrderServiceName, 1) {}

Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeDrawOrderService()
{
    return Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(new DrawOrderImp);
}

// Moves the label to another window or id. The old place is repainted only when the id changes,
// since otherwise no label is left behind by a former owner.
void DrawOrderImp::AttachWindow(HWND window, int id)
{
    const HWND previous = m_wnd;
    const int previousId = m_wndId;
    m_wnd = window;
    m_wndId = id;
    if (!previous || id == previousId) return;
    RECT old = m_labelScreenRect;
    // The rectangle was saved in screen coordinates by DrawLabel, and InvalidateRect needs the
    // client coordinates of the window that is losing the label. A copy is mapped, so the saved
    // one stays in screen coordinates.
    MapWindowPoints(HWND(), previous, reinterpret_cast<POINT*>(&old), 2);
    InvalidateRect(previous, &old, FALSE);
}

int DrawOrderImp::SetPoint(int, const POINT* point)
{
    if (!m_active) return 0;
    if (point) m_point = *point;
    return 1;
}

// Differs from SetPoint only when no order is active: it then answers 2 in eraser mode and 0
// otherwise, so the caller can tell erasing from idle.
int DrawOrderImp::SetPendingPoint(int, const POINT* point)
{
    if (!m_active) return m_eraser ? 2 : 0;
    if (point) m_point = *point;
    return 1;
}

void DrawOrderImp::InvalidateAttached()
{
    if (m_wnd) InvalidateRect(m_wnd, nullptr, TRUE);
}

// Applies just the members present, so a caller may update a single value; unknown keys and values
// of the wrong type are skipped. Null disarms the order, and any other non-object changes nothing.
// The keys are handled in sorted order, so Enable comes before Eraser when both are given.
void DrawOrderImp::SetParam(int, const Json::Value& params)
{
    if (params.isNull()) m_active = false;
    if (!params.isObject()) return;
    std::vector<std::wstring> keys = params.getMemberNames();
    std::sort(keys.begin(), keys.end());
    for (const std::wstring& key : keys) {
        const Json::Value& value = params[key];
        bool flag = false;
        if (key == L"Condition") {
            DrawOrderBool(value, m_condition);
        } else if (key == L"ConditionPrice") {
            DrawOrderDouble(value, m_conditionPrice);
        } else if (key == L"Enable") {
            if (!DrawOrderBool(value, flag)) continue;
            m_eraser = false;
            m_active = flag;
            InvalidateAttached();
        } else if (key == L"Eraser") {
            if (!DrawOrderBool(value, flag)) continue;
            // Enable and Eraser are exclusive modes: each clears the other's flag before storing
            // its own.
            m_active = false;
            m_eraser = flag;
            if (!flag) InvalidateAttached();
        } else if (key == L"ShowPrice") {
            DrawOrderDouble(value, m_showPrice);
        } else if (key == L"STK") {
            // Anything but an object leaves the contract as it was.
            if (!value.isObject()) continue;
            m_stock.FromJson(value);
            // Dropped before the lookup, so a failed lookup cannot leave the decimals of the
            // previous stock in use.
            m_contract.reset();
            // Without the contract service the label keeps the "%g" price.
            if (const auto contracts = Veko::Kernel::GetNamedService<Veko::Interface::VKTContractI, L"VKTContract">()) {
                std::shared_ptr<const Json::Value> record;
                if (contracts->GetContractDetail(record, m_stock.ToJson())) m_contract = record;
            }
        } else if (key == L"Amount") {
            DrawOrderInt(value, m_amount);
        } else if (key == L"Side") {
            DrawOrderInt(value, m_side);
        }
    }
}

bool DrawOrderImp::LastPrice(double& price)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return false;
    const auto item = quotes->GetItemData(m_stock);
    // PriceRate is the divisor below: quotes are whole numbers, so 35205 at a rate of 10 means
    // 3520.5.
    if (!item || item->PriceRate == 0) return false;
    Veko::DynItemData quote {};
    quotes->CopyQuote(m_stock, &quote, sizeof quote);
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::int32_t picked = advance ? advance->PickValidValue(quote.Now, quote.LastClear) : 0;
    price = static_cast<double>(picked) / item->PriceRate;
    return true;
}

// Builds the label from a prefix, the price, the side and the amount. With a condition price of
// 3500 and a last price of 3480 the prefix is ">="; at 3500 or above it would be "<=". If no last
// price can be read, the prefix stays empty. A side other than 0 or 1 gives an empty text.
std::wstring DrawOrderImp::LabelText()
{
    std::wstring priceText;
    const Json::Value* contract = m_contract.get();
    if (contract && contract->isObject() && (*contract)[L"Deci"].isIntegral())
        priceText = DoubleToWString(std::max(0, (*contract)[L"Deci"].asInt()), m_showPrice);
    else
        priceText = DoubleToWString(-1, m_showPrice);
    std::wstring prefix;
    if (!m_condition) {
        prefix = L"以价格 ";
    } else if (double last = 0; LastPrice(last)) {
        prefix = m_conditionPrice > last ? L">=" : L"<=";
    }
    const std::wstring side = IntToWString(m_side);
    if (side == L"0") return prefix + priceText + L" 买 " + IntToWString(m_amount) + L"手";
    if (side == L"1") return prefix + priceText + L" 卖 " + IntToWString(m_amount) + L"手";
    return {};
}

void DrawOrderImp::DrawLabel(HWND window, int id, HDC dc, const RECT* drawRect, const RECT* screenRect)
{
    if (!m_active || m_point.y < 1 || !dc || !drawRect) return;
    // Once a window is attached, only the matching window and id may draw; before that, whichever
    // chart asks does.
    if (m_wnd && (window != m_wnd || id != m_wndId)) return;
    // Kept for AttachWindow, which repaints this area when the label moves elsewhere.
    if (screenRect) m_labelScreenRect = *screenRect;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.aidLineInfo.font);
    const COLORREF oldColour = SetTextColor(dc, RGB(255, 0, 0));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const std::wstring text = LabelText();
    HPEN pen;
    HBRUSH frame;
    COLORREF textColour = RGB(255, 0, 0);
    if (m_side == 0) {
        pen = ui->themePens.buyOrder.pen;
        frame = ui->brushes.buyOrderLine;
        textColour = ui->themePens.buyOrder.color;
    } else if (m_side == 1) {
        pen = ui->themePens.sellOrder.pen;
        frame = ui->brushes.sellOrderLine;
        textColour = ui->themePens.sellOrder.color;
    }
    HGDIOBJ oldPen;
    if (pen) oldPen = SelectObject(dc, pen);
    MoveToEx(dc, drawRect->left, m_point.y - 1, nullptr);
    LineTo(dc, drawRect->right, m_point.y - 1);
    if (pen) SelectObject(dc, oldPen);
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The line runs along the bottom row of the box. With y at 100 and a text height of 14 the box
    // spans 80 to 100 and the line lies in row 99; if the drawing area starts at 90, the box
    // becomes 100 to 120 instead.
    RECT box { drawRect->left, m_point.y - size.cy - 6, drawRect->left + size.cx + 2, m_point.y };
    // No room above the line: the box goes below it.
    if (box.top < drawRect->top) box = RECT { box.left, m_point.y, box.right, m_point.y + size.cy + 6 };
    FillRect(dc, &box, ui->brushes.background);
    if (frame) FrameRect(dc, &box, frame);
    SetTextColor(dc, textColour);
    RECT textBox = box;
    DrawTextW(dc, text.c_str(), -1, &textBox, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}

int DrawOrderImp::FinishDrawOrder(int, const void*)
{
    if (!m_active) return 0;
    const auto instructions = DrawOrderInstructions();
    if (instructions)
        instructions->Execute(L"ShowUserGuid", { { L"Name", L"DrawOrder" }, { L"Type", L"NoAnchor" } }, {});
    // A direct order is handed on as well, marked so: ending it with nothing sent while its
    // label vanished would report a failure as success.
    if (instructions) {
        // The price sent is m_conditionPrice, not the one on the label: the two differ when the
        // chart shows prices scaled by a factor. Condition is written only for a direct order, so
        // its absence means a conditional one.
        Json::Value order(Json::objectValue);
        order[L"ActiveStock"] = m_stock.ToJson();
        order[L"Price"] = m_conditionPrice;
        if (!m_condition) order[L"Condition"] = false;
        if (const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogServiceI, L"Log">())
            log->WriteToSystemLog(15, L"CViewBase::LButtonDown,call instruct EndDrawLineOrder", DrawOrderJsonLine(order),
                                  L"ZRGraph");
        Json::Value extra;
        instructions->ExecuteJson(L"EndDrawLineOrder", order, extra);
    }
    // Cleared before the message box, which runs its own message loop: a second call arriving
    // meanwhile finds no active order and returns 0, so the order is not sent twice.
    m_active = false;
    // DrawLabel skips points with y below 1, so the label stays hidden after the next Enable until
    // a new point is set.
    m_point.y = -1;
    if (!GetUIPropertyMgr()->settings.conditionOrderLines) {
        const int answer = MessageBoxW(m_wnd, L"您尚未勾选“显示条件单线”，是否前往设置？", L"提示",
                                       MB_OKCANCEL | MB_ICONINFORMATION);
        if (answer == IDOK && instructions)
            instructions->Execute(L"PopupSettingDlg", { { L"MainTab", L"1" }, { L"SubTab", L"0" } }, {});
    }
    return 1;
}
