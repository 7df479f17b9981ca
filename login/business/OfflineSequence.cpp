/*
 * Brings up blocks, the virtual-instrument session and option data from stored tables, without
 * downloading. It uses the same component slots as the normal sequence, and the workers depend on
 * one another in the same way: block load and virtual login are joined before block building
 * starts. The run flag is tested between the steps, and since the result is false on each path, a
 * caller learns of a completed run from the posted steps and ReportDone.
 */
#include "business/BusinessRun.h"
#include "business/EditionMarketFile.h"
#include "business/MarketTables.h"
#include "business/Sequences.h"
#include "component/LoginLog.h"
#include "threads/WorkerThreads.h"

namespace Veko::Login {

bool RunOfflineSequence(BusinessRun& run)
{
    ThisComponent& component = run.component;
    run.Log(LogLevelWarning, L"行情|脱机浏览");
    run.Progress(8);
    ApplyEditionMarketFile();
    run.StartWorker(component.blockLoadThread, ThreadSlot(new BlockLoadThread));
    if (!run.KeepRunning()) return false;
    run.Log(LogLevelWarning, L"行情|启动板块数据初始化线程");
    run.data->ResetMarkets(0);
    run.Log(LogLevelError, L"行情|清除行情数据");
    if (!run.KeepRunning()) return false;

    if (!LoadStoredMarketTables(run)) return false;

    run.StartVirtualLogin();
    run.Log(LogLevelError, L"行情|启动虚拟品种会话初始化线程");
    run.Progress(15);
    component.JoinThreadSlot(component.blockLoadThread);
    run.Log(LogLevelWarning, L"行情|板块数据载入完成");
    if (!run.KeepRunning()) return false;

    run.Progress(19);
    component.JoinThreadSlot(component.vLoginThread);
    run.Log(LogLevelError, L"行情|虚拟品种会话初始化完成");
    if (!run.KeepRunning()) return false;

    run.StartWorker(component.blockBuildingThread, ThreadSlot(new BlockBuildingThread));
    run.Log(LogLevelWarning, L"行情|启动板块数据初始化线程");
    if (!run.KeepRunning()) return false;
    // Runs beside block building; this sequence starts no option download threads that it would
    // have to wait for first.
    run.StartWorker(component.optionsInitThread, ThreadSlot(new OptionsInitThread));
    if (!run.KeepRunning()) return false;

    run.Progress(7);
    component.JoinThreadSlot(component.blockBuildingThread);
    run.Log(LogLevelWarning, L"行情|板块数据初始化完成");
    // As the normal sequence does, the option data are complete before the run reports its end.
    component.JoinThreadSlot(component.optionsInitThread);
    run.Log(LogLevelWarning, L"行情|期权数据初始化完成");
    if (!run.KeepRunning()) return false;

    // Both steps are posted together after the two joins, so a run stopped before this point
    // announces neither.
    run.PostStep(L"BlockAllOK");
    run.PostStep(L"DataAllOK");
    run.ReportDone();
    run.Log(LogLevelInfo, L"行情|脱机浏览登录完成");
    // An offline run never reports a logged-in quote session.
    return false;
}

}  // namespace Veko::Login
