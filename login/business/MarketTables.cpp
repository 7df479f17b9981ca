/*
 * Brings market information first and name tables second, because the market list that drives the
 * second part comes from the first. A market's record decides whether its table is downloaded:
 * Status can exclude it, and InitState together with the item count tells whether the stored table
 * will do. The offline form walks the same stages from disk without using the session.
 */
#include "business/MarketTables.h"

#include <string>

#include "business/BusinessRun.h"
#include "component/LoginLog.h"
#include "service/LoginThreads.h"

namespace Veko::Login {

namespace {

// The market status that keeps a market's name table out of the work.
bool NameTableSkipped(std::int32_t status) { return status == 1 || status == -1; }
// A value of InitState, not of Status, which the test above reads.
constexpr std::int32_t NameTableCurrent = 2;

Json::Value Request(const wchar_t* flag)
{
    Json::Value request(Json::objectValue);
    request[flag] = true;
    return request;
}

Json::Value StoredMarketInfo()
{
    Json::Value request = Request(L"MkInfo");
    request[L"NoClear"] = true;
    return request;
}

Json::Value StoredNameTable(std::int32_t marketId)
{
    Json::Value request = Request(L"NameTable");
    request[L"MarketID"] = marketId;
    return request;
}

Json::Int64 SummaryMember(const Json::Value& summary, const wchar_t* name)
{
    const Json::Value member = summary.get(name, Json::Value());
    return member.isInt64() ? member.asInt64() : 0;
}

// Loads the stored name table; a market left without items drops its stored summary.
void LoadStoredNameTable(BusinessRun& run, std::int32_t marketId, bool load)
{
    if (load) run.data->LoadTables(StoredNameTable(marketId));
    // The count is checked even when nothing was loaded, so a summary does not outlive its items.
    if (run.data->GetItemCount(marketId) < 1) run.data->SetNameTableResume(marketId, Json::Value());
}

void MarkNameTableCurrent(BusinessRun& run, std::int32_t marketId)
{
    const auto record = run.data->GetMarketData(marketId);
    if (!record) return;
    // The record is changed as a copy and written back through SetMarketData; a market without a
    // record is left alone.
    BaseMarketData changed = *record;
    changed.InitState = NameTableCurrent;
    run.data->SetMarketData(changed);
}

void ResetNameTableStates(BusinessRun& run, const std::vector<std::int32_t>& ids)
{
    for (const std::int32_t id : ids) {
        const auto record = run.data->GetMarketData(id);
        if (!record) continue;
        BaseMarketData changed = *record;
        // With 0 the state no longer equals NameTableCurrent, so a stored table is not taken for
        // current merely because of the previous login.
        changed.InitState = 0;
        run.data->SetMarketData(changed);
    }
}

// One market of the normal form; false when its download failed.
bool UpdateNameTable(BusinessRun& run, std::int32_t id, const BaseMarketData& record)
{
    const bool relogin = run.thread.reloginMode;
    run.Progress(18, id);
    // A relogin skips the disk and works with the tables already in memory.
    LoadStoredNameTable(run, id, !relogin);
    // Tested after the load, so an excluded market still has its stored table. True means "go on",
    // not "downloaded".
    if (NameTableSkipped(record.Status)) return true;
    // The state comes from the record taken before the load, the count from after it. State 2 with
    // 300 items is done; state 2 with 0 items is downloaded again.
    if (record.InitState == NameTableCurrent && run.data->GetItemCount(id) >= 1) return true;
    run.Progress(5, id);
    if (!run.session->CheckNameTable(id, run.requestOptions)) return run.Fail(L"码表下载失败");
    // Marked only after the check succeeded, so a failed download is not taken for current.
    MarkNameTableCurrent(run, id);
    run.Log(LogLevelWarning, L"行情|下载市场码表|" + std::to_wstring(id));
    return true;
}

}  // namespace

bool SameMarketInfo(const Json::Value& before, const Json::Value& after)
{
    if (!before.isObject() || !after.isObject()) return false;
    // Two empty objects compare 0 with 0 twice and count as unchanged, while equal dates with
    // times 93000 and 93100 count as changed.
    return SummaryMember(before, L"UpdateDate") == SummaryMember(after, L"UpdateDate") &&
           SummaryMember(before, L"UpdateTime") == SummaryMember(after, L"UpdateTime");
}

bool UpdateMarketTables(BusinessRun& run, std::vector<std::int32_t>& marketIds)
{
    const bool relogin = run.thread.reloginMode;
    if (!relogin) {
        run.Progress(16);
        run.data->LoadTables(Request(L"MkInfoResume"));
        run.Trace(8);
        run.Log(LogLevelWarning, L"行情|载入MkInfo");
    }
    run.Progress(3);
    // Has to be read before the request, which can replace the summary; read later, it would be
    // compared with itself.
    const Json::Value before = run.data->GetMarketInfoResume();
    if (!run.session->RequestNameTables(run.requestOptions)) return run.Fail(L"市场数据下载失败");
    run.Trace(9);
    run.Log(LogLevelWarning, L"行情|下载MkInfo");
    if (!run.KeepRunning()) return false;

    if (SameMarketInfo(before, run.data->GetMarketInfoResume())) {
        run.Progress(16);
        run.data->LoadTables(StoredMarketInfo());
        run.Log(LogLevelWarning, L"行情|数据无变更，重新载入MkInfo");
    }
    run.Trace(10);
    run.PostStep(L"DownloadMkInfosOK");
    run.Progress(17);

    // Taken only now, since the steps above can change which markets exist.
    marketIds = run.data->GetMarketIDs();
    const std::vector<std::int32_t>& ids = marketIds;
    if (relogin) ResetNameTableStates(run, ids);
    else run.data->LoadTables(Request(L"AllNameTableResumes"));
    run.Trace(11);
    run.Log(LogLevelWarning, L"行情|载入码表摘要");
    run.Progress(4);
    if (!run.session->RequestNameTableStatus(run.requestOptions)) return run.Fail(L"市场状态下载失败");
    run.Trace(12);
    run.Log(LogLevelWarning, L"行情|请求市场状态");
    if (!run.KeepRunning()) return false;

    for (const std::int32_t id : ids) {
        // The record as it was before its stored name table is loaded.
        if (const auto record = run.data->GetMarketData(id)) {
            // Fail has already reported the error by the time false arrives, so it is only passed
            // on.
            if (!UpdateNameTable(run, id, *record)) return false;
            // A market whose name table is not handled goes on without a check.
            if (NameTableSkipped(record->Status)) continue;
        }
        if (!run.KeepRunning()) return false;
    }
    // An empty market list also gets here and reports success.
    run.Trace(13);
    run.PostStep(L"DownloadNameTablesOK");
    return true;
}

// Does not touch the session, so it works without one; false can only mean that the run flag was
// cleared.
bool LoadStoredMarketTables(BusinessRun& run)
{
    run.Progress(16);
    run.data->LoadTables(Request(L"MkInfoResume"));
    run.Progress(3);
    // Without a stored summary the market information is not loaded, but the run continues with
    // the markets the service already has.
    if (run.data->GetMarketInfoResume().isObject()) {
        run.Progress(16);
        run.data->LoadTables(StoredMarketInfo());
    }
    run.Log(LogLevelWarning, L"行情|载入元数据");
    run.PostStep(L"DownloadMkInfosOK");
    run.Progress(17);

    const std::vector<std::int32_t> ids = run.data->GetMarketIDs();
    run.data->LoadTables(Request(L"AllNameTableResumes"));
    for (const std::int32_t id : ids) {
        if (const auto record = run.data->GetMarketData(id)) {
            run.Progress(18, id);
            LoadStoredNameTable(run, id, true);
            // The same test as online, but with nothing to download the market is just marked.
            // State 0 with 300 items and state 2 with none both end as current.
            if (record->InitState != NameTableCurrent || run.data->GetItemCount(id) < 1) {
                run.Progress(5, id);
                MarkNameTableCurrent(run, id);
                run.Log(LogLevelWarning, L"行情|载入市场码表|" + std::to_wstring(id));
            }
        }
        if (!run.KeepRunning()) return false;
    }
    run.PostStep(L"DownloadNameTablesOK");
    return true;
}

}  // namespace Veko::Login
