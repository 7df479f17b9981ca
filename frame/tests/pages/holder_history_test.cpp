// The holder's type history: a type change with its parameters and snapshots, undo and redo
// restoring each window's data, the failure paths, the windows' own hooks, and cycling.
#include "HolderFixture.h"

namespace {

using namespace holdertest;

class HolderHistory : public HolderTest {
protected:
    HolderHistory()
    {
        WindowScript report;
        report.persistentOnSave = Parse(L"{\"Saved\": \"report\"}");
        report.transientOnCreate = Parse(L"{\"MaxBtnImagePath\": \"p\", \"MaxBtnImageName\": \"n\", "
                                         L"\"RestoreBtnImagePath\": \"q\", \"RestoreBtnImageName\": \"m\"}");
        kit.SetScript(L"VekoReport", report);
    }

    // The persistent data a window found when it was made.
    Json::Value DataAtCreation(const ContentWindowHolder& holder)
    {
        const auto created = CallsOf(Recorded(holder)->GetCalls(), L"Create");
        return created.empty() ? Json::Value() : created[0].json;
    }
    void Write(const ContentWindowHolder& holder, const std::wstring& key, const Json::Value& value)
    {
        const auto unit = Unit(holder.GetPersistentDataId());
        (*unit->Lock())[key] = value;
        unit->Unlock();
    }
    static std::vector<std::wstring> Types(std::initializer_list<const wchar_t*> types)
    {
        return std::vector<std::wstring>(types.begin(), types.end());
    }
};

TEST_F(HolderHistory, UndoAndRedoGiveEachWindowBackWithItsData)
{
    ContentWindowHolder& holder = ReportCell(L"{\"X\": 1}");
    const std::wstring persistentId = holder.GetPersistentDataId();
    RecordedWindowI* report = Recorded(holder);

    holder.ChangeCW(L"VekoKLine", { { L"Period", L"5" } });
    ASSERT_EQ(WindowName(holder), "VekoKLine#1");
    EXPECT_EQ(holder.GetPersistentDataId(), persistentId) << "the new window shares the units";
    TextMap params = Recorded(holder)->GetCreationParams();
    EXPECT_EQ(params[L"Period"], L"5");
    EXPECT_EQ(params[L"PersistentDataID"], persistentId);
    EXPECT_EQ(params[L"LinkageGroup"], L"1002");
    EXPECT_EQ(DataAtCreation(holder)[L"Saved"], L"report") << "the old window saved first";
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoReport" }));
    ASSERT_EQ(holder.GetUndoPersistent().size(), 1u);
    EXPECT_EQ(holder.GetUndoPersistent()[0], Parse(L"{\"X\": 1, \"Saved\": \"report\"}"));
    ASSERT_EQ(holder.GetUndoTransient().size(), 1u);
    EXPECT_EQ(holder.GetUndoTransient()[0][L"MaxBtnImageName"], L"") << "snapshots keep no button pictures";
    EXPECT_EQ(Transient(holder)[L"MaxBtnImagePath"], L"") << "nor does the live unit";
    const auto newCommands = CallsOf(Recorded(holder)->GetCalls(), L"ChangeWindow");
    ASSERT_EQ(newCommands.size(), 1u) << "the new window is told of the change after it";
    EXPECT_EQ(newCommands[0].text, L"VekoKLine");
    EXPECT_EQ(activities->Order(), "AddAcceptor:1002 RemoveAcceptor AddAcceptor:1002");
    EXPECT_EQ(windows->active.get(), holder.GetWindow().get());

    Write(holder, L"Chart", L"day");
    EXPECT_TRUE(holder.UndoCW({}));
    ASSERT_EQ(WindowName(holder), "VekoReport#2");
    EXPECT_EQ(DataAtCreation(holder), Parse(L"{\"X\": 1, \"Saved\": \"report\"}"));
    EXPECT_TRUE(holder.GetUndoTypes().empty());
    EXPECT_TRUE(holder.GetUndoPersistent().empty() && holder.GetUndoTransient().empty());
    EXPECT_EQ(holder.GetRedoTypes(), Types({ L"VekoKLine" }));
    EXPECT_EQ(holder.GetRedoPersistent()[0][L"Chart"], L"day");

    EXPECT_FALSE(holder.UndoCW({})) << "nothing left to undo";
    holder.RedoCW({});
    ASSERT_EQ(WindowName(holder), "VekoKLine#2");
    EXPECT_EQ(DataAtCreation(holder)[L"Chart"], L"day");
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoReport" }));
    EXPECT_TRUE(holder.GetRedoTypes().empty());
    EXPECT_EQ(CallsOf(report->GetCalls(), L"PreDestroy").size(), 1u);
    holder.RedoCW({});
    EXPECT_EQ(WindowName(holder), "VekoKLine#2") << "nothing left to redo";
}

TEST_F(HolderHistory, ATypeOccursOnceInTheUndoListAndAChangeEmptiesTheRedoSide)
{
    ContentWindowHolder& holder = ReportCell();
    holder.ChangeCW(L"VekoKLine", {});
    holder.ChangeCW(L"VekoReport", {});
    holder.ChangeCW(L"VekoKLine", {});
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoReport" }));
    EXPECT_EQ(holder.GetUndoPersistent().size(), 1u);
    EXPECT_EQ(holder.GetUndoTransient().size(), 1u);

    holder.UndoCW({});
    ASSERT_EQ(holder.GetRedoTypes().size(), 1u);
    holder.ChangeCW(L"VekoTrend", {});
    EXPECT_TRUE(holder.GetRedoTypes().empty());
    EXPECT_TRUE(holder.GetRedoPersistent().empty());
    EXPECT_TRUE(holder.GetRedoTransient().empty());
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoReport" }));
}

TEST_F(HolderHistory, TheChangesParametersAreWrittenBeforeNewParam)
{
    const struct {
        const wchar_t* blocks;
        const wchar_t* expected;
    } cases[] = { { L"a,b", L"[{\"BlockID\": \"a\"}, {\"BlockID\": \"b\"}]" }, { L",,", L"[]" }, { L"c", L"[{\"BlockID\": \"c\"}]" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.blocks));
        ContentWindowHolder& holder = ReportCell();
        holder.ChangeCW(L"VekoKLine", { { L"Blocks", c.blocks }, { L"ActiveBlock", L"自选" }, { L"ActiveStock", L"(1,a)" } });
        const auto newParam = CallsOf(Recorded(holder)->GetCalls(), L"DoCommand", L"NewParam");
        ASSERT_EQ(newParam.size(), 1u);
        EXPECT_EQ(newParam[0].json[L"Blocks"], Parse(c.expected));
        EXPECT_EQ(newParam[0].json[L"ActiveBlock"], L"自选");
        EXPECT_EQ(newParam[0].json[L"ActiveStock"], L"(1,a)");
        EXPECT_TRUE(newParam[0].params.empty());
        EXPECT_EQ(holder.GetLinkageGroup(), 1002);
        holders.clear();
    }
}

TEST_F(HolderHistory, InterruptingTheLinkageInAnyCaseLeavesTheWindowIndependent)
{
    for (const wchar_t* interrupt : { L"TRUE", L"true", L"True" }) {
        ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 3}");
        activities->calls.clear();
        holder.ChangeCW(L"VekoKLine", { { L"InterruptLinkage", interrupt } });
        EXPECT_EQ(holder.GetLinkageGroup(), 1002);
        EXPECT_EQ(Persistent(holder)[L"LinkageGroup"], 1002);
        EXPECT_EQ(activities->Order(), "RemoveAcceptor AddAcceptor:3 RemoveAcceptor AddAcceptor:1002");
        EXPECT_EQ(activities->calls.back().window.get(), holder.GetWindow().get());
        holders.clear();
    }
    ContentWindowHolder& kept = ReportCell(L"{\"LinkageGroup\": 3}");
    kept.ChangeCW(L"VekoKLine", { { L"InterruptLinkage", L"yes" } });
    EXPECT_EQ(kept.GetLinkageGroup(), 3);
}

TEST_F(HolderHistory, AWindowThatForbidsChangesBecomesOnlyTheMiniQuoteList)
{
    ContentWindowHolder& holder = ReportCell(L"{\"EnableChangeCW\": false}");
    holder.ChangeCW(L"VekoKLine", {});
    EXPECT_EQ(WindowName(holder), "VekoReport#1");
    EXPECT_EQ(windows->creations.size(), 1u);
    EXPECT_TRUE(CallsOf(Recorded(holder)->GetCalls(), L"ChangeWindow").empty()) << "not even asked";
    holder.ChangeCW(L"MiniQuotatioList", {});
    EXPECT_EQ(WindowName(holder), "MiniQuotatioList#1");

    for (const wchar_t* notBoolean : { L"{\"EnableChangeCW\": \"false\"}", L"{\"EnableChangeCW\": 0}" }) {
        ContentWindowHolder& other = ReportCell(notBoolean);
        other.ChangeCW(L"VekoKLine", {});
        EXPECT_EQ(other.GetWindowType(), L"VekoKLine") << "counts as allowed";
    }
}

TEST_F(HolderHistory, AWindowHandlingTheRequestItselfChangesNothing)
{
    WindowScript handles;
    handles.handlesChange = handles.handlesUndo = handles.handlesRedo = handles.handlesCycle = true;
    kit.SetScript(L"VekoReport", handles);
    ContentWindowHolder& holder = ReportCell();
    holder.PushUndoType(L"VekoTrend");
    kit.ClearCalls();
    activities->calls.clear();

    holder.ChangeCW(L"VekoKLine", { { L"K", L"v" } });
    EXPECT_TRUE(holder.UndoCW({ { L"U", L"1" } }));
    holder.RedoCW({});
    holder.CycleCW();
    EXPECT_EQ(Operations(Recorded(holder)->GetCalls()), "ChangeWindow UndoWindow RedoWindow CycleWindow");
    EXPECT_EQ(Recorded(holder)->GetCalls()[0].text, L"VekoKLine");
    EXPECT_EQ(Recorded(holder)->GetCalls()[0].params, (TextMap { { L"K", L"v" } }));
    EXPECT_EQ(Recorded(holder)->GetCalls()[1].params, (TextMap { { L"U", L"1" } }));
    EXPECT_EQ(windows->creations.size(), 1u);
    EXPECT_TRUE(activities->calls.empty());
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoTrend" }));
}

TEST_F(HolderHistory, AFailedChangeKeepsTheOldWindowLinkedWithItsButtonKeys)
{
    for (const bool throws : { false, true }) {
        SCOPED_TRACE(throws ? "the provider throws" : "the provider refuses");
        WindowScript failing;
        failing.refuses = !throws;
        failing.throws = throws;
        kit.SetScript(L"VekoKLine", failing);
        ContentWindowHolder& holder = ReportCell();
        holder.PushUndoType(L"VekoTrend");
        const auto report = holder.GetWindow();
        activities->calls.clear();

        holder.ChangeCW(L"VekoKLine", {});
        EXPECT_EQ(holder.GetWindow().get(), report.get());
        EXPECT_EQ(Transient(holder)[L"MaxBtnImagePath"], L"p");
        EXPECT_EQ(Transient(holder)[L"RestoreBtnImageName"], L"m");
        EXPECT_EQ(activities->Order(), "RemoveAcceptor AddAcceptor:1002");
        EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoTrend" }));
        EXPECT_TRUE(holder.GetUndoPersistent().empty());
        EXPECT_TRUE(CallsOf(Recorded(holder)->GetCalls(), L"PreDestroy").empty());
        EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"Show").back().numbers, std::vector<long> { 1 });
        holders.clear();
    }
}

TEST_F(HolderHistory, AFailedRestoreLeavesTheCellEmptyAndTheOppositeStepBringsTheWindowBack)
{
    ContentWindowHolder& holder = ReportCell(L"{\"X\": 1}");
    holder.ChangeCW(L"VekoKLine", {});
    RecordedWindowI* kline = Recorded(holder);
    Write(holder, L"Chart", L"day");
    WindowScript failing;
    failing.throws = true;
    kit.SetScript(L"VekoReport", failing);

    EXPECT_TRUE(holder.UndoCW({}));
    EXPECT_FALSE(holder.GetWindow());
    EXPECT_EQ(CallsOf(kline->GetCalls(), L"PreDestroy").size(), 1u) << "the window left is pre-destroyed and not kept";
    EXPECT_TRUE(holder.GetUndoTypes().empty());
    EXPECT_EQ(holder.GetRedoTypes(), Types({ L"VekoKLine" }));
    EXPECT_EQ(Persistent(holder)[L"Saved"], L"report") << "the units hold what the failed step restored";

    holder.RedoCW({});
    ASSERT_EQ(WindowName(holder), "VekoKLine#2");
    EXPECT_EQ(DataAtCreation(holder)[L"Chart"], L"day");
    EXPECT_TRUE(holder.GetUndoTypes().empty()) << "an empty cell leaves nothing to go back to";

    holder.ChangeCW(L"VekoTrend", {});
    holder.UndoCW({});
    ASSERT_EQ(WindowName(holder), "VekoKLine#3");
    Write(holder, L"Chart", L"week");
    kit.SetScript(L"VekoTrend", failing);
    holder.RedoCW({});
    EXPECT_FALSE(holder.GetWindow()) << "a failed redo leaves the cell empty too";
    EXPECT_TRUE(holder.GetRedoTypes().empty());
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoKLine" }));
    EXPECT_TRUE(holder.UndoCW({}));
    ASSERT_EQ(WindowName(holder), "VekoKLine#4");
    EXPECT_EQ(DataAtCreation(holder)[L"Chart"], L"week");
}

TEST_F(HolderHistory, AChangeIntoAnEmptyCellMakesItsUnitsAndKeepsNoHistory)
{
    nodes.push_back(PageNode(L"{\"moduleName\": \"\"}"));
    ContentWindowHolder holder(nodes.back().get(), page.GetSafeHwnd(), true);
    holder.SetRect({ 0, 0, 400, 300 });
    ASSERT_TRUE(holder.GetPersistentDataId().empty());
    holder.ChangeCW(L"VekoTrend", { { L"Blocks", L"x" } });
    ASSERT_EQ(holder.GetWindowType(), L"VekoTrend");
    EXPECT_EQ(holder.GetPersistentDataId().size(), 36u);
    EXPECT_EQ(Persistent(holder)[L"Blocks"], Parse(L"[{\"BlockID\": \"x\"}]"));
    EXPECT_TRUE(holder.GetUndoTypes().empty());
}

TEST_F(HolderHistory, TypesPushedWithoutSnapshotsRemoveNothingPastTheSnapshotsEnd)
{
    ContentWindowHolder& holder = ReportCell(L"{\"X\": 1}");
    holder.ChangeCW(L"VekoTrend", {});
    holder.CycleCW();
    ASSERT_EQ(holder.GetWindowType(), L"VekoKLine");
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoReport", L"VekoTrend" }));
    ASSERT_EQ(holder.GetUndoPersistent().size(), 1u) << "cycling takes no snapshots";
    EXPECT_EQ(Transient(holder)[L"UndoCWList"], Parse(L"[\"VekoReport\", \"VekoTrend\"]"));
    EXPECT_EQ(Transient(holder)[L"RedoCWList"], Json::Value()) << "an empty list is written as null";

    holder.ChangeCW(L"VekoTrend", {});
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"VekoReport", L"VekoKLine" }));
    ASSERT_EQ(holder.GetUndoPersistent().size(), 2u);
    EXPECT_EQ(holder.GetUndoPersistent()[0][L"Saved"], L"report") << "the report's snapshot stays";
    EXPECT_EQ(holder.GetUndoTransient().size(), 2u);
}

TEST_F(HolderHistory, PushingATypeKeepsTheFirstEntry)
{
    ContentWindowHolder& holder = ReportCell();
    for (const wchar_t* type : { L"A", L"B", L"A", L"B" }) holder.PushUndoType(type);
    EXPECT_EQ(holder.GetUndoTypes(), Types({ L"A", L"A", L"B" }));
    EXPECT_EQ(Transient(holder)[L"UndoCWList"], Parse(L"[\"A\", \"A\", \"B\"]"));
}

TEST_F(HolderHistory, CyclingFollowsTheFixedRuleAndTheFrameOptions)
{
    const struct {
        bool trendFirst, tickFirst;
        const wchar_t* start;
        std::vector<std::wstring> steps;
    } cases[] = {
        { false, false, L"VekoReport", { L"VekoKLine", L"VekoReport" } },
        { false, false, L"ReportChart", { L"VekoKLine", L"VekoReport" } },
        { true, false, L"VekoOptionTReport", { L"VekoTrend", L"VekoKLine", L"VekoOptionTReport" } },
        { false, true, L"VekoOptionStrategy", { L"VekoTick", L"VekoKLine", L"VekoOptionStrategy" } },
        { true, true, L"VekoReport", { L"VekoTrend", L"VekoKLine", L"VekoReport" } },
        { false, false, L"MiniQuotatioList", { L"MiniQuotatioList" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.start));
        FrameOptions::Values().trendFirst = c.trendFirst;
        FrameOptions::Values().tickChartFirst = c.tickFirst;
        ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"" + std::wstring(c.start) + L"\", \"data\": {\"X\": 1}}");
        const std::wstring persistentId = holder.GetPersistentDataId();
        for (const std::wstring& expected : c.steps) {
            holder.CycleCW();
            EXPECT_EQ(holder.GetWindowType(), expected);
        }
        EXPECT_EQ(holder.GetPersistentDataId(), persistentId);
        EXPECT_EQ(Persistent(holder)[L"X"], 1);
        EXPECT_TRUE(holder.GetUndoPersistent().empty());
        EXPECT_TRUE(holder.GetRedoTypes().empty());
        holders.clear();
    }
}

TEST_F(HolderHistory, CyclingSavesTheWindowLeftAndCreatesTheNextInTheCell)
{
    FrameOptions::ResetForTesting();
    options->SetQuoteOption(L"内容窗口.走势优先", false);
    FrameOptions::Load();
    ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 4}");
    RecordedWindowI* report = Recorded(holder);
    holder.ActivateWindow();
    kit.ClearCalls();
    activities->calls.clear();

    holder.CycleCW();
    ASSERT_EQ(holder.GetWindowType(), L"VekoKLine") << "the option read by the frame's loader";
    EXPECT_EQ(windows->active.get(), holder.GetWindow().get()) << "the active window's successor is active";
    EXPECT_EQ(Operations(report->GetCalls()), "CycleWindow DoCommand:SaveParam PreDestroy Do");
    EXPECT_EQ(holder.GetSavedEntry()[L"moduleName"], L"VekoKLine");
    TextMap params = Recorded(holder)->GetCreationParams();
    EXPECT_EQ(params[L"PersistentDataID"], holder.GetPersistentDataId());
    EXPECT_EQ(params[L"LinkageGroup"], L"4");
    EXPECT_EQ(activities->Order(), "RemoveAcceptor AddAcceptor:4");
    EXPECT_EQ(CallsOf(Recorded(holder)->GetCalls(), L"DoCommand", L"NewParam").size(), 1u);
}

}  // namespace
