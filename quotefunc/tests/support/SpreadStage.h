// The calendar-spread report over the real quote data of the process: the base quote data
// service over fixture futures with their "FuturesBaseData" records, the real quote subscription
// and advance data services, and recording instruction and activity services. The window is
// made by the component's provider for a page desktop, placed and shown as a page does.
//
// Fixture: market 2300 "中金所" with IF2612, IF2701 (the main contract), IF2703 and IF2706 (months
// 1 to 4, listed in the market out of that order: IF2703, IF2612, IF2706, IF2701) and IH2612 of
// another variety; market 2000 "上期所" with rb2705 and a record of class C (not a spread future).
// The spread markets' option is "2300,2000,2200,2400"; prices have rate 10, one decimal.
#pragma once

#include <string>
#include <vector>

#include "advance/AdvanceDataSvc.h"
#include "options/spread/DlgCalendarSpreadReport.h"
#include "options/spread/WCalendarSpreadReport.h"
#include "sdk/quote/DataKey.h"
#include "sdk/util/DpiScale.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"

namespace spreadstage {

using Veko::STKPTR;
using zrfunctest::Handle;
namespace hl = platform::headless;

class SpreadStage : public zrfunctest::ZRFuncStage {
public:
    explicit SpreadStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        // The DPI factors are measured once per process: at this stage's DPI.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        zrfunc::DefaultSpreadMarkets = L"2300,2000,2200,2400";
        zrfunc::FlashOnChange = true;
        quotes.AddMarket(2300, L"中金所");
        quotes.AddMarket(2000, L"上期所");
        AddFuture(2300, L"IF2703", L"沪深2703", L"IF", 3, false);
        AddFuture(2300, L"IF2612", L"沪深2612", L"IF", 1, false);
        AddFuture(2300, L"IF2706", L"沪深2706", L"IF", 4, false);
        AddFuture(2300, L"IF2701", L"沪深2701", L"IF", 2, true);
        AddFuture(2300, L"IH2612", L"上证2612", L"IH", 1, true);
        AddFuture(2000, L"rb2705", L"螺纹2705", L"rb", 1, true);
        AddFuture(2000, L"rb2701", L"螺纹2701", L"rb", 2, false, 67);
        for (const auto& service : Services()) stage.registry->RegisterAPI(service);
        MakeDesktop().MoveWindow(0, 0, 640, 480);
        hl::PumpUntilIdle();
    }
    ~SpreadStage() override
    {
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        for (const auto& service : Services()) stage.registry->UnregisterAPI(service);
        for (const Veko::DataKey& key : records) quotes.service->RemoveExtData(key);
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    std::vector<Handle<Veko::Kernel::ServiceInterface>> Services()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()), Handle<Veko::Kernel::ServiceInterface>(advance.get()),
                 Handle<Veko::Kernel::ServiceInterface>(instructions.get()),
                 Handle<Veko::Kernel::ServiceInterface>(activities.get()) };
    }
    // A future with its record: product `product`, month order `order`, "2005" 77 for the main
    // contract, class `kind` ("3015").
    STKPTR AddFuture(int market, const std::wstring& code, const std::wstring& name, const std::wstring& product, int order,
                     bool main, int kind = 65)
    {
        Veko::BaseItemData item;
        item.MarketID = market;
        item.VKCode = code;
        item.Name = name;
        item.PriceRate = 10;
        item.Deci = 1;
        item.VolShowUnit = 1;
        item.GroupID = 0;
        quotes.AddItem(item, Veko::DynItemData());
        const STKPTR stock(market, code);
        Json::Value record(Json::objectValue);
        record[L"2004"] = product;
        record[L"2005"] = main ? 77 : 78;
        record[L"3015"] = kind;
        record[L"5"] = order;
        SetRecord(stock, record);
        return stock;
    }
    void SetRecord(const STKPTR& stock, const Json::Value& record)
    {
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = L"FuturesBaseData";
        quotes.service->SetExtDataRecord(key, record, false);
        records.push_back(key);
    }
    void RemoveRecord(const STKPTR& stock)
    {
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = L"FuturesBaseData";
        quotes.service->RemoveExtData(key);
    }
    // Last, bid and ask in tenths, with the current volume.
    void SetQuote(const STKPTR& stock, int now, int bid, int ask, double current = 1)
    {
        if (Veko::DynItemData* stored = quotes.service->LockQuote(stock)) {
            stored->Now = now;
            stored->Levels[0].BidPrice = bid;
            stored->Levels[0].AskPrice = ask;
            stored->CurrentVolume = current;
            quotes.service->UnlockQuote(stock);
        }
    }

    // The window as the provider makes it, placed and shown in the desktop; null on failure.
    zrfunc::CWCalendarSpreadReport* Open(int width = 620, int height = 460)
    {
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())) } };
        window = provider->CreateContentWindow(L"ArbCalendarSpreadReportChart", params);
        auto* made = dynamic_cast<zrfunc::CWCalendarSpreadReport*>(window.get());
        if (!made || !made->Report()) return made;
        made->SetParent(desktop->GetSafeHwnd());
        made->Move(0, 0, width, height);
        made->Show(true);
        // The ticks come from the test.
        made->Report()->KillTimer(zrfunc::SpreadTickTimer);
        hl::PumpUntilIdle();
        return made;
    }
    zrfunc::CDlgCalendarSpreadReport& Report() { return *dynamic_cast<zrfunc::CWCalendarSpreadReport&>(*window).Report(); }
    std::vector<std::wstring> MatrixCodes()
    {
        std::vector<std::wstring> codes;
        for (const zrfunc::QuoteItem& row : Report().rows) codes.push_back(row.key.VKCode);
        return codes;
    }
    // A push of the contract, as the subscription service's worker delivers it, then its post.
    void Push(const STKPTR& stock)
    {
        Veko::QuotePush push;
        push.Stock = stock;
        Report().OnQuoteUpdate(&push, Json::Value());
        hl::PumpUntilIdle();
    }

    zrfunctest::QuoteDataStage quotes { stage };
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<Veko::Interface::ContentWindowI> window;
    std::vector<Veko::DataKey> records;
};

}  // namespace spreadstage
