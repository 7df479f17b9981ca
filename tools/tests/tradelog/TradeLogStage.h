// The trade log tests' stage: the tools stage with a manual clock for the log's stamps and days,
// an entity-account manager whose accounts the test names, the frame's main window, the trade
// stand-in's own trade settings (the service of "VKTConfig") and a day-file store that starts
// afresh in the stage's installation.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ToolsStage.h"
#include "ExistingAccounts.h"
#include "TradeConfig.h"
#include "tools/tradelog/TradeLogStore.h"
#include "tools/tradelog/TradeLogTime.h"

namespace tradelogtest {

using toolstest::Handle;

// 2024-03-05 17:30:05.123 UTC, which is 2024-03-06 01:30:05.123 in the log's time.
inline constexpr std::int64_t EveningUtc = 1709659805123;

// An entity account's id, as the accounts report it.
inline Json::Value AccountId(const std::wstring& number, const std::wstring& kind = L"1")
{
    Json::Value id(Json::objectValue);
    id[L"249"] = number;
    id[L"67"] = kind;
    return id;
}

class TradeSettings : public Veko::TradeStandIn::TradeConfig {
public:
    TradeSettings() : TradeConfig(Json::Value(Json::objectValue)) {}
};

class TradeLogStage : public toolstest::ToolsStage {
protected:
    TradeLogStage()
    {
        zrtools::TradeLogStore::Instance().Reset();
        SetClock(EveningUtc);
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP | WS_VISIBLE, 100, 100, 1200, 800, HWND(), HMENU());
        frame->mainWnd = main.GetSafeHwnd();
    }
    ~TradeLogStage() override
    {
        zrtools::TradeLogStore::Instance().Reset();
        zrtools::SetTradeLogClockForTesting({});
        main.DestroyWindow();
    }

    void SetClock(std::int64_t utcMilliseconds)
    {
        now = utcMilliseconds;
        zrtools::SetTradeLogClockForTesting([this] { return now; });
    }
    std::filesystem::path DayFile(const std::string& date) const { return root.Root() / "log" / "uilog" / (date + ".dat"); }
    std::string FileBytes(const std::filesystem::path& path) const
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<Json::Value> ReadDay(const std::wstring& date)
    {
        std::vector<Json::Value> records;
        zrtools::TradeLogStore::Instance().ReadDay(records, date);
        return records;
    }

    std::int64_t now { 0 };
    Handle<Accounts> accounts { Add<Accounts>() };
    Handle<frametest::FakeUIFrame> frame { Add<frametest::FakeUIFrame>() };
    CWnd main;
};

}  // namespace tradelogtest
