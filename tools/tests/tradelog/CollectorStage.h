// The collector tests' stage: the trade log stage with the tools' own collector made through
// its slot and collecting, the trade log service replaced by one that keeps each tip, and
// deliveries of the normal centre as its workers make them (to every registered receiver).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "TradeLogStage.h"
#include "platform/headless.h"
#include "sdk/component/LogUISvcI.h"
#include "sdk/util/JsonConvert.h"
#include "tools/tradelog/DlgBlank.h"

namespace tradelogtest {

struct Tip {
    int kind { 0 };
    std::wstring text;
    Json::Value account;
    bool popup { false };
};

class RecordingTips : public Veko::Kernel::ServiceInterface, public Veko::Interface::LogUISvcI {
public:
    RecordingTips() : ServiceInterface(L"Veko.Platform.Service.LogUISvc", 1) {}

    std::vector<Tip> tips;

    void ShowTradeTip(int kind, const std::wstring& text, const Json::Value& account, bool popup) override
    {
        tips.push_back({ kind, text, account, popup });
    }
    void AddLog(int, const std::wstring&, const std::wstring&) override {}
    int GetLogCount() override { return 0; }
    bool GetLog(int, std::wstring&, std::wstring&) override { return false; }

    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        for (const Tip& tip : tips) texts.push_back(tip.text);
        return texts;
    }
};

inline Json::Value JsonOf(const std::wstring& text) { return ParseJsonText(text); }

// An order record of a buy to open: the contract, lots, price and remark (none when empty).
inline Json::Value OrderRecord(const wchar_t* code, const wchar_t* volume, const wchar_t* price,
                               const std::wstring& remark)
{
    Json::Value order(Json::objectValue);
    order[L"63"] = code;
    order[L"112"] = L"0";
    order[L"117"] = L"0";
    order[L"130"] = volume;
    order[L"129"] = price;
    order[L"40"] = L"x";
    if (!remark.empty()) order[L"157"] = remark;
    return order;
}

// 58007020 as the accounts post it: the reply header with the function and the code, then the
// records.
inline Json::Value StepReply(const Json::Value& account, const wchar_t* function, const wchar_t* code,
                             const std::vector<Json::Value>& records)
{
    Json::Value header(Json::objectValue);
    header[L"3"] = function;
    header[L"1"] = code;
    header[L"5"] = L"7";
    Json::Value body(Json::objectValue);
    body[L"AccountID"] = account;
    body[L"RawContent"] = Json::Value(Json::arrayValue);
    body[L"RawContent"].append(header);
    for (const Json::Value& record : records) body[L"RawContent"].append(record);
    return body;
}

class CollectorStage : public TradeLogStage {
protected:
    CollectorStage()
    {
        app.CreateCollector();
        if (app.Collector()) app.Collector()->StartCollecting();
    }
    ~CollectorStage() override
    {
        if (app.Collector()) app.Collector()->StopCollecting();
        app.ReleaseWindows();
    }

    // What the centre's worker does with a message: each registered receiver gets it.
    void Deliver(std::uint32_t id, const Json::Value& body, const Json::Value& extra = Json::Value())
    {
        const auto receivers = centre->registered[id];
        for (const auto& receiver : receivers) receiver->OnVekoNotify(id, body, extra);
    }
    // Delivered, and handled on this thread.
    void Notify(std::uint32_t id, const Json::Value& body)
    {
        Deliver(id, body);
        platform::headless::PumpUntilIdle();
    }
    HWND CollectorWindow() const
    {
        return app.Collector() && app.Collector()->Window() ? app.Collector()->Window()->GetSafeHwnd() : HWND();
    }

    toolstest::Handle<RecordingTips> tips { Add<RecordingTips>() };
};

}  // namespace tradelogtest
