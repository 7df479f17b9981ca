// A fast mouse order ladder of 420 x 700 in a panel that records and frees every order request,
// over an instrument at PriceRate 1 and tick 1, with input on the list's cell rectangles.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../input_fixture.h"
#include "controls/FastMouseOrderList2.h"
#include "lists/OwerDrawListView.h"
#include "platform/afx/afxwin.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/paths.h"

namespace laddertest {

namespace hl = platform::headless;

struct Request {
    WPARAM code;
    Json::Value body;  // the request object; null when the array did not hold exactly one
};

// Takes each request's heap value and frees it, as the trade panel does.
class Panel : public CWnd {
public:
    std::vector<Request> requests;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FastOrderRequestMsg) {
            std::unique_ptr<Json::Value> owned(reinterpret_cast<Json::Value*>(lParam));
            const bool one = owned && owned->isArray() && owned->size() == 1;
            requests.push_back({ wParam, one ? (*owned)[0] : Json::Value() });
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

using Levels = std::vector<std::pair<int, int>>;  // price, volume; best first

inline Veko::DynItemData Quote(int last, const Levels& bids, const Levels& asks, int close = 3500)
{
    Veko::DynItemData q;
    q.LastClose = close;
    q.LastClear = close;
    q.Now = last;
    for (size_t i = 0; i < bids.size() && i < 10; ++i) {
        q.Levels[i].BidPrice = bids[i].first;
        q.Levels[i].BidVolume = bids[i].second;
    }
    for (size_t i = 0; i < asks.size() && i < 10; ++i) {
        q.Levels[i].AskPrice = asks[i].first;
        q.Levels[i].AskVolume = asks[i].second;
    }
    return q;
}

// Ten bids 3499 … 3490 of 11 … 20 lots, ten asks 3501 … 3510 of 21 … 30, last 3500.
inline Veko::DynItemData Book()
{
    Levels bids, asks;
    for (int i = 0; i < 10; ++i) {
        bids.push_back({ 3499 - i, 11 + i });
        asks.push_back({ 3501 + i, 21 + i });
    }
    return Quote(3500, bids, asks);
}

inline Json::Value Order(const wchar_t* price, const wchar_t* volume, const wchar_t* traded, const wchar_t* direction,
                         const wchar_t* status = L"1", const wchar_t* code = L"rb2501")
{
    Json::Value order(Json::objectValue);
    order[L"63"] = code;
    order[L"54"] = L"SHFE";
    order[L"156"] = status;
    order[L"129"] = price;
    order[L"130"] = volume;
    order[L"113"] = traded;
    order[L"112"] = direction;
    return order;
}

class LadderTest : public testing::Test {
protected:
    LadderTest()
    {
        // The installation's program folder, where the tag strip ships.
        platform::SetProgramFolderForTesting(platform::Utf8ToWide(STAGE_BIN_DIR));
        panel.CreateEx(0, AfxDefaultWndClass(), L"快鼠下单", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 440, 720,
                       HWND(), HMENU());
        ladder = std::make_unique<CFastMouseOrderList2>();
        ladder->CreateEx(0, AfxDefaultWndClass(), L"", WS_CHILD | WS_VISIBLE, 10, 10, 420, 700, panel.m_hWnd,
                         HMENU(1));
        ladder->SetColumn();
        item = std::make_shared<Veko::BaseItemData>();
        item->PriceRate = 1;
        item->VolShowUnit = 1;
        contract[L"ContractCode"] = L"rb2501";
        contract[L"ExchangeCode"] = L"SHFE";
        contract[L"245"] = L"1";
        ladder->UpdataBaseData(item);
        ladder->ChangeContract(contract);
        hl::PumpUntilIdle();
    }
    ~LadderTest() override
    {
        ladder.reset();
        panel.DestroyWindow();
        hl::PumpUntilIdle();
        platform::SetProgramFolderForTesting(L"");
    }

    COwerDrawListView& List() const { return *ladder->List(); }
    void Push(const Veko::DynItemData& quote)
    {
        ladder->UpdataDynData(contract, quote);
        ladder->UpdataDrawData();
        hl::PumpUntilIdle();
    }
    void Orders(const std::vector<Json::Value>& records)
    {
        Json::Value orders(Json::arrayValue);
        for (const Json::Value& record : records) orders.append(record);
        ladder->UpdataOrderData(orders, contract);
        ladder->UpdataDrawData();
        hl::PumpUntilIdle();
    }
    // The list's cell of a column at a price, in list client coordinates.
    RECT Cell(int column, int price) const
    {
        const int row = ladder->RowOfPrice(price);
        EXPECT_GE(row, 0) << price;
        return List().CellRect(column, row);
    }
    RECT SummaryCell(int column) const
    {
        return List().CellRect(column, List().GetRowStart() / List().FirstRowHeight());
    }
    static int Width(const RECT& r) { return r.right - r.left; }
    void Down(const RECT& cell, int dx, int dy) { ctltest::Down(List(), cell.left + dx, cell.top + dy); }
    void Up(const RECT& cell, int dx, int dy) { ctltest::Up(List(), cell.left + dx, cell.top + dy); }
    void MoveTo(const RECT& cell, int dx, int dy) { ctltest::Move(List(), cell.left + dx, cell.top + dy); }
    // Timers fire as the clock passes them and the queue is pumped.
    static void Tick(int ms)
    {
        hl::AdvanceClock(static_cast<std::uint64_t>(ms));
        hl::PumpUntilIdle();
    }
    std::vector<Request> Requests()
    {
        hl::PumpUntilIdle();
        return std::exchange(panel.requests, {});
    }
    void SavePicture(const std::string& name) const
    {
        hl::PumpUntilIdle();
        ASSERT_TRUE(hl::CaptureWindowToPng(ladder->m_hWnd, std::string(LADDER_PICTURES_DIR) + "/ladder_" + name + ".png"));
    }

    hl::HeldClock clock;  // first: the ladder's timers count on the held clock
    Panel panel;
    std::unique_ptr<CFastMouseOrderList2> ladder;
    std::shared_ptr<Veko::BaseItemData> item;
    Json::Value contract { Json::objectValue };
};

}  // namespace laddertest
