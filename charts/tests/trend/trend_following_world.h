// The world of the time-sharing chart's following, overlay and query-window tests: the trend
// world's services with a quote fake that also resolves contracts, names custom blocks and
// makes blocks; an instruction service whose "AddOvlpStk" answer the test sets; a field
// subscription service; an owner window with a persistent unit in the container; and a chart
// of rb2705 with an hour of today's minutes. Test thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingServices.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/trend/TrendGraph.h"
#include "charts/trend/TrendOwnerI.h"
#include "charts/trend/TrendQuoteSubscriber.h"
#include "charts/trendindex/CoordinateGraph.h"
#include "platform/headless.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/quote/Block.h"
#include "testing/HostWindow.h"
#include "testing/RecordingContentWindow.h"
#include "testing/RecordingQuoteSubscribeSvc.h"
#include "trend_world.h"

namespace trend_following_world {

using Veko::STKPTR;
using Veko::Utility::Handle;
using Veko::Utility::VirDate;

// The reader's verdict is dropped, so a mistyped text fails no check here and shows up only as an
// unexpected value in the test that uses it.
inline Json::Value Parsed(const std::wstring& text)
{
    Json::Value value;
    Json::Reader().parse(text, value);
    return value;
}

class FollowQuotes : public chartstest::TrendQuotes {
public:
    // A contract resolves when its code is in resolvable; the market is not looked at and the key
    // is left as it came.
    bool ResolveStock(STKPTR& key) override { return resolvable.count(key.VKCode) != 0; }
    STKPTR ValidStockOrFirst(const STKPTR& key) override
    {
        const auto found = replacements.find(key.VKCode);
        return found == replacements.end() ? key : found->second;
    }
    std::vector<std::wstring> GetCustomBlockIds() override { return customBlockIds; }
    BlockHandle GetOrCreateBlock(std::wstring blockId) override
    {
        // The subscript makes an empty entry for an unknown id and the reference fills it in
        // place, so a second request gets the same block. A block put in by the fixture's Block is
        // returned as it is, without an Identity.
        BlockHandle& block = blocks[blockId];
        if (!block) {
            block = BlockHandle(new Veko::Block);
            block->SetProperty(L"Identity", blockId);
        }
        return block;
    }
    // The interest goes into Amount. The candidate tests rank by volume plus interest: 100 with
    // 200 and 250 with 50 both score 300.
    void Quote(const STKPTR& stock, double volume, double interest)
    {
        Veko::DynItemData quote {};
        quote.Volume = volume;
        quote.Amount = interest;
        quotes[stock] = quote;
    }

    std::set<std::wstring> resolvable;
    std::map<std::wstring, STKPTR> replacements;
    std::vector<std::wstring> customBlockIds;
};

// The overlay dialog's answer is what "AddOvlpStk" returns.
class OverlayInstructions : public frametest::RecordingInstructSvc {
public:
    void Answer(const Json::Value& answer) { answers[L"AddOvlpStk"] = answer; }
};

class FieldSubscriptions : public chartstest::RecordingQuoteSubscribeSvc {
public:
    // The text is numbered after the request is stored, so the first one answers "Fields1". The
    // fields and options are ignored.
    std::wstring GetQuoteFields(const std::set<STKPTR>& stocks, const FieldNames&, const Json::Value&) override
    {
        asked.push_back(stocks);
        return L"Fields" + std::to_wstring(asked.size());
    }
    void RefreshSubscriptions(const Json::Value&) override { ++refreshes; }
    std::vector<std::set<STKPTR>> asked;
    int refreshes { 0 };
};

class FollowOwner : public TrendOwnerI {
public:
    int GetDayCount() override { return days; }
    void SetDayCount(int count) override { days = count; }
    Handle<Veko::Interface::ContentWindowI> GetContentWindow() override
    {
        return Handle<Veko::Interface::ContentWindowI>(window.get());
    }
    Json::Value GetParams() override { return {}; }

    Handle<chartstest::RecordingContentWindow> window { new chartstest::RecordingContentWindow };
    int days { 1 };
};

class FollowingFixture : public trendtest::TrendWorld {
public:
    // The services, the page's unit and the series are all in place before MakeChart, because the
    // chart looks for them while it is set up and given its contract.
    FollowingFixture()
    {
        GetWndMsgAgent();
        GetUIPropertyMgr();
        // The trend world's own quote fake leaves first so that follow takes its place; what a
        // test sets on quotes afterwards does not reach the chart.
        world.stage.registry->UnregisterAPI(quotes);
        world.stage.registry->RegisterAPI(follow);
        world.stage.registry->RegisterAPI(instructions);
        world.stage.registry->RegisterAPI(subscriptions);
        world.options->tree = Json::Value(Json::objectValue);
        world.stage.container->RegisterService(L"trend-following-unit", unit);
        owner.window->SetPersistentDataID(L"trend-following-unit");
        follow->Market(2000, Now);
        follow->Market(1000, Now);
        // The two lists pair up as starts and ends in minutes after midnight: 1260 to 1380 is
        // 21:00 to 23:00, and 540 to 615 is 9:00 to 10:15.
        follow->Item(rb, 100, { 1260, 540, 630, 810 }, { 1380, 615, 690, 900 });
        follow->Item(index, 100, { 570, 780 }, { 690, 900 });
        advance->refPrices[rb] = 3500;
        follow->Series(follow->TrendKey(rb), Minutes(Today, 9, 0, 60, 3490, 1));
    }
    // The chart goes first, while its services and window still exist. The pump then delivers what
    // it left posted, and only after that are the unit and the services taken away.
    ~FollowingFixture()
    {
        if (chart) {
            chart->OnDestroyElement();
            chart.reset();
        }
        platform::headless::PumpUntilIdle();
        world.stage.container->UnregisterService(L"trend-following-unit");
        world.stage.registry->UnregisterAPI(subscriptions);
        world.stage.registry->UnregisterAPI(instructions);
        world.stage.registry->UnregisterAPI(follow);
    }
    // The owner is given before Initialize and the contract last, once the chart has a size. The
    // empty date asks for the current day.
    CTrendGraph& MakeChart(int width = 600, int height = 400)
    {
        chart = std::make_unique<CTrendGraph>(&element);
        chart->SetOwner(&owner);
        chart->Initialize();
        chart->SetPos(0, 0, width, height);
        chart->ChangeStock(rb, VirDate());
        return *chart;
    }
    // Replaces a block already stored under the id. The chart finds it through GetOrCreateBlock,
    // which reads the same map.
    void Block(const std::wstring& id, const std::vector<STKPTR>& stocks)
    {
        Handle<Veko::Block> block(new Veko::Block);
        block->SetStocks(stocks);
        follow->blocks[id] = block;
    }
    // A series key put in the container's table, as the subscriber hands it over.
    std::int32_t Stored(const std::wstring& text) { return world.stage.container->AddString(text); }

    // Declared before element, which is built from its window and drawing context; members are
    // made in this order.
    chartstest::HostWindow host;
    ElementHost element { host.hwnd, host.record.dc };
    FollowOwner owner;
    Handle<FollowQuotes> follow { new FollowQuotes };
    Handle<OverlayInstructions> instructions { new OverlayInstructions };
    Handle<FieldSubscriptions> subscriptions { new FieldSubscriptions };
    Handle<Veko::Utility::JsonDataUnit> unit { new Veko::Utility::JsonDataUnit(Json::Value(Json::objectValue)) };
    // Empty until a test calls MakeChart, which the destructor allows for.
    std::unique_ptr<CTrendGraph> chart;
};

}  // namespace trend_following_world
