// The alarm service: a 20-entry page of the condition-order list merged into 2,000 held orders,
// then one status push, against parsing the same page's text alone with ParseJsonText (target:
// at most 2x).
#include <benchmark/benchmark.h>

#include <string>

#include "component/ComponentFakes.h"
#include "sdk/util/JsonConvert.h"
#include "tools/alarms/AlarmMgr.h"
#include "tools/alarms/AlarmSvc.h"

namespace {

using Veko::Utility::Handle;

constexpr int Held = 2000;
constexpr int PageSize = 20;

// The condition value an editor sends for rb2705 with a price limit.
std::wstring ConditionValue(int id)
{
    // The price limit varies with the id from 3500 to 3599: id 1000 gives 3500 and id 1019 gives
    // 3519.
    return LR"({"AlertAction":{"PlaySound":{"Enabled":true,"File":"./Sound/alarm.wav"},"PopupTips":{"Enabled":true,"Msg":"test"}},)"
           LR"("ConditionChoiced":1,"ConditionList":[{"AmountUpLimit":{"Enabled":false,"Value":0},"CurVolUpLimit":{"Enabled":false,"Value":0},)"
           LR"("PriceDownLimit":{"Enabled":false,"Value":0},"PriceUpLimit":{"Enabled":true,"Value":)" +
           std::to_wstring(3500 + id % 100) +
           LR"(},"VolumeUpLimit":{"Enabled":false,"Value":0}}],"CustomerId":"VKCLOUD",)"
           LR"("Stock":{"ContractCode":"RB2705","MarketID":2000,"VKCode":"rb2705"},"Version":"2021-11-19"})";
}

Json::Value Entry(int id)
{
    Json::Value entry(Json::objectValue);
    entry[L"id"] = id;
    entry[L"status"] = L"22";
    entry[L"source"] = L"PC";
    entry[L"type"] = L"3";
    entry[L"subType"] = L"a";
    // The value doesn't fit in 32 bits, hence the LL literal and the explicit Int64. Adding the id
    // gives each order its own time.
    entry[L"createTime"] = Json::Int64(1700000000000LL + id);
    entry[L"updateTime"] = Json::Int64(1700000000000LL + id);
    entry[L"cFlag"] = L"0";
    entry[L"note"] = L"";
    // Stored as a string that itself contains JSON, so parsing the page yields this text unescaped
    // but not parsed any further.
    entry[L"conditionValue"] = ConditionValue(id);
    return entry;
}

// Ids run from first to first + count - 1, while total is Held whatever the size of the page.
Json::Value Page(int first, int count)
{
    Json::Value answer(Json::objectValue);
    answer[L"code"] = L"0";
    answer[L"msg"] = L"";
    for (int id = first; id < first + count; ++id) answer[L"result"][L"list"].append(Entry(id));
    answer[L"result"][L"total"] = Held;
    return answer;
}

// Member order matters: registry and scope use container, the two alarm objects are created once
// the scope exists, and page is parsed from pageText. The constructor body runs after all of them.
struct Stage {
    Stage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(alarmMgr);
        registry->RegisterAPI(alarmSvc);
        // Twenty replies of 100 entries, starting at ids 1, 101 and so on up to 1901, fill the
        // service with ids 1 to 2000.
        for (int first = 1; first <= Held; first += 100) alarmSvc->OnQueryReply(Page(first, 100));
    }

    Handle<componenttest::FakeContainer> container { new componenttest::FakeContainer };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<zrtools::AlarmMgr> alarmMgr { new zrtools::AlarmMgr };
    Handle<zrtools::AlarmSvc> alarmSvc { new zrtools::AlarmSvc };
    // A page from the middle of the list, as its answer text and parsed.
    std::wstring pageText { Page(Held / 2, PageSize).toFastString() };
    Json::Value page { ParseJsonText(pageText) };
    // Parsed here, like the page, so that the timed loop hands over ready values and pays only for
    // the service's own handling.
    Json::Value push { ParseJsonText(LR"({"msg_type": "5", "par": "23,1500", "content": "停止", "msg_id": ""})") };
};

Stage& TheStage()
{
    static Stage stage;
    return stage;
}

void BM_PageIntoHeldOrdersAndAPush(benchmark::State& state)
{
    Stage& stage = TheStage();
    for (auto _ : state) {
        // The page carries ids 1000 to 1019, which the service already holds, so each pass has to
        // match existing orders instead of adding new ones.
        stage.alarmSvc->OnQueryReply(stage.page);
        stage.alarmSvc->OnPushMessage(stage.push);
    }
    // Merging known ids must leave the count at 2,000. A wrong count turns the result into an
    // error, so a broken merge can't pass for a fast one.
    if (stage.alarmSvc->CurrentCount() != std::size_t(Held)) state.SkipWithError("orders lost or doubled");
    // Counts the 20 page entries and not the push, the same as the parsing benchmark, so the two
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * PageSize);
}
BENCHMARK(BM_PageIntoHeldOrdersAndAPush)->Unit(benchmark::kMicrosecond);

void BM_ParsePageAlone(benchmark::State& state)
{
    const std::wstring& text = TheStage().pageText;
    // Each iteration also destroys the parsed value. The text was built with the stage, before the
    // loop.
    for (auto _ : state) benchmark::DoNotOptimize(ParseJsonText(text));
    state.SetItemsProcessed(state.iterations() * PageSize);
}
BENCHMARK(BM_ParsePageAlone)->Unit(benchmark::kMicrosecond);

}  // namespace
