/*
 * Carries out the online work after a login, from the first download to the return of the session
 * to normal use. RunNormalSequence drives it: it prepares the session, fetches files, starts
 * workers and then hands over to WaitForWorkers and Finish. The helpers share one BusinessRun,
 * which carries the session, the data and the reporting, and the component's thread slots and
 * lists, filled in one step and joined in a later one. Step helpers such as DownloadStep and
 * AwaitWorker return the run flag, and a false result is passed straight up, so Finish is reached
 * only by an uninterrupted run.
 */
#include <string>
#include <utility>

#include "business/BaseDataPlan.h"
#include "business/BusinessRun.h"
#include "business/CustomBlockPruning.h"
#include "business/EditionMarketFile.h"
#include "business/MarketTables.h"
#include "business/Sequences.h"
#include "component/LoginLog.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/writer.h"
#include "sdk/util/DownloadList.h"
#include "service/LoginMessages.h"
#include "service/LoginThreads.h"
#include "threads/WorkerThreads.h"

namespace Veko::Login {

namespace {

using Utility::Handle;
using Download = bool (*)(const Handle<Interface::SessionI>&, bool, std::wstring&, const Utility::DownloadReport&);

// One of the four downloads: its outcome does not stop the work; a failure is only logged.
bool DownloadStep(BusinessRun& run, Download download, bool publicFiles, int node, const wchar_t* line)
{
    std::wstring error;
    const bool ok = download(run.session, publicFiles, error, [&run](const std::wstring& name) { run.ReportFile(name); });
    run.Trace(node);
    run.Log(LogLevelWarning, line);
    if (!ok) run.Log(LogLevelWarning, L"行情|" + error);
    return run.KeepRunning();
}

// The calls are chained with &&, so a cleared run flag leaves the later downloads unmade, while a
// failed download does not. The passes with publicFiles true come before those with false, and
// trace nodes 1 to 4 follow the same order.
bool DownloadFiles(BusinessRun& run)
{
    run.Progress(8);
    return DownloadStep(run, Utility::DownloadConfigFiles, true, 1, L"行情|下载配置文件|公用") &&
           DownloadStep(run, Utility::DownloadBlockFiles, true, 2, L"行情|下载板块信息|公用") &&
           DownloadStep(run, Utility::DownloadConfigFiles, false, 3, L"行情|下载配置文件|自有") &&
           DownloadStep(run, Utility::DownloadBlockFiles, false, 4, L"行情|下载板块信息|自有");
}

void ReinitTemplates(BusinessRun& run)
{
    // A session that does not offer Do2I skips the request, but the trace node and the log line
    // below are written all the same.
    if (const auto templates = Handle<Interface::Do2I>::DynamicCast(run.session)) {
        Json::Value request(Json::objectValue);
        request[L"Function"] = L"ReinitTemplateParser";
        templates->Do(request);
    }
    run.Trace(6);
    run.Log(LogLevelError, L"行情|行情协议模板重新初始化");
}

// Finish sets the opposite of these three settings, so a setting added here needs its counterpart
// there.
void PrepareSession(BusinessRun& run)
{
    run.session->SetFlag(false);
    run.Log(LogLevelError, L"行情|暂停服务器自动重连");
    run.session->SetInfoValue(L"LoginBusinessOK", Json::Value(false));
    run.Log(LogLevelError, L"行情|LoginBusinessOK|false");
    run.session->SetHighSpeedMode(true);
    run.Log(LogLevelError, L"行情|切换至非并发模式");
}

bool StartBaseDataThreads(BusinessRun& run)
{
    ThisComponent& component = run.component;
    for (ThreadList* list : { &component.optionThreads, &component.stockThreads, &component.futuresThreads, &component.bondThreads }) {
        // The threads are started from a copy of the list, so the component lock is held for the
        // copying and not while they start. A false result between two lists leaves the earlier
        // ones running and the later ones unstarted.
        ThisComponent::StartThreadList(component.CopyThreadList(*list));
        if (!run.KeepRunning()) return false;
    }
    return true;
}

// Posts the progress step and waits for the worker; then its trace node and line, and the check.
bool AwaitWorker(BusinessRun& run, WPARAM progress, ThreadSlot& slot, int node, unsigned char level, const wchar_t* line)
{
    run.Progress(progress);
    // A slot that is empty or whose thread has already ended returns at once, so a worker that
    // finished early costs no wait here.
    run.component.JoinThreadSlot(slot);
    run.Trace(node);
    run.Log(level, line);
    return run.KeepRunning();
}

bool AwaitWorkers(BusinessRun& run, WPARAM progress, ThreadList& list, int node, const wchar_t* line)
{
    run.Progress(progress);
    run.component.JoinThreadList(list);
    run.Trace(node);
    run.Log(LogLevelWarning, line);
    return run.KeepRunning();
}

bool StartWorkerStep(BusinessRun& run, ThreadSlot& slot, ThreadSlot worker, int node, const wchar_t* line)
{
    run.StartWorker(slot, std::move(worker));
    run.Trace(node);
    run.Log(LogLevelWarning, line);
    return run.KeepRunning();
}

// The workers are waited for in a fixed order; a worker that needs another's result starts
// only once that one has been waited for.
bool WaitForWorkers(BusinessRun& run)
{
    ThisComponent& component = run.component;
    run.Trace(18);
    run.Log(LogLevelError, L"行情|启动基本信息下载线程组");
    run.Progress(15);
    component.JoinThreadSlot(component.blockLoadThread);
    // Here the flag is tested before the trace and the log line, so an interrupted run does not
    // record node 19; AwaitWorker records its node first and tests afterwards.
    if (!run.KeepRunning()) return false;
    run.Trace(19);
    run.Log(LogLevelWarning, L"行情|板块数据载入完成");

    if (!AwaitWorker(run, 19, component.vLoginThread, 20, LogLevelError, L"行情|虚拟品种数据初始化完成")) return false;
    // Block building starts after both the block load and the virtual login have been waited for.
    if (!StartWorkerStep(run, component.blockBuildingThread, ThreadSlot(new BlockBuildingThread), 21, L"行情|启动板块数据初始化线程"))
        return false;
    if (!AwaitWorkers(run, 11, component.optionThreads, 22, L"行情|期权基本数据下载完成")) return false;
    // The option initialisation starts after the whole list of option download threads has been
    // joined.
    if (!StartWorkerStep(run, component.optionsInitThread, ThreadSlot(new OptionsInitThread), 23, L"行情|启动期权数据初始化线程"))
        return false;
    if (!AwaitWorker(run, 7, component.blockBuildingThread, 24, LogLevelWarning, L"行情|板块数据初始化完成")) return false;
    // Posted as soon as block building has been joined; the option initialisation may still be
    // running at this moment.
    run.PostStep(L"BlockAllOK");
    if (!AwaitWorker(run, 10, component.optionsInitThread, 25, LogLevelWarning, L"行情|期权数据初始化完成")) return false;
    return AwaitWorkers(run, 12, component.stockThreads, 26, L"行情|财务数据下载完成") &&
           AwaitWorkers(run, 20, component.futuresThreads, 27, L"行情|期货基本数据下载完成") &&
           AwaitWorkers(run, 13, component.bondThreads, 28, L"行情|国债基本数据下载完成") &&
           AwaitWorker(run, 6, component.metaSaveThread, 29, LogLevelWarning, L"行情|元数据保存完成");
}

std::wstring ExtDataSaveTask()
{
    Json::Value task(Json::objectValue);
    task[L"Type"] = L"SaveTask";
    task[L"Object"] = L"ExtData";
    // FastWriter ends its output with a newline; the loop below strips it, so the queued task is
    // the bare JSON text.
    std::wstring text = Json::FastWriter().write(task);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

// Nothing in here tests the run flag: once entered, it runs to its end, so the session does not
// stay half restored.
void Finish(BusinessRun& run)
{
    if (run.shortNames) run.data->LoadShortNames();
    run.Trace(30);
    run.data->BuildMainContractsBlock();
    run.Trace(31);

    run.data->QueueExtDataTask(ExtDataSaveTask());
    run.PostStep(L"DataAllOK");
    run.Log(LogLevelError, L"行情|设置扩展数据保存任务");

    // The reconnection flag and the mode are restored before LoginBusinessOK turns true and
    // MsgLoginBusinessDone is posted, so a receiver of either finds the session back in normal
    // use.
    run.session->SetFlag(true);
    run.Log(LogLevelError, L"行情|恢复服务器自动重连");
    run.session->SetHighSpeedMode(false);
    run.Log(LogLevelError, L"行情|切换至并发模式");
    run.session->CallFunction(Json::Value(L"SubscribeMainFund"), Json::Value(), Json::Value());
    run.Trace(32);
    run.session->SetInfoValue(L"LoginBusinessOK", Json::Value(true));
    run.Log(LogLevelError, L"行情|LoginBusinessOK|true");
    PostHPMsg(MsgLoginBusinessDone, nullptr, nullptr, {});

    if (const auto subscriptions = Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">())
        subscriptions->ReinitMarketSubscriptions(Json::Value());
    run.Log(LogLevelError, L"行情|实时行情订阅关系重整");
    PruneCustomBlocks(*run.data);
    run.ReportDone();
    run.Log(LogLevelInfo, L"行情|数据下载及初始化完成");
    run.Trace(33);
}

}  // namespace

bool RunNormalSequence(BusinessRun& run)
{
    run.Log(LogLevelWarning, L"行情|普通登录");
    run.session = run.sessions->GetDefaultSession();
    // Without a session the run ends before PrepareSession has changed anything, so there is
    // nothing to restore.
    if (!run.session) return false;
    PrepareSession(run);
    run.log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    run.Trace(0);

    if (!DownloadFiles(run)) return false;
    // Applied after the downloads and before DownloadFilesOK is posted, so the step is announced
    // with the edition's market file already dealt with.
    ApplyEditionMarketFile();
    run.PostStep(L"DownloadFilesOK");
    run.Trace(5);
    ReinitTemplates(run);
    run.data->ResetMarkets(0);
    run.Log(LogLevelError, L"行情|清除行情数据");
    if (!run.KeepRunning()) return false;

    ThisComponent& component = run.component;
    // StartBaseDataThreads later starts whatever these lists hold, so handles kept from an earlier
    // run have to go before PlanBaseData is called.
    for (ThreadList* list : { &component.bondThreads, &component.optionThreads, &component.stockThreads, &component.futuresThreads })
        component.ClearThreadList(*list);
    run.Log(LogLevelError, L"行情|各下载线程重新初始化");
    run.StartWorker(component.blockLoadThread, ThreadSlot(new BlockLoadThread));
    run.Trace(7);
    run.Log(LogLevelError, L"行情|启动模板加载线程");
    if (!run.KeepRunning()) return false;

    // Handed to UpdateMarketTables and then, together with the market collections, to
    // PlanBaseData; the tables must therefore be brought up to date before the base data are
    // planned.
    std::vector<std::int32_t> marketIds;
    if (!UpdateMarketTables(run, marketIds)) return false;

    // Started once the market tables are updated, and joined as the last worker in WaitForWorkers,
    // so it runs beside the base data downloads.
    run.StartWorker(component.metaSaveThread, ThreadSlot(new MetaSaveThread));
    run.Trace(14);
    run.Log(LogLevelError, L"行情|启动元数据保存线程");
    if (!run.KeepRunning()) return false;

    const MarketCollections collections = ReadMarketCollections();
    run.Trace(15);
    if (!PlanBaseData(run, marketIds, collections)) return false;

    run.Trace(16);
    run.StartVirtualLogin();
    run.Trace(17);
    run.Log(LogLevelError, L"行情|启动虚拟品种会话初始化线程");
    if (!StartBaseDataThreads(run)) return false;
    if (!WaitForWorkers(run)) return false;

    Finish(run);
    return true;
}

}  // namespace Veko::Login
