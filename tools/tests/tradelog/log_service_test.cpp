// The trade log service: the short log, its message, the cloud answers that reach it through the
// component, and where a trade notice goes (the all-log window, the tip, the "LogUI" dialog and
// today's file).
#include "TradeLogStage.h"

#include <thread>

#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "tools/shell/ThisComponent.h"
#include "tools/tradelog/DlgLogUI.h"
#include "tools/tradelog/DlgShowAllLog.h"
#include "tools/tradelog/DlgShowTempLog.h"
#include "tools/tradelog/LogUISvc.h"

namespace {

using tradelogtest::AccountId;
using tradelogtest::Handle;
using tradelogtest::TradeLogStage;

class LogServiceStage : public TradeLogStage {
protected:
    // Counts every recorded call whose operation name begins with "Post", so it does not depend on
    // which posting variant the service uses.
    int Posted(std::uint32_t msgId) const
    {
        int count = 0;
        for (const auto& call : centre->calls)
            if (call.operation.rfind("Post", 0) == 0 && call.msgId == msgId) ++count;
        return count;
    }
    // Reads the text column from the top row down, so comparing with a vector checks the order of
    // the lines as well as their content.
    std::vector<std::wstring> Rows(zrtools::CDlgLog& page)
    {
        std::vector<std::wstring> rows;
        for (int row = 0; row < page.List().GetItemCount(); ++row) rows.emplace_back(page.List().GetItemText(row, 1));
        return rows;
    }
    // A trade settings service with the tip switch, or none when `shown` says so.
    Handle<tradelogtest::TradeSettings> Settings(bool shown)
    {
        auto settings = Add<tradelogtest::TradeSettings>();
        Json::Value section(Json::objectValue);
        section[zrtools::TradeTipShownKey] = shown;
        settings->SetSection(zrtools::TradeTipSection, section);
        return settings;
    }

    // This one is not registered; tests call it directly. Those that look the service up by name
    // register another, or let the component do it.
    Handle<Veko::Service::CLogUISvc> service { new Veko::Service::CLogUISvc() };
};

TEST_F(LogServiceStage, KeepsTheNewestFiveHundredLinesAndPostsOncePerLine)
{
    for (int i = 0; i <= 500; ++i) service->AddLog(0, L"line " + std::to_wstring(i), L"t" + std::to_wstring(i));
    EXPECT_EQ(service->GetLogCount(), 500);
    std::wstring time, text;
    ASSERT_TRUE(service->GetLog(0, time, text));
    EXPECT_EQ(text, L"line 1");
    EXPECT_EQ(time, L"t1");
    ASSERT_TRUE(service->GetLog(499, time, text));
    EXPECT_EQ(text, L"line 500");
    EXPECT_EQ(Posted(Veko::Interface::MsgTradeLogAdded), 501);

    // Known values go in first, to prove that a failed GetLog() leaves both outputs as they were.
    time = L"kept";
    text = L"kept";
    // 500 is the first index past the end when 500 lines are held; -1 and 1 << 30 cover both far
    // sides.
    for (const int index : { -1, 500, 1 << 30 }) EXPECT_FALSE(service->GetLog(index, time, text)) << index;
    EXPECT_EQ(time, L"kept");
    EXPECT_EQ(text, L"kept");

    service->AddLog(0, L"", L"t");
    EXPECT_EQ(service->GetLogCount(), 500);
    EXPECT_EQ(Posted(Veko::Interface::MsgTradeLogAdded), 501) << "an empty text adds and posts nothing";
}

TEST_F(LogServiceStage, AnEmptyTimeIsStampedInTheLogsTimeWithItsOwnDate)
{
    service->AddLog(0, L"x", L"");
    std::wstring time, text;
    ASSERT_TRUE(service->GetLog(0, time, text));
    // The log's time is eight hours ahead of UTC: 17:30 + 8 h is 01:30 on the next day. The date
    // must therefore be taken after the shift, not from the UTC day.
    EXPECT_EQ(time, L"2024-03-06 01:30:05.123") << "17:30:05.123 UTC on 2024-03-05";
}

TEST_F(LogServiceStage, LinesFromSeveralThreadsAreAllKept)
{
    std::vector<std::thread> threads;
    // Four threads add 100 lines each. The 400 lines stay below the limit of 500, so a smaller
    // count can only mean lost additions, not old lines being dropped.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < 100; ++i) service->AddLog(0, std::to_wstring(t) + L":" + std::to_wstring(i), L"t");
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(service->GetLogCount(), 400);
}

TEST_F(LogServiceStage, ACloudAnswerToAConditionOrderRequestAddsItsMessage)
{
    // The component's answers go to the registered service, so the checks read this one through
    // `log` and not the fixture's `service`.
    Add<Veko::Service::CLogUISvc>();
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogUISvcI, L"LogUISvc">();
    ASSERT_TRUE(log);
    const Handle<zrtools::ThisComponent> component(new zrtools::ThisComponent(container));
    // The answer's content is JSON text carried as a string inside the JSON payload, so it has to
    // be parsed separately and may fail to parse on its own.
    const auto answer = [&](int requestId, const std::wstring& content) {
        Json::Value payload(Json::objectValue);
        payload[L"MsgId"] = requestId;
        payload[L"MsgContent"] = content;
        component->OnVekoNotify(Veko::Interface::CloudHttpResultMsg, payload, Json::Value());
    };
    answer(27, L"{\"code\":\"1\",\"msg\":\"X\"}");
    ASSERT_EQ(log->GetLogCount(), 1);
    std::wstring time, text;
    log->GetLog(0, time, text);
    EXPECT_EQ(text, L"X");
    // None of these four may add a line: an empty message, two request numbers that are not
    // accepted, and content that is not JSON. The accepted numbers are no single unbroken range,
    // since 26 is refused while 21, 27 and 34 are taken.
    answer(27, L"{\"code\":\"0\",\"msg\":\"\"}");
    answer(26, L"{\"msg\":\"not ours\"}");
    answer(35, L"{\"msg\":\"not ours\"}");
    answer(28, L"not json");
    EXPECT_EQ(log->GetLogCount(), 1);
    answer(21, L"{\"msg\":\"twenty-one\"}");
    answer(34, L"{\"msg\":\"thirty-four\"}");
    EXPECT_EQ(log->GetLogCount(), 3);
}

TEST_F(LogServiceStage, ATradeNoticeWithAnAccountIsShownOnTheAllLogPagesAndStoredOnce)
{
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    Settings(true);
    // The arguments are the kind of notice, its text, the account and whether to pop up the tip.
    // This first notice also creates the all-log window.
    service->ShowTradeTip(1, L"T", account, true);
    zrtools::CDlgShowAllLog* allLog = app.AllLog();
    ASSERT_TRUE(allLog);
    ASSERT_TRUE(allLog->LogUI());
    EXPECT_FALSE(allLog->IsWindowVisible()) << "made hidden";
    // Page 0 collects every kind while page n takes kind n, so a notice of kind 1 appears on pages
    // 0 and 1 but not on page 2.
    EXPECT_EQ(Rows(allLog->LogUI()->Page(0)), std::vector<std::wstring> { L"T" });
    EXPECT_EQ(Rows(allLog->LogUI()->Page(1)), std::vector<std::wstring> { L"T" });
    EXPECT_TRUE(Rows(allLog->LogUI()->Page(2)).empty());
    // The day file is named by the date in the log's time, the same date that a stamped line
    // carries.
    const auto records = ReadDay(L"2024-03-06");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][L"Log"].asString(), L"T");
    EXPECT_EQ(records[0][L"Type"].asInt(), 1);

    service->ShowTradeTip(2, L"N", Json::Value(), false);
    // Pages append at the bottom, so the older "T" stays above "N".
    EXPECT_EQ(Rows(allLog->LogUI()->Page(0)), (std::vector<std::wstring> { L"T", L"N" }));
    EXPECT_EQ(Rows(allLog->LogUI()->Page(2)), std::vector<std::wstring> { L"N" });
    EXPECT_EQ(ReadDay(L"2024-03-06").size(), 1u) << "a line without an account is not stored";
    EXPECT_EQ(app.AllLog(), allLog) << "one window";
}

TEST_F(LogServiceStage, TheTipPopsUpOnlyWhenAskedAndWhileTheSettingsLetIt)
{
    Settings(true);
    service->ShowTradeTip(1, L"quiet", Json::Value(), false);
    EXPECT_FALSE(app.TempLog()) << "no pop-up unless asked";

    service->ShowTradeTip(1, L"loud", Json::Value(), true);
    zrtools::CDlgShowTempLog* tip = app.TempLog();
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->IsWindowVisible());
    EXPECT_EQ(Rows(tip->Page()), std::vector<std::wstring> { L"loud" });
    CRect tipRect, mainRect;
    // Comparing right and bottom edges checks that the tip sits in the main window's lower right
    // corner, whatever its size.
    tip->GetWindowRect(&tipRect);
    main.GetWindowRect(&mainRect);
    EXPECT_EQ(tipRect.right, mainRect.right);
    EXPECT_EQ(tipRect.bottom, mainRect.bottom);
}

TEST_F(LogServiceStage, TipsSwitchedOffMakeThePopUpOnceAndKeepItHidden)
{
    Settings(false);
    // The tip window is made even though the switch is off; only its line and its showing are held
    // back. The second notice must reuse it.
    service->ShowTradeTip(1, L"a", Json::Value(), true);
    zrtools::CDlgShowTempLog* tip = app.TempLog();
    ASSERT_TRUE(tip);
    EXPECT_FALSE(tip->IsWindowVisible());
    EXPECT_TRUE(Rows(tip->Page()).empty());
    service->ShowTradeTip(1, L"b", Json::Value(), true);
    EXPECT_EQ(app.TempLog(), tip);
    EXPECT_FALSE(tip->IsWindowVisible());
}

TEST_F(LogServiceStage, WithoutTradeSettingsThePopUpGetsNoLine)
{
    // No settings service is added here, and that counts as switched off for the tip. The all-log
    // window does not depend on the switch and still gets the line.
    service->ShowTradeTip(1, L"a", Json::Value(), true);
    ASSERT_TRUE(app.TempLog());
    EXPECT_FALSE(app.TempLog()->IsWindowVisible());
    EXPECT_TRUE(Rows(app.TempLog()->Page()).empty());
    EXPECT_EQ(Rows(app.AllLog()->LogUI()->Page(0)), std::vector<std::wstring> { L"a" }) << "the all-log window has it";
}

TEST_F(LogServiceStage, TheNewestLogUIDialogGetsTheLineWithoutStoringIt)
{
    const Json::Value account = AccountId(L"8001");
    accounts->ids.insert(account);
    zrtools::CDlgLogUI older, newer;
    ASSERT_TRUE(older.CreateIn(&main));
    ASSERT_TRUE(newer.CreateIn(&main));
    // Both dialogs are registered and the older is then withdrawn, which must leave the newer one
    // as the target.
    app.RegisterLogDialog(&older);
    app.RegisterLogDialog(&newer);
    app.UnregisterLogDialog(&older);
    service->ShowTradeTip(3, L"stop", account, false);
    EXPECT_EQ(Rows(newer.Page(0)), std::vector<std::wstring> { L"stop" });
    EXPECT_EQ(Rows(newer.Page(3)), std::vector<std::wstring> { L"stop" });
    EXPECT_TRUE(Rows(older.Page(0)).empty());
    // The line went to two windows, and each could have written it; a single record shows that
    // only one did.
    EXPECT_EQ(ReadDay(L"2024-03-06").size(), 1u) << "stored by the all-log window alone";
    // The dialogs are locals, so the newer one is withdrawn while it still exists and the
    // application object is not left pointing at it.
    app.UnregisterLogDialog(&newer);
    EXPECT_FALSE(app.LogDialog());
}

TEST_F(LogServiceStage, TheComponentRegistersTheServiceAndItsStopEndsTheAllLogWindowsNotices)
{
    const Handle<zrtools::ThisComponent> component(new zrtools::ThisComponent(container));
    ASSERT_TRUE(component->Start());
    const auto log = Veko::Kernel::GetNamedService<Veko::Interface::LogUISvcI, L"LogUISvc">();
    ASSERT_TRUE(log) << "made through its slot";
    // The notice makes the all-log window, which registers for the login message. The assertion
    // below confirms that, since otherwise the empty list after Stop() would prove nothing.
    log->ShowTradeTip(1, L"T", Json::Value(), false);
    ASSERT_TRUE(app.AllLog());
    ASSERT_FALSE(centre->registered[zrtools::TradeLoggedInMsg].empty());

    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(centre->registered[zrtools::TradeLoggedInMsg].empty());
    EXPECT_FALSE(registry->GetAPI(L"Veko.Platform.Service.LogUISvc", 1));
    // Stop() ends the window's notices and the service's registration, but not the window itself.
    EXPECT_TRUE(app.AllLog()) << "the window stays with the application object";
}

}  // namespace
