// Doubles for the trade-line tests: a trade engine that answers the active account, its
// contract record, positions and orders from fields; a relate window with settable answers; and
// a stand-in order line (kind 2) that takes its id from "ID", its price from "129" and its
// volume from "7". Test thread only.
#pragma once

#include <string>

#include "charts/tradelines/TradeLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/json/reader.h"
#include "sdk/util/ItemData.h"

namespace tradelinetest {

// The reader's success flag is not passed on, so the text has to be well-formed JSON; callers work
// with whatever value the parse filled in.
inline Json::Value ParseRecord(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

// The tests write the public fields directly and each call reads them afresh, so a change between
// two calls shows in the next answer. Queries without a field behind them report failure, apart
// from the connection and cloud-binding checks, which answer true.
class EngineDouble : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTEngineI {
public:
    EngineDouble() : ServiceInterface(L"Veko.Platform.Service.VKTEngine", 1) {}

    Json::Value account;
    Json::Value contractInfo;
    std::wstring version { L"EngineDouble 1.0" };
    // QueryTradeAccount's rows ("52", "161").
    Json::Value tradeAccounts;
    Json::Value positions;
    Json::Value orders;
    int lock { 0 };
    int accountType { 7 };
    Json::Value lastOrderFilter;

    using VKTEngineI::GetVersion;
    bool GetVersion(std::wstring& text) override
    {
        text = version;
        return true;
    }
    // The rows are written out in any case, but success needs a non-empty array: the null default
    // and an empty array both give false.
    bool QueryTradeAccount(const Json::Value&, const Json::Value&, Json::Value& out) override
    {
        out = tradeAccounts;
        return tradeAccounts.isArray() && !tradeAccounts.empty();
    }
    void NotifyExitTrade(const Json::Value&) override {}
    int GetProperty(const std::wstring& name, int* value) override
    {
        // Only "Lock" is answered from a field. For another name the caller's value stays and is
        // returned, so 5 going in comes back as 5; without a pointer the result is 0 even for
        // "Lock".
        if (name == L"Lock" && value) *value = lock;
        return value ? *value : 0;
    }
    void SetProperty(const std::wstring&, int) override {}
    void ResetProperty(const std::wstring&, double) override {}
    // Exactly 1 counts as locked. With lock at 2 this says unlocked while GetProperty still
    // reports 2.
    bool IsTradeLocked() override { return lock == 1; }
    Json::Value GetActiveAccount(Json::Value* out) override
    {
        // The account goes out both ways, and the pointer may be null when the caller wants only
        // the return value.
        if (out) *out = account;
        return account;
    }
    int GetAccountType(const Json::Value&) override { return accountType; }
    // Gives the caller's default back, as GetWindowPos does, so the code under test runs on its
    // own defaults.
    int GetSetting(const std::wstring&, const std::wstring&, int d, int, int) override { return d; }
    std::int64_t GetLastQueryTime() override { return 0; }
    void UpdateLastQueryTime() override {}
    void SetWindowPos(const std::wstring&, const std::wstring&) override {}
    std::wstring GetWindowPos(const std::wstring&, const std::wstring& d) override { return d; }
    void NotifyUserActivity() override {}
    void AddMessage(int, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    bool CallAccountFunction(Json::Value&, const Json::Value&, const Json::Value&, const std::wstring&) override { return false; }
    bool ReportReorderFailure(const Json::Value&, const Json::Value&, const Json::Value&, std::uint32_t) override { return false; }
    bool BuildComboOrder(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool BuildSmartOrder(Json::Value&, const Json::Value&, const Json::Value&, int) override { return false; }
    bool GetOrderConfirmInfo(Json::Value&, const Json::Value&, const Json::Value&, int) override { return false; }
    bool BuildStopPositionAction(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool QueryRate(Json::Value& out, const Json::Value&, const std::wstring& kind, const Json::Value&) override
    {
        // A kind other than these two, or a field still null, gives null and therefore false. An
        // empty array is not null and counts as a successful query without rows.
        out = kind == L"ContractInfo" ? contractInfo : kind == L"Position" ? positions : Json::Value();
        return !out.isNull();
    }
    bool QueryOrders(Json::Value& out, const Json::Value&, const Json::Value& filter, const Json::Value&) override
    {
        // Kept before the orders are looked at, so a test can check the filter even when the query
        // fails.
        lastOrderFilter = filter;
        out = orders;
        return !out.isNull();
    }
    bool GetContractPositions(Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool ExpandOrder(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool Request(Json::Value&, const Json::Value&, int, const Json::Value&, const Json::Value&) override { return false; }
    bool IsTradeConnected(const Json::Value&, std::uint32_t) override { return true; }
    Json::Value GetLoggedInAccounts() override
    {
        Json::Value accounts(Json::arrayValue);
        // A null account is left out, so being logged out gives an empty list and not a list with
        // one null in it.
        if (!account.isNull()) accounts.append(account);
        return accounts;
    }
    bool IsCloudBound(std::uint32_t) override { return true; }
};

// A chart 400 by 300 with a 60 pixel axis strip to its right. Tests set the fields before the call
// that should see them.
class RelateDouble : public CTradeLineRelateWnd {
public:
    int topOffset { 0 };
    RECT mainRect { 0, 0, 400, 300 };
    RECT axisRect { 400, 0, 460, 300 };
    std::wstring cursorText;
    std::shared_ptr<Veko::BaseItemData> item;
    Veko::STKPTR stock { 1, L"rb2705" };
    double factor { 1 };
    bool inverted { false };
    bool nowPriceAllowed { true };
    int magnifierCloses { 0 };

    int GetTopOffset() override { return topOffset; }
    void GetMainRect(RECT* rect) override { *rect = mainRect; }
    // The same rectangle as in client coordinates, so for this window both systems have one origin
    // and no conversion is needed.
    void GetMainRectOnScreen(RECT* rect) override { *rect = mainRect; }
    HWND GetHwnd() override { return hwnd; }
    HWND hwnd {};
    void GetCursorPriceText(std::wstring& text) override { text = cursorText; }
    std::shared_ptr<Veko::BaseItemData> GetStockInfo() override { return item; }
    Veko::STKPTR GetStockKey() override { return stock; }
    double GetPriceFactor() override { return factor; }
    bool IsShowOrderLines() override { return true; }
    bool IsShowPositionLines() override { return true; }
    bool IsShowPositionProfit() override { return true; }
    // Answered no, as for the stop lines; the condition tests get both kinds all the same through
    // the UI settings they switch on.
    bool IsShowConditionLines() override { return false; }
    bool IsShowStopLines() override { return false; }
    void OnLineMgrReset(int) override {}
    void CloseMagnifier() override { ++magnifierCloses; }
    int GetLabelSideX() override { return 9999999; }
    void GetAxisLabelRect(RECT* rect) override { *rect = axisRect; }
    bool IsShowLineDetails() override { return true; }
    bool IsInvertedAxis() override { return inverted; }
    CBaseUI* GetGraph() override { return nullptr; }
    double GetMagnifierPrice() override { return 0; }
    bool IsNowPriceLineAllowed() override { return nowPriceAllowed; }
    std::vector<RECT> GetAxisValueLabels() override { return axisLabels; }
    std::vector<RECT> axisLabels;
};

// An order line as far as the manager needs one: its grip is the row of its price, 3 pixels high.
class StubOrderLine : public CTradeLine, public TradeLineOrderRows {
public:
    using CTradeLine::CTradeLine;
    void SetData(const Json::Value& data) override
    {
        // The base goes first: price and volume are read later from m_data, which this class does
        // not fill itself, and the id set afterwards is the record's "ID" whatever the base chose.
        CTradeLine::SetData(data);
        SetId(data[L"ID"].asString());
    }
    void Draw(HDC dc, POINT, double high, double low, int decimals, const RECT& mainRect) override
    {
        const int y = PriceToY(false, GetOrderPrice(), low, high, decimals, mainRect, m_mgr->m_topOffset);
        // The lower edge is exclusive, so a price on row 150 gives 149 to 152 and covers rows 149,
        // 150 and 151. It is set before the DC is checked, so a null DC still places the grip.
        m_labelRect = RECT { mainRect.left, y - 1, mainRect.right, y + 2 };
        if (dc) {
            // Drawn with whatever pen is selected, which lets a derived class choose the colour.
            // LineTo leaves out its end point, so the last pixel is the one before mainRect.right.
            MoveToEx(dc, mainRect.left, y, nullptr);
            LineTo(dc, mainRect.right, y);
        }
    }
    double GetOrderPrice() override { return m_data[L"129"].asDouble(); }
    int GetOrderVolume() override { return m_data[L"7"].asInt(); }
    // Pressed lines are grabbed on their row from outside too (for the lock rule).
    void PlaceGrip(const RECT& grip) { m_labelRect = grip; }
};

// An alarm line (kind 0) with a settable grip.
class StubAlarmLine : public CTradeLine {
public:
    using CTradeLine::CTradeLine;
    // Only counts and leaves the rectangles alone, so a grip or button placed by a test survives a
    // repaint.
    void Draw(HDC, POINT, double, double, int, const RECT&) override { ++draws; }
    void PlaceButton(const RECT& button) { m_closeRect = button; }
    int draws { 0 };
    // Notes the price and always answers false; dropped stays at -1 until a drop has arrived.
    bool OnDropAtPrice(double price) override
    {
        dropped = price;
        return false;
    }
    void PlaceGrip(const RECT& grip) { m_labelRect = grip; }
    double dropped { -1 };
};

// Makes order lines only. A test that wants a StubAlarmLine has to create it itself.
inline CTradeLine* MakeStubLine(TradeLineMgr* mgr, int kind)
{
    if (kind == TradeLineOrder) return new StubOrderLine(mgr);
    return nullptr;
}

}  // namespace tradelinetest
