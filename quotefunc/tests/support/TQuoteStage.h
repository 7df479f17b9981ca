// The option T-quote over the real quote data of the process: the base quote data service over
// fixture instruments, the real quote subscription service, an options fake that answers the
// chains the test declares (counting the chain loads), a time service that counts calendar
// days, and recording activity and instruction services. The window is made by the
// component's provider for a page desktop, placed and shown as a page does.
//
// The shipped column configuration (the staged ColumnManager.json) gives the tabs' layouts, with
// the column and advanced data services over the same data and a user folder of the stage's own.
//
// Fixture chain: market 2000, underlyings "黄金" (months "黄金2704" over au2704 and "黄金2706"
// over au2706) and "铁矿石" (month "铁矿石2705" over i2705); the au2704 month has strikes
// 580, 600 and 620 (calls and puts, rate 100), au2706 one strike 600.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../quotedata/options/OptionInfo.h"
#include "advance/AdvanceDataSvc.h"
#include "boards/ColumnConfig.h"
#include "boards/ColumnSvc.h"
#include "options/tquote/DlgTReport.h"
#include "platform/codec.h"
#include "options/tquote/WTReport.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncApp.h"
#include "shell/ZRFuncCW.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "support/NullOptionsData.h"
#include "support/QuoteDataStage.h"
#include "support/ZRFuncStage.h"

namespace tquotestage {

using zrfunctest::Handle;
using Veko::STKPTR;
namespace hl = platform::headless;

struct FakeSeries {
    std::wstring group;
    std::wstring month;
    STKPTR subject;
    std::vector<STKPTR> options;  // in the order the service answers them
};

// The chains the test declares: a record per option, its strike key and expiry.
class TQuoteOptionsData : public logintest::NullOptionsDataSvc {
public:
    std::vector<std::wstring> groups;
    std::vector<FakeSeries> series;
    std::map<std::wstring, Veko::OptionInfo> records;
    std::map<std::wstring, int> strikes;
    std::map<std::wstring, Veko::Utility::VirDate> expiries;
    int chainLoads { 0 };

    std::vector<std::wstring> GetGroupsOfKinds(const std::vector<std::int32_t>&) override { return groups; }
    std::vector<std::wstring> GetGroupMonths(const std::wstring& group) override
    {
        std::vector<std::wstring> months;
        for (const FakeSeries& s : series)
            if (s.group == group) months.push_back(s.month);
        return months;
    }
    std::vector<STKPTR> GetSeriesOptionsOf(const std::wstring& group, const std::wstring& month) override
    {
        ++chainLoads;
        const FakeSeries* s = Find(group, month);
        return s ? s->options : std::vector<STKPTR>();
    }
    std::shared_ptr<STKPTR> FindSeriesSubjectOf(const std::wstring& group, const std::wstring& month) override
    {
        const FakeSeries* s = Find(group, month);
        return std::make_shared<STKPTR>(s ? s->subject : STKPTR());
    }
    std::shared_ptr<STKPTR> FindSeriesSubject(const std::wstring& key) override
    {
        const std::size_t bar = key.find(L'|');
        if (bar == std::wstring::npos) return std::make_shared<STKPTR>();
        return FindSeriesSubjectOf(key.substr(0, bar), key.substr(bar + 1));
    }
    std::wstring GetSeriesKeyOfOption(const STKPTR& option) override
    {
        for (const FakeSeries& s : series)
            for (const STKPTR& o : s.options)
                if (o == option) return s.group + L"|" + s.month;
        return {};
    }
    Veko::OptionInfo GetOptionInfo(const STKPTR& option) override
    {
        const auto found = records.find(option.VKCode);
        return found == records.end() ? Veko::OptionInfo() : found->second;
    }
    bool IsOption(const STKPTR& stock) override { return records.count(stock.VKCode) != 0; }
    std::int32_t GetStrikeValue(const STKPTR& option) override
    {
        const auto found = strikes.find(option.VKCode);
        return found == strikes.end() ? 0 : found->second;
    }
    bool GetExpiryDate(const STKPTR& option, Veko::Utility::VirDate& out) override
    {
        const auto found = expiries.find(option.VKCode);
        if (found == expiries.end()) return false;
        out = found->second;
        return true;
    }

private:
    const FakeSeries* Find(const std::wstring& group, const std::wstring& month) const
    {
        for (const FakeSeries& s : series)
            if (s.group == group && s.month == month) return &s;
        return nullptr;
    }
};

// Whole calendar days between two dates, as the platform's time service counts them.
class CalendarTimeSvc : public frametest::ManualTimeSvc {
public:
    std::int32_t DaysBetweenDates(const VirDate& from, const VirDate& to) override
    {
        using namespace std::chrono;
        const auto day = [](const VirDate& d) {
            return sys_days(year(d.Year) / month(unsigned(d.Month)) / std::chrono::day(unsigned(d.Day)));
        };
        return static_cast<std::int32_t>((day(to) - day(from)).count());
    }
};

class TQuoteStage : public zrfunctest::ZRFuncStage {
public:
    explicit TQuoteStage(int dpi = 96) : ZRFuncStage(dpi)
    {
        // The DPI factors are measured once per process: at this stage's DPI.
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        quotes.AddMarket(2000, L"上期所");
        AddItem(L"au2704", L"黄金2704");
        AddItem(L"au2706", L"黄金2706");
        AddItem(L"i2705", L"铁矿石2705");
        for (const int strike : { 580, 600, 620 }) {
            AddOption(L"au2704", L"C", strike);
            AddOption(L"au2704", L"P", strike);
        }
        AddOption(L"au2706", L"C", 600);
        AddOption(L"au2706", L"P", 600);
        options->groups = { L"铁矿石", L"黄金" };
        options->series = { { L"黄金", L"黄金2704", STKPTR(2000, L"au2704"), Stocks(L"au2704", { 580, 600, 620 }) },
                            { L"黄金", L"黄金2706", STKPTR(2000, L"au2706"), Stocks(L"au2706", { 600 }) },
                            { L"铁矿石", L"铁矿石2705", STKPTR(2000, L"i2705"), {} } };
        users->dataFolder = platform::Utf8ToWide(userFolder.Path().string());
        zrfunc::LoadColumnConfig(app, platform::Utf8ToWide(VEKO_STAGE_CFG_DIR) + L"/UICfg/ColumnManager.json");
        columns = Handle<zrfunc::ColumnSvc>(new zrfunc::ColumnSvc);
        for (const auto& service : Services()) stage.registry->RegisterAPI(service);
        MakeDesktop().MoveWindow(0, 0, 640, 480);
        hl::PumpUntilIdle();
    }
    ~TQuoteStage() override
    {
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        for (const auto& service : Services()) stage.registry->UnregisterAPI(service);
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
    }

    std::vector<Handle<Veko::Kernel::ServiceInterface>> Services()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(options.get()), Handle<Veko::Kernel::ServiceInterface>(subscriptions.get()),
                 Handle<Veko::Kernel::ServiceInterface>(activities.get()), Handle<Veko::Kernel::ServiceInterface>(time.get()),
                 Handle<Veko::Kernel::ServiceInterface>(instructions.get()), Handle<Veko::Kernel::ServiceInterface>(advance.get()),
                 Handle<Veko::Kernel::ServiceInterface>(users.get()), Handle<Veko::Kernel::ServiceInterface>(columns.get()) };
    }
    STKPTR AddItem(const std::wstring& code, const std::wstring& name, int rate = 100)
    {
        Veko::BaseItemData item;
        item.MarketID = 2000;
        item.VKCode = code;
        item.Name = name;
        item.PriceRate = rate;
        item.Deci = rate >= 1000 ? 3 : rate >= 100 ? 2 : rate >= 10 ? 1 : 0;
        item.VolShowUnit = 1;
        item.GroupID = 0;
        quotes.AddItem(item, Veko::DynItemData());
        return STKPTR(2000, code);
    }
    // An option of the underlying's month: its item, record, strike key and expiry.
    STKPTR AddOption(const std::wstring& underlying, const std::wstring& side, int strike)
    {
        const std::wstring code = underlying + side + std::to_wstring(strike);
        const std::wstring month = underlying.substr(2);
        AddItem(code, L"黄金" + month + (side == L"C" ? L"购" : L"沽") + std::to_wstring(strike));
        Veko::OptionInfo record;
        record.SeriesText = underlying + L"-" + side;
        record.UnderlyingCode = underlying;
        record.SetCallPut(side == L"C" ? -1 : 1);
        record.SetKind(110);
        record.SetStrikeValue(strike * 100);
        record.SetPriceRate(100);
        options->records[code] = record;
        options->strikes[code] = strike * 100;
        options->expiries[code] = Veko::Utility::VirDate(2099, 3, 25);
        return STKPTR(2000, code);
    }
    static std::vector<STKPTR> Stocks(const std::wstring& underlying, const std::vector<int>& strikes)
    {
        std::vector<STKPTR> out;
        for (const int strike : strikes)
            for (const wchar_t* side : { L"C", L"P" }) out.emplace_back(2000, underlying + side + std::to_wstring(strike));
        return out;
    }
    void SetQuote(const STKPTR& stock, const Veko::DynItemData& quote)
    {
        if (Veko::DynItemData* stored = quotes.service->LockQuote(stock)) {
            *stored = quote;
            quotes.service->UnlockQuote(stock);
        }
    }
    void SetLast(const STKPTR& stock, int now)
    {
        Veko::DynItemData quote = Quote(stock);
        quote.Now = now;
        SetQuote(stock, quote);
    }
    Veko::DynItemData Quote(const STKPTR& stock)
    {
        Veko::DynItemData quote;
        quotes.service->CopyQuote(stock, &quote, sizeof quote);
        return quote;
    }

    // The window as the provider makes it, placed and shown in the desktop; null on failure.
    zrfunc::CWTReport* Open(Veko::Interface::ContentWindowParams params = {})
    {
        params.emplace(L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop->GetSafeHwnd())));
        window = provider->CreateContentWindow(L"OptionTReportChart", params);
        auto* made = dynamic_cast<zrfunc::CWTReport*>(window.get());
        if (!made || !made->Dialog()) return made;
        made->SetParent(desktop->GetSafeHwnd());
        made->Move(0, 0, 620, 460);
        made->Show(true);
        hl::PumpUntilIdle();
        return made;
    }
    zrfunc::CDlgTReport& Dialog() { return *dynamic_cast<zrfunc::CWTReport&>(*window).Dialog(); }
    // A push of the contract, as the subscription service's worker delivers it, then its post.
    void Push(const STKPTR& stock)
    {
        Veko::QuotePush push;
        push.Stock = stock;
        Dialog().OnQuoteUpdate(&push, Json::Value());
        hl::PumpUntilIdle();
    }
    // The active contracts the linkage activities named, in order.
    std::vector<std::wstring> LinkedStocks() const
    {
        std::vector<std::wstring> stocks;
        for (const auto& call : activities->calls)
            if (call.operation == "DoActivity") stocks.push_back(call.record[L"ActivityParam"][L"Stock"].asString());
        return stocks;
    }

    frametest::ScratchFolder userFolder { "tquote_user_" + std::to_string(NextStageNumber()) };
    zrfunctest::QuoteDataStage quotes { stage };
    zrfunc::CZRFuncApp app;
    Handle<Veko::AdvanceDataSvc> advance { new Veko::AdvanceDataSvc };
    Handle<frametest::FakeUserMgrSvc> users { new frametest::FakeUserMgrSvc };
    // Made over the loaded configuration.
    Handle<zrfunc::ColumnSvc> columns;
    Handle<TQuoteOptionsData> options { new TQuoteOptionsData };
    Handle<Veko::QuoteSubscribeSvc> subscriptions { new Veko::QuoteSubscribeSvc };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<CalendarTimeSvc> time { new CalendarTimeSvc };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<Veko::Interface::ContentWindowI> window;

private:
    static int NextStageNumber()
    {
        static int number = 0;
        return ++number;
    }
};

}  // namespace tquotestage
