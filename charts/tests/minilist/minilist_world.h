// The mini quote list's test world: one chart theme with distinct colours for every name the
// list draws with and pinned fonts, made before the process's UI property manager; base quote
// and advanced data fakes with markets, blocks and a favourites block; a recording owner; and
// a host window whose DC the wrapper paints on. Test thread only.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "controls/CustomScrollBar.h"
#include "kernel/HPMsgCenter.h"
#include "sdk/component/MsgCenterAccess.h"
#include "subscribe/QuoteSubscribeSvc.h"
#include "platform/headless.h"
#include "platform/module.h"
#include "sdk/quote/Block.h"
#include "sdk/component/DoI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "testing/ChartTheme.h"
#include "sdk/window/ContentWindow.h"
#include "testing/TrendServiceFakes.h"

namespace minilist_world {

inline constexpr COLORREF Background = RGB(10, 20, 30);
inline constexpr COLORREF ActiveRow = RGB(60, 60, 0);
inline constexpr COLORREF Boundary = RGB(120, 0, 0);
inline constexpr COLORREF TabText = RGB(200, 200, 200);
inline constexpr COLORREF StripBack = RGB(30, 40, 50);
inline constexpr COLORREF SelectedText = RGB(0, 200, 0);
inline constexpr COLORREF HoverText = RGB(200, 0, 200);
inline constexpr COLORREF PriceUp = RGB(255, 0, 255);
inline constexpr COLORREF PriceDown = RGB(0, 255, 255);
inline constexpr COLORREF PriceFlat = RGB(0, 0, 255);
inline constexpr COLORREF FlashUp = RGB(255, 128, 0);
inline constexpr COLORREF FlashDown = RGB(0, 128, 255);
inline constexpr COLORREF FlashFlat = RGB(128, 128, 255);
inline constexpr COLORREF Name = RGB(250, 250, 250);
inline constexpr COLORREF CustomName = RGB(0, 250, 0);
inline constexpr COLORREF Code = RGB(180, 180, 0);
inline constexpr COLORREF MainMark = RGB(250, 0, 0);
inline constexpr COLORREF SubMainMark = RGB(0, 0, 250);

class MiniQuotes : public chartstest::TrendQuotes {
public:
    std::vector<std::int32_t> GetMarketIDs() override
    {
        std::vector<std::int32_t> ids;
        for (const auto& [id, stocks] : marketStocks) ids.push_back(id);
        return ids;
    }
    std::shared_ptr<StockList> GetMarketStocks(std::int32_t marketId) override
    {
        const auto found = marketStocks.find(marketId);
        return found == marketStocks.end() ? nullptr : std::make_shared<StockList>(found->second);
    }
    BlockHandle FindBlock(std::wstring blockId) override
    {
        const auto found = blocks.find(blockId);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    BlockHandle GetFavouritesBlock() override { return favourites; }
    // Plays the user market's walk events to the listener, as the quote data service does.
    void SetUserMarketListener(Veko::Utility::Handle<Veko::Utility::Shared> listener) override
    {
        auto* walker = dynamic_cast<Veko::Interface::DoI*>(listener.get());
        if (!walker) return;
        for (const auto& event : marketWalk) {
            Json::Value result;
            walker->Do(result, event);
        }
    }
    // The block ids listed for the filter's "板块分类" value, in the order kept.
    std::vector<std::wstring> FindBlocks(const TextMap& filter) override
    {
        const auto category = filter.find(L"板块分类");
        if (category == filter.end()) return {};
        const auto found = categories.find(category->second);
        return found == categories.end() ? std::vector<std::wstring>() : found->second;
    }

    // An instrument with an item record: name, price divisor, decimals, main-contract mark.
    void Instrument(const Veko::STKPTR& stock, const std::wstring& name, int divisor = 1, int decimals = 0, int mark = 0)
    {
        Veko::BaseItemData item;
        item.MarketID = stock.MarketID;
        item.VKCode = stock.VKCode;
        item.Name = name;
        item.PriceRate = divisor;
        item.Deci = decimals;
        item.MainContractMark = mark;
        items[stock] = item;
    }
    void Price(const Veko::STKPTR& stock, int now)
    {
        Veko::DynItemData quote {};
        quote.Now = now;
        quotes[stock] = quote;
    }
    BlockHandle AddBlock(const std::wstring& id, const std::wstring& name, const std::vector<Veko::STKPTR>& stocks)
    {
        BlockHandle block(new Veko::Block);
        block->SetIdentity(id);
        block->SetName(name);
        block->SetStocks(stocks);
        blocks[id] = block;
        return block;
    }
    void Reset()
    {
        items.clear();
        quotes.clear();
        marketStocks.clear();
        blocks.clear();
        categories.clear();
        marketWalk.clear();
        favourites = BlockHandle();
    }

    std::map<int, StockList> marketStocks;
    std::map<std::wstring, BlockHandle> blocks;
    std::map<std::wstring, std::vector<std::wstring>> categories;
    std::vector<std::map<std::wstring, std::wstring>> marketWalk;
    BlockHandle favourites;
};

// The real subscription service whose field requests answer with an id at once (the quote
// sessions that would carry them are not part of this world) and are recorded.
class FieldAnsweringSubscriptions : public Veko::QuoteSubscribeSvc {
public:
    std::wstring QueryStocksInfo(const std::wstring& blockId, const FieldNames& fields, const Json::Value&) override
    {
        std::lock_guard guard(lock);
        requests.push_back(L"block " + blockId + L" " + std::to_wstring(fields.size()));
        return L"Q" + std::to_wstring(requests.size());
    }
    std::wstring GetQuoteFields(const std::set<Veko::STKPTR>& stocks, const FieldNames& fields, const Json::Value&) override
    {
        std::lock_guard guard(lock);
        requests.push_back(L"stocks " + std::to_wstring(stocks.size()) + L" " + std::to_wstring(fields.size()));
        return L"Q" + std::to_wstring(requests.size());
    }

    std::mutex lock;
    std::vector<std::wstring> requests;
};

struct World {
    World()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        Veko::Utility::SetScreenDpiReaderForTesting([](int& x, int& y) {
            x = y = 96;
            return true;
        });
        stage.Color(L"背景色", Background);
        stage.Color(L"激活行背景色", ActiveRow);
        stage.Color(L"分界线颜色", Boundary);
        stage.Color(L"内容窗口页签普通文字色", TabText);
        stage.Color(L"复式行情页签背景色", StripBack);
        stage.Color(L"内容窗口页签选中文字色", SelectedText);
        stage.Color(L"内容窗口页签悬停文字色", HoverText);
        stage.Color(L"价格涨颜色", PriceUp);
        stage.Color(L"价格跌颜色", PriceDown);
        stage.Color(L"价格平颜色", PriceFlat);
        stage.Color(L"上涨闪烁文字颜色", FlashUp);
        stage.Color(L"下跌闪烁文字颜色", FlashDown);
        stage.Color(L"平盘闪烁文字颜色", FlashFlat);
        stage.Color(L"名称", Name);
        stage.Color(L"自选股名称颜色", CustomName);
        stage.Color(L"代码", Code);
        stage.Color(L"主力文字颜色", MainMark);
        stage.Color(L"次主力文字颜色", SubMainMark);
        for (const wchar_t* font : { L"Mini行情列表名称", L"Mini行情列表数字", L"表头字体", L"通用更小汉字", L"报表页签字体" })
            stage.Font(font, L"DejaVu Sans", 12);
        stage.stage.registry->RegisterAPI(quotes);
        stage.stage.registry->RegisterAPI(advance);
        // The real subscription service over a running high-performance centre.
        hp->Start();
        stage.stage.container->RegisterService(HPMsgCenterName, hp);
        stage.stage.registry->RegisterAPI(Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI>(subscriptions.get()));
        GetWndMsgAgent();
        GetUIPropertyMgr()->settings.changeMethod = 1;
    }

    chartstest::ChartStage stage;
    Veko::Utility::Handle<MiniQuotes> quotes { new MiniQuotes };
    Veko::Utility::Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    Veko::Utility::Handle<Veko::Kernel::HPMsgCenter> hp { new Veko::Kernel::HPMsgCenter };
    Veko::Utility::Handle<FieldAnsweringSubscriptions> subscriptions { new FieldAnsweringSubscriptions };
};

// Made once: the UI property manager lives as long as the process.
inline World& TheWorld()
{
    static World* world = new World;
    return *world;
}

// The combined window's side of element messages: each is recorded and offered to the wrapper.
class ForwardingWindow : public Veko::Kernel::ContentWindow {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        return wrap ? wrap->OnMsg(message, nullptr, wParam, lParam) : 0;
    }

    CMiniQuotationListWrap* wrap {};
    std::vector<UINT> messages;
};

// The combined window as the selector reads it: its persistent data.
class PersistentWindow : public Veko::Kernel::ContentWindow {
public:
    explicit PersistentWindow(const Json::Value& data) : unit(new Veko::Utility::JsonDataUnit(data)) {}
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> GetPersistentDataUnit(std::int32_t) override { return unit; }

    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> unit;
};

// A market selector: its persistent data names the market type.
inline void MakeMarketSelector(CQLSelector& selector)
{
    Json::Value data(Json::objectValue);
    data[L"QLSelectorType"] = L"SelectorMarket";
    Veko::Utility::Handle<PersistentWindow> window(new PersistentWindow(data));
    selector.Init(window.get());
}

class RecordingOwner : public MiniListOwnerI, public Veko::Interface::Do2I {
public:
    Veko::STKPTR GetCurrentStock() override { return current; }
    std::wstring GetActiveBlockText() override { return {}; }
    Veko::Interface::Do2I* GetDo2() override { return this; }
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetMsgTarget() override { return target; }
    Json::Value Do(const Json::Value& input) override
    {
        commands.push_back(input);
        // As the combined window does: the instrument becomes its current one.
        if (input[L"Function"].asString() == L"ChangeStock") current = Veko::STKPTR::FromText(input[L"Stock"].asString().c_str());
        return Json::Value();
    }

    Veko::STKPTR current;
    std::vector<Json::Value> commands;
    Veko::Utility::Handle<ForwardingWindow> target { new ForwardingWindow };
};

// A visible top-level window for the wrapper to paint on.
class PageWindow {
public:
    PageWindow(int width = 400, int height = 400)
    {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW existing;
        if (!GetClassInfoExW(instance, L"MiniListTestPage", &existing)) {
            WNDCLASSEXW wc;
            wc.lpfnWndProc = DefWindowProcW;
            wc.hInstance = instance;
            wc.lpszClassName = L"MiniListTestPage";
            RegisterClassExW(&wc);
        }
        hwnd = CreateWindowExW(0, L"MiniListTestPage", L"page", WS_POPUP | WS_VISIBLE, 50, 50, width, height, HWND(),
                               HMENU(), instance, nullptr);
        platform::headless::PumpUntilIdle();
    }
    ~PageWindow()
    {
        DestroyWindow(hwnd);
        platform::headless::PumpUntilIdle();
    }
    PageWindow(const PageWindow&) = delete;
    PageWindow& operator=(const PageWindow&) = delete;

    HWND hwnd;
};

}  // namespace minilist_world
