// The info-panel tests' stage: a real container (string table, data tree, data units) with
// recording message centres, an API registry holding fakes of the quote data, advanced data,
// option, virtual-contract and subscription services, a host window, and a panel element that
// counts its paints behind a content window that hands it the agent's calls as a page's would.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/infopanels/IIQuoteSubscriber.h"
#include "charts/infopanels/ItemInfoGraph.h"
#include "controls/CustomTab.h"
#include "component/ComponentFakes.h"
#include "kernel/Container.h"
#include "platform/headless.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/window/ContentWindow.h"
#include "testing/HostWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "testing/TrendServiceFakes.h"
#include "../../../sdk/tests/component/NullVStockMgr.h"

namespace infopaneltest {

using Veko::STKPTR;
using Veko::Utility::Handle;

// Items with groups, quote blocks, blocks and "ProductInfo" answers; counts the item look-ups.
class PanelQuotes : public chartstest::TrendQuotes {
public:
    // An item of its own group of the given kind.
    void Add(const STKPTR& key, int groupKind, int decimals = 0)
    {
        Item(key, groupKind, {}, {}, 1, decimals);
        items[key].VKCode = key.VKCode;
        items[key].AskBidCount = 5;
    }
    void AddBlock(const std::wstring& name, const std::vector<STKPTR>& stocks)
    {
        Handle<Veko::Block> block(new Veko::Block);
        block->SetName(name);
        block->SetStocks(stocks);
        blocks[name] = block;
    }
    void Quote(const STKPTR& key, double volume, double openInterest)
    {
        Veko::DynItemData& quote = quotes[key];
        quote.Volume = volume;
        quote.Amount = openInterest;
    }

    std::shared_ptr<Veko::BaseItemData> GetItemData(const STKPTR& key) override
    {
        ++lookups[key.ToText()];
        return TrendQuotes::GetItemData(key);
    }
    BlockHandle FindBlock(std::wstring blockId) override
    {
        const auto found = blocks.find(blockId);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    Json::Value GetExtData(const Veko::DataKey& key, bool) override
    {
        const auto found = productInfo.find(key.Stock.ToText());
        return key.DataType == L"ProductInfo" && found != productInfo.end() ? found->second : Json::Value();
    }
    STKPTR ValidStockOrFirst(const STKPTR& key) override { return key; }
    BlockHandle GetFavouritesBlock() override { return favourites; }
    void DropSeries(const Veko::DataKey& key) override { dropped.push_back(key.ToText()); }
    // Tick series by key; `growth` records join a series between its count and its copy, as
    // trades arriving meanwhile would.
    std::int32_t GetSeriesData(const Veko::DataKey& key, void* buf, std::int32_t len, std::int32_t* count) override
    {
        const auto found = tickSeries.find(key.ToText());
        if (found == tickSeries.end()) return TrendQuotes::GetSeriesData(key, buf, len, count);
        ++tickReads;
        std::vector<Veko::TickRecord>& records = found->second;
        for (int i = 0; buf && i < growth; ++i) {
            Veko::TickRecord next = records.empty() ? Veko::TickRecord {} : records.back();
            ++next.Serial;
            next.Volume += 1;
            records.push_back(next);
        }
        const int have = static_cast<int>(records.size());
        if (count) *count = have;
        if (!buf) return have * static_cast<int>(Veko::TickRecord::Size);
        const int fit = std::min(have, len / static_cast<int>(Veko::TickRecord::Size));
        for (int i = 0; i < fit; ++i) records[i].Encode(static_cast<std::uint8_t*>(buf) + i * Veko::TickRecord::Size);
        return fit * static_cast<int>(Veko::TickRecord::Size);
    }

    std::map<std::wstring, BlockHandle> blocks;
    BlockHandle favourites;
    std::map<std::wstring, Json::Value> productInfo;
    std::map<std::wstring, int> lookups;
    std::vector<std::wstring> dropped;
    std::map<std::wstring, std::vector<Veko::TickRecord>> tickSeries;
    int growth { 0 };
    int tickReads { 0 };
};

// Leaves its default instrument in the caller's key.
class PanelAdvance : public chartstest::NullAdvanceData {
public:
    std::int8_t GetStockBlockValue(STKPTR& stock, std::wstring& block, bool, std::int32_t) override
    {
        ++defaultsAsked;
        stock = defaultStock;
        block = defaultBlock;
        return 1;
    }
    // The marker is no value.
    std::int32_t PickValidValue(std::int32_t first, std::int32_t second) override
    {
        return first == static_cast<std::int32_t>(0x80000000) ? second : first;
    }
    std::int32_t GetRefPriceByKind(const STKPTR& key, std::int32_t kind) override
    {
        refKinds.push_back(kind);
        const auto found = refs.find(key);
        return found == refs.end() ? 0 : found->second;
    }
    double GetPriceChangePercent(const STKPTR& key, std::int32_t) override
    {
        const auto found = changes.find(key);
        return found == changes.end() ? 0 : found->second;
    }
    std::wstring GetStockBlockName(const STKPTR& stock, bool) override
    {
        const auto found = stockBlocks.find(STKPTR(stock.MarketID, stock.VKCode));
        return found == stockBlocks.end() ? std::wstring() : found->second;
    }
    // A stock is in its system block and in the blocks listed for it in `members`.
    bool IsStockInBlock(const STKPTR& stock, const std::wstring& blockId) override
    {
        const STKPTR key(stock.MarketID, stock.VKCode);
        return GetStockBlockName(key, true) == blockId || members.count({ key, blockId }) > 0;
    }
    std::map<STKPTR, std::int32_t> refs;
    std::map<STKPTR, double> changes;
    std::set<std::pair<STKPTR, std::wstring>> members;
    // The system block each stock belongs to; none for the others.
    std::map<STKPTR, std::wstring> stockBlocks;
    std::vector<std::int32_t> refKinds;
    STKPTR defaultStock { 2000, L"au2702" };
    std::wstring defaultBlock { L"MARKET_2000" };
    int defaultsAsked { 0 };
};

class PanelVirtuals : public sdktest::NullVStockMgr {
public:
    bool IsVirtualContract(const STKPTR& key) override { return contracts.count(key) != 0; }
    std::vector<Veko::Interface::VStockLeg> GetLegs(const STKPTR& key) override
    {
        legKeys.push_back(key);
        const auto found = legs.find(STKPTR(key.MarketID, key.VKCode));
        return found == legs.end() ? std::vector<Veko::Interface::VStockLeg>() : found->second;
    }
    void GetVStockInfo(Json::Value& info, const STKPTR& key) override
    {
        const auto found = infos.find(STKPTR(key.MarketID, key.VKCode));
        if (found != infos.end()) info = found->second;
    }
    std::set<STKPTR> contracts;
    std::map<STKPTR, std::vector<Veko::Interface::VStockLeg>> legs;
    std::map<STKPTR, Json::Value> infos;
    std::vector<STKPTR> legKeys;
};

// Answers each quote-field request with a text of its own and keeps what was asked.
class PanelSubscribeSvc : public chartstest::RecordingQuoteSubscribeSvc {
public:
    std::wstring GetQuoteFields(const std::set<STKPTR>& stocks, const FieldNames& fields, const Json::Value&) override
    {
        fieldRequests.push_back({ stocks, fields });
        return L"answer" + std::to_wstring(fieldRequests.size());
    }
    std::vector<std::pair<std::set<STKPTR>, FieldNames>> fieldRequests;
};

struct PanelStage {
    PanelStage()
    {
        // The stage stands for a container of its own: services the library kept once found
        // from the one before (another test's alarm manager) are not this stage's.
        Veko::Kernel::g_containerGeneration.fetch_add(1, std::memory_order_acq_rel);
        // Made before the centres: the process's manager registers nothing on them, so what
        // they record is the panels' own.
        GetWndMsgAgent();
        GetUIPropertyMgr();
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, normal);
        container->RegisterService(HPMsgCenterName, highPerformance);
        registry->RegisterAPI(quotes);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(options);
        registry->RegisterAPI(virtuals);
        registry->RegisterAPI(subscriptions);
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        GetWndMsgAgent();
        SetDataQueueControl(true);
    }
    ~PanelStage()
    {
        platform::headless::PumpUntilIdle();
        SetDataQueueControl(true);
    }

    // A data unit registered in the container; its name.
    std::wstring AddUnit(const Json::Value& value = Json::Value(Json::objectValue))
    {
        return SaveJsonDataUnit(value);
    }
    Handle<Veko::Utility::JsonDataUnit> Unit(const std::wstring& name)
    {
        return Handle<Veko::Utility::JsonDataUnit>::DynamicCast(container->GetService(name));
    }

    // Destroyed last, once the scope handed the library back the container before: what the
    // library kept from this stage is not handed out after it.
    struct GenerationOnLeave {
        ~GenerationOnLeave() { Veko::Kernel::g_containerGeneration.fetch_add(1, std::memory_order_acq_rel); }
    } leave;
    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<componenttest::RecordingMsgCenter> normal { new componenttest::RecordingMsgCenter };
    Handle<componenttest::RecordingHPMsgCenter> highPerformance { new componenttest::RecordingHPMsgCenter };
    Handle<PanelQuotes> quotes { new PanelQuotes };
    Handle<PanelAdvance> advance { new PanelAdvance };
    Handle<frametest::RecordingOptionSvc> options { new frametest::RecordingOptionSvc };
    Handle<PanelVirtuals> virtuals { new PanelVirtuals };
    Handle<PanelSubscribeSvc> subscriptions { new PanelSubscribeSvc };
    chartstest::HostWindow host;
};

// Counts its paints and what reached the order-area and list seams.
class CountingPanel : public CItemInfoGraph {
public:
    using CItemInfoGraph::CItemInfoGraph;
    bool Paint(HDC dc, const RECT* clip) override
    {
        ++paints;
        return CItemInfoGraph::Paint(dc, clip);
    }
    void ReloadList(int value) override
    {
        ++reloads;
        CItemInfoGraph::ReloadList(value);
    }
    void RequestSeries(const std::wstring& dataType) override { seriesRequests.push_back(dataType); }
    void SortRows() override { ++sorts; }
    void MeasureRows() override { ++measures; }
    void UpdateEmbeddedOrderArea() override { ++orderAreaUpdates; }
    int paints { 0 };
    int reloads { 0 };
    int sorts { 0 };
    int measures { 0 };
    int orderAreaUpdates { 0 };
    std::vector<std::wstring> seriesRequests;
};

// What a page's content window does for a panel: holds its data units, takes the agent's calls
// and hands them to the panel, recording each (and the size of 5121's array).
class PanelOwner : public Veko::Kernel::ContentWindow {
public:
    int OnMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        messages.push_back(message);
        if (message == ItemInfoCentreNoticeMsg) {
            const auto* array = reinterpret_cast<const Json::Value*>(lParam);
            noticeSizes.push_back(array->size());
        }
        return panel ? panel->OnMsg(message, nullptr, wParam, lParam) : 1;
    }
    CItemInfoGraph* panel { nullptr };
    std::vector<UINT> messages;
    std::vector<Json::ArrayIndex> noticeSizes;
};

// A panel of the given mode on the stage's host, owned by a recording window with a persistent
// and a transient data unit, placed and shown.
struct OwnedPanel {
    OwnedPanel(PanelStage& stage, int mode = 1, const std::wstring& type = L"", bool initialize = true)
        : owner(new PanelOwner)
    {
        persistentName = stage.AddUnit();
        transientName = stage.AddUnit();
        owner->SetPersistentDataID(persistentName);
        owner->SetTransientDataID(transientName);
        panel = std::make_unique<CountingPanel>(&stage.host.record, mode, type);
        owner->panel = panel.get();
        panel->SetOwner(CItemInfoGraph::OwnerHandle(owner));
        panel->SetPos(0, 0, 300, 400);
        if (initialize) panel->Initialize();
        persistent = stage.Unit(persistentName);
        transient = stage.Unit(transientName);
    }
    ~OwnedPanel()
    {
        panel->OnDestroyElement();
        panel->ReleaseOwner();
        owner->panel = nullptr;
        platform::headless::PumpUntilIdle();
        panel.reset();
    }
    void SetActiveStock(const Json::Value& value)
    {
        Json::Value data = persistent->GetData();
        data[L"ActiveStock"] = value;
        persistent->SetData(data);
    }
    std::wstring ActiveStock() const { return persistent->GetData().get(L"ActiveStock", Json::Value()).asString(); }

    Handle<PanelOwner> owner;
    std::unique_ptr<CountingPanel> panel;
    std::wstring persistentName, transientName;
    Handle<Veko::Utility::JsonDataUnit> persistent, transient;
};

}  // namespace infopaneltest
