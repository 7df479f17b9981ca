/*
 * Holds back queries that follow one another too quickly. Both exported checks go through
 * RefusedInterval, which compares the engine's last query time with the calendar clock and, when
 * the query may go ahead, records it at once. A true answer therefore already counts as a query,
 * so a caller asks once for each query. The checks differ only in how they tell the user about a
 * refusal.
 */
#include <atomic>
#include <ctime>

#include "common/SdkNames.h"
#include "controls/VKUIFunctions.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxwnd.h"
#include "platform/format.h"
#include "platform/windlg.h"
#include "sdk/component/VKTEngineI.h"
#include "theme/QueryClock.h"

namespace zrctrls {

namespace {

std::atomic<std::int64_t (*)()> g_clock { nullptr };

}  // namespace

std::int64_t CalendarSeconds()
{
    // Loaded once, so the pointer tested is the pointer called even if SetCalendarClock runs in
    // between; null means the system time.
    const auto clock = g_clock.load();
    return clock ? clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void SetCalendarClock(std::int64_t (*clock)()) { g_clock.store(clock); }

}  // namespace zrctrls

namespace {

constexpr wchar_t ShortText[] = L"为减轻对交易服务器的压力，两次查询时间应间隔%d秒。\r\n\r\n";
constexpr wchar_t LongText[] =
    L"为减轻对交易服务器的压力，两次查询时间应间隔%d秒。\r\n\r\n"
    L"刷新当日委托、当日成交和持仓，查询资金、结算单、持仓明细、历史成交、交易统计和出入金都受此时间限制。\r\n\r\n"
    L"当日委托、当日成交和持仓均为自动刷新，通常您无需手工刷新，更不必频繁刷新。\r\n";

// The interval when the query must wait (the last query time left as it is), 0 when it is
// allowed and recorded. Raises NullHandleException without the engine.
int RefusedInterval(int context)
{
    const auto engine = GetVKTEngine();
    const int interval = engine->GetSetting(L"Control", L"LimitFrequencyTime", 0, 3, context);
    // The bound is inclusive: with an interval of 3 and a last query at 100, seconds up to 103 are
    // refused and 104 is allowed. An interval of 0 refuses nothing, but the time is still
    // recorded.
    if (interval != 0 && engine->GetLastQueryTime() + interval >= zrctrls::CalendarSeconds()) return interval;
    engine->UpdateLastQueryTime();
    return 0;
}

}  // namespace

extern "C" bool VKUI_CheckLimitFrequency(CWnd* parent, int context, bool asNotice)
{
    const int interval = RefusedInterval(context);
    if (interval == 0) return true;
    if (asNotice) {
        VKUI_FlushMsgBox(parent, platform::FormatW(ShortText, interval).c_str(), L"提示", RGB(255, 0, 0));
    } else {
        VKUI_MsgBox(parent, platform::FormatW(LongText, interval).c_str(), L"提示", RGB(255, 0, 0),
                    MB_OK | MB_ICONINFORMATION);
    }
    return false;
}

extern "C" bool VKUI_CheckLimitFrequencyStatic(void*, CWnd* label, int context)
{
    const int interval = RefusedInterval(context);
    if (interval == 0) return true;
    // Without a live label the refusal is reported by the return value alone.
    if (label && label->GetSafeHwnd()) label->SetWindowText(platform::FormatW(ShortText, interval).c_str());
    return false;
}
