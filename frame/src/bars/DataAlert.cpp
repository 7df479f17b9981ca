// The status bar's data alert: after a market re-initialisation, a restart is proposed at most
// once per clock hour, and only when the domestic futures contracts fell sharply or cannot be
// counted.
#include <cstdio>

#include "controls/VKUIFunctions.h"
#include "frame/app/FrameLog.h"
#include "frame/bars/DlgStatusBar.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/LoggerMgrI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"

namespace If = Veko::Interface;

namespace {

std::wstring Printf(const wchar_t* format, auto... values)
{
    wchar_t text[256];
    swprintf(text, 256, format, values...);
    return text;
}

Json::Value DomesticFuturesMarkets()
{
    Json::Value markets = GetJPathValue(L"jpath://KRLP/Veko/Quote/Common/MarketCollections/国内期货");
    if (markets.isNull()) {
        markets = Json::Value(Json::arrayValue);
        for (int id : { 2000, 2001, 2100, 2101, 2200, 2201, 2300, 2400, 2401, 2500, 2501 }) markets.append(id);
    }
    return markets;
}

bool RestartPromptEnabled()
{
    const auto options = Veko::Kernel::GetNamedService<If::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return true;
    const Json::Value value = options->GetOptions()[L"行情配置"][L"通知重启客户端"];
    return !value.isBool() || value.asBool();
}

}  // namespace

void TraceDataAlert(const std::wstring& text)
{
    if (If::LoggerMgrI* manager = GetFrameLoggerMgr()) manager->Write(FrameLoggerId, FrameLogDebug, 12, L"行情框架组件", text, L"");
}

int CDlgStatusBar::CountDomesticFuturesContracts()
{
    const auto base = Veko::Kernel::GetNamedService<If::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base) return 0;
    const Json::Value markets = DomesticFuturesMarkets();
    if (!markets.isArray() && !markets.isObject()) return 0;
    long long count = 0;
    for (const Json::Value& market : markets) {
        if (!market.isInt()) continue;
        if (const auto stocks = base->GetMarketStocks(market.asInt())) count += static_cast<long long>(stocks->size());
    }
    return static_cast<int>(std::min<long long>(count, 0x7fffffff));
}

bool CDlgStatusBar::JudgeNeedPopRestartAlertMsgBox()
{
    const Veko::Utility::VirDate now = LocalNow();
    const Veko::Utility::VirDate& last = m_vdLastRestartMsg;
    if (!last.IsValid()) {
        TraceDataAlert(L"[Data Alert] JudgeNeedPopRestartAlertMsgBox(true) m_vdLastRestartMsg 无效");
        return true;
    }
    const auto day = [](const Veko::Utility::VirDate& d) { return d.Year * 10000 + d.Month * 100 + d.Day; };
    if (day(last) < day(now)) {
        TraceDataAlert(Printf(L"[Data Alert] JudgeNeedPopRestartAlertMsgBox(true) 判断日期（%d%d%d < %d%d%d）", last.Year,
                              last.Month, last.Day, now.Year, now.Month, now.Day));
        return true;
    }
    if (day(last) == day(now) && last.Hour != now.Hour) {
        TraceDataAlert(Printf(L"[Data Alert] JudgeNeedPopRestartAlertMsgBox(true) 判断日期（%d%d%d %d != %d%d%d %d）",
                              last.Year, last.Month, last.Day, last.Hour, now.Year, now.Month, now.Day, now.Hour));
        return true;
    }
    TraceDataAlert(L"[Data Alert] JudgeNeedPopRestartAlertMsgBox(false)");
    return false;
}

bool CDlgStatusBar::JudgeContractCountBigFall()
{
    if (m_nLastContractCount <= 0) {
        m_nLastContractCount = CountDomesticFuturesContracts();
        TraceDataAlert(Printf(L"[Data Alert] JudgeContractCountBigFall(true) m_nLastContractCount无数据，再次取此刻合约数量：%d ",
                              m_nLastContractCount));
        return true;
    }
    const int c = CountDomesticFuturesContracts();
    const int last = m_nLastContractCount;
    if (c <= 0) {
        TraceDataAlert(Printf(L"[Data Alert] JudgeContractCountBigFall(true) 未取到此刻合约数量：%d ", c));
        return true;
    }
    m_nLastContractCount = c;
    if (c < last && double(last - c) / double(last) > 1.0 / 3.0) {
        TraceDataAlert(Printf(L"[Data Alert] JudgeContractCountBigFall(true) 减少1/3 旧数量：%d 新数量：%d", last, c));
        return true;
    }
    TraceDataAlert(Printf(L"[Data Alert] JudgeContractCountBigFall(false) 更新数量：用新数量 %d 替换 %d", c, last));
    return false;
}

LRESULT CDlgStatusBar::OnRestartCheck(WPARAM, LPARAM)
{
    if (RestartPromptEnabled() && JudgeNeedPopRestartAlertMsgBox() && JudgeContractCountBigFall()) {
        m_vdLastRestartMsg = LocalNow();
        const int answer = VKUI_MsgBox(nullptr, L"关键数据已更新，是否重启客户端？\r\n不重启可能无法显示正确的行情数据！",
                                       L"警告", 0, 262196);
        const auto log = Veko::Kernel::GetNamedService<If::LogServiceI, L"Log">();
        if (answer == IDYES) {
            if (log) log->WriteToSystemLog(15, L"行情|客户端重启提示|确认", L"", L"RestartAlert");
            if (const auto instructions = Veko::Kernel::GetNamedService<If::InstructSvcI, L"InstructSvc">())
                instructions->Execute(L"Exit", { { L"NoAsk", L"true" }, { L"Restart", L"true" } }, {});
        } else if (log) {
            log->WriteToSystemLog(1, L"行情|客户端重启提示|放弃", L"", L"RestartAlert");
        }
    }
    m_restartCheckPending.exchange(false);
    return 0;
}
