// The chart instruction provider: the formula engine's start, the published list (indicators,
// "QueryIndex", the fixed records), and the execution of instructions against the active window,
// the options, the drawing tools and the instruction service.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../../../controls/tests/account_fakes.h"
#include "TradeStandIn.h"
#include "charts/component/ChartWindowMakers.h"
#include "charts/layers/EnginePeriods.h"
#include "charts/component/UIPropertyMgr.h"
#include "platform/afx/afxwin.h"
#include "platform/headless.h"
#include "charts/component/ZRGraphInstruct.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/windlg.h"
#include "qrcalc/CalcInterface.h"
#include "sdk/component/LineKitSvcI.h"
#include "sdk/component/LoginUIInterface.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/data/JsonDataUnit.h"
#include "testing/GraphComponentKit.h"
#include "../../../sdk/tests/component/NullVStockMgr.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace graph_instruct_test {

using chartstest::MadeWindow;
using Veko::Interface::InstructParams;
using Veko::Interface::InstructRecords;
using Veko::Utility::Handle;
namespace fs = std::filesystem;

// Stands in for the drawing tool service. SetOperator is the only method with an effect; the
// others hand back the argument they were given or a neutral value, so a test can read what the
// provider selected from one list.
class RecordingLineKit : public Veko::Kernel::ServiceInterface, public Veko::Interface::LineKitSvcI {
public:
    RecordingLineKit() : ServiceInterface(L"Veko.Platform.Service.LineKitSvr", 1) {}
    using View = Handle<Veko::Interface::ChartViewI>;

    // Holds one entry per SetOperator call, in order. An empty name is recorded as well, which is
    // how DrawLine without a LineType shows up.
    std::vector<std::wstring> operators;

    std::wstring GetChartKey(std::wstring& key, const Veko::DataKey&, const std::wstring&) override { return key; }
    View CreateChartView(View& view, void*, const std::wstring&) override { return view; }
    bool ReleaseChartView(View) override { return false; }
    void SetCurrentChartView(View) override {}
    View GetCurrentChartView(View& view) override { return view; }
    std::wstring RunEntityScript(std::wstring& identity, const std::wstring&, int, const Veko::Interface::UsrPoint*, int,
                                 const Json::Value*, bool) override
    {
        return identity;
    }
    int RemoveEntity(const std::wstring&) override { return 0; }
    bool SetOperator(const std::wstring& name) override
    {
        operators.push_back(name);
        return true;
    }
};

// The draw-line order dialog as the provider drives it, recording.
struct DrawOrderRecord {
    std::vector<std::string> calls;
    // Has no initializer of its own. The global record is zeroed as a static, and the tests that
    // use the dialog assign {} first, so they start with a null owner and made at 0.
    HWND owner;
    int made { 0 };
};
// Global because the maker is passed as a plain function address and can carry no state. It also
// outlives the single dialogs, so made counts across replacements. A test must reset it before its
// first DrawOrder, or it sees the previous test's calls.
DrawOrderRecord g_drawOrderRecord;

class RecordingDrawOrderDialog : public zrgraph::DrawOrderDialog {
public:
    // Answers from the shared record and not from this object, so it gives the window of the last
    // CentreOn even when another dialog instance received that call. It is null until the first
    // CentreOn after a reset.
    HWND RememberedOwner() override { return g_drawOrderRecord.owner; }
    void CentreOn(HWND owner) override
    {
        g_drawOrderRecord.owner = owner;
        g_drawOrderRecord.calls.push_back("CentreOn");
    }
    void ShowCloseButton(bool show) override { g_drawOrderRecord.calls.push_back(show ? "Close+" : "Close-"); }
    void ShowReverseButton(bool show) override { g_drawOrderRecord.calls.push_back(show ? "Reverse+" : "Reverse-"); }
    // Records the length of the text, not the quantity: "5" becomes "Quantity1" and "12" becomes
    // "Quantity2".
    void SetQuantityText(const std::wstring& text) override { g_drawOrderRecord.calls.push_back("Quantity" + std::to_string(text.size())); }
    void ShowOnTop() override { g_drawOrderRecord.calls.push_back("ShowOnTop"); }
};

// Returns a raw pointer from new and deletes nothing, so the caller has to take the dialog over.
// The counter lets a test tell a kept dialog from one that was made again.
zrgraph::DrawOrderDialog* MakeRecordingDrawOrderDialog()
{
    ++g_drawOrderRecord.made;
    return new RecordingDrawOrderDialog;
}

class RecordingTradeLogin : public Veko::Kernel::ServiceInterface, public Veko::Interface::LoginUIInterface {
public:
    RecordingTradeLogin() : ServiceInterface(L"Veko.Platform.Service.TradeLogin", 1) {}
    // One entry per question, each the complete instrument list. A spread therefore appears as one
    // entry with two keys, not as two entries.
    std::vector<std::vector<Veko::STKPTR>> asked;
    // Given as the answer to every question, whatever the instruments. Tests change it between
    // calls.
    bool answer { true };
    void ShowTradeLogin(int, int, const Json::Value&) override {}
    void Reserved1() override {}
    void Reserved2() override {}
    bool IsTradeLoggedIn(const std::vector<Veko::STKPTR>& instruments, int, int) override
    {
        asked.push_back(instruments);
        return answer;
    }
};

// "SP" is a spread of two legs.
class SpreadContracts : public sdktest::NullVStockMgr {
public:
    // Compares the code only; the market number plays no part.
    bool IsVirtualContract(const Veko::STKPTR& key) override { return key.VKCode == L"SP"; }
    // Ignores the key and returns the same two legs for any contract. A caller that skipped
    // IsVirtualContract would thus get legs for "A1" too, which the last question of the
    // trade-login test would reveal.
    std::vector<Veko::Interface::VStockLeg> GetLegs(const Veko::STKPTR&) override
    {
        return { { Veko::STKPTR(3, L"A1"), 1, 1 }, { Veko::STKPTR(3, L"B1"), 1, -1 } };
    }
};

// Gives each test its own folder tree and recording services. The provider is not made here,
// because its constructor already starts the formula engine, and a test may first have to write
// indicators or set the record limit.
class GraphInstruct : public testing::Test {
protected:
    GraphInstruct()
    {
        // The scripted answers are kept outside the fixture, so leftovers from an earlier test
        // could otherwise answer this test's message boxes.
        platform::ClearDialogAnswers();
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Cfg" / "Index");
        // The program folder is bin, and Cfg lies beside it, not inside it. It has to be set
        // before a provider is made.
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        windows = stage.Add<frametest::RecordingContentWindowSvc>();
        instructs = stage.Add<frametest::RecordingInstructSvc>();
        options = stage.Add<frametest::RecordingOptionSvc>();
        users = stage.Add<chartstest::FakeUserMgr>();
        users->userPath = (m_root / "user").wstring();
    }
    ~GraphInstruct() override
    {
        platform::ClearDialogAnswers();
        // The engine and its record limit belong to the process, not to the fixture. Both are put
        // back with empty folders and the default limit, because another test expects that default
        // as long as no start has succeeded. This comes before the folder is deleted.
        CalcInterface::Init(::DefaultMaxDataRecords, "", "", 0, 4);
        ::SetMaxDataRecords(::DefaultMaxDataRecords);
        platform::SetProgramFolderForTesting(L"");
        std::error_code ignored;
        // The overload with an error code reports a failed removal instead of throwing; an
        // exception leaving a destructor would end the whole test run.
        fs::remove_all(m_root, ignored);
    }
    // The engine takes a file named after its indicator.
    void WriteIndicator(const std::string& name, const std::string& title, const std::string& more = "")
    {
        // The constructor does not create the user's Index folder, so it is made here on first
        // use; repeated calls are harmless.
        fs::create_directories(m_root / "user" / "Index");
        // The extra text goes between the header lines and the formula, so it must end with a line
        // break or it would swallow "X: C;". For HIDE the file ends in "#place 1", "#flags 0x10",
        // "X: C;". The temporary stream closes at the end of the statement, so the file is
        // complete before the engine reads it.
        std::ofstream(m_root / "user" / "Index" / (name + ".vkf"))
            << "#name " << name << "\n#title " << title << "\n#group 0\n#place 1\n" << more << "X: C;\n";
        // Opened with truncation, so several calls leave one line and not a growing list.
        std::ofstream(m_root / "Cfg" / "Index" / "groups.txt") << "指标\n";
    }
    MadeWindow* Activate(const std::wstring& type)
    {
        // Each call makes a new window, and the service's active handle is what keeps it alive. Do
        // not use a pointer from an earlier call after activating another window.
        const Handle<MadeWindow> window(new MadeWindow(L"active", {}));
        window->SetType(type);
        windows->active = Handle<Veko::Interface::ContentWindowI>(window);
        return window.get();
    }
    Json::Value Run(const std::wstring& name, const InstructParams& params = {})
    {
        // Made on first use, so whatever a test sets up before its first Run is in place when the
        // constructor runs. Later calls share the same provider and with it the kept order dialog.
        if (!provider) provider = Handle<zrgraph::ZRGraphInstruct>(new zrgraph::ZRGraphInstruct);
        return provider->Execute(name, params, {});
    }

    // The process id keeps parallel test processes apart. Tests within one process share the path,
    // which is why the destructor has to empty it.
    fs::path m_root { fs::temp_directory_path() / ("graph_instruct_" + std::to_string(::getpid())) };
    chartstest::GraphStage stage;
    Handle<frametest::RecordingContentWindowSvc> windows;
    Handle<frametest::RecordingInstructSvc> instructs;
    Handle<frametest::RecordingOptionSvc> options;
    Handle<chartstest::FakeUserMgr> users;
    // Declared last and therefore destroyed first, while the services and the stage still exist.
    Handle<zrgraph::ZRGraphInstruct> provider;
};

TEST_F(GraphInstruct, TheEngineStartsWithTheSharedLimitAndBothFolders)
{
    // Must be set before the provider is made, since the limit is read when its constructor starts
    // the engine.
    stage.container->SetJPathValue(zrgraph::MaxDataRecordsAddress, Json::Value(5000));
    WriteIndicator("套利分析", "套利");
    // Shares its beginning with the name above. It has to stay in the list, which proves that the
    // exclusion compares the whole name and not a prefix.
    WriteIndicator("套利分析X", "套利X");
    WriteIndicator("MACD", "平滑");
    WriteIndicator("HIDE", "隐藏", "#flags 0x10\n");
    WriteIndicator("UNLISTED", "不列", "#listed 0\n");
    provider = Handle<zrgraph::ZRGraphInstruct>(new zrgraph::ZRGraphInstruct);
    EXPECT_EQ(::GetMaxDataRecords(), 5000);
    EXPECT_TRUE(fs::is_directory(m_root / "user" / "Index"));
    // These three are left out of the list below. Finding them in the engine first shows that the
    // provider filters them, and that they did not simply fail to load.
    for (const wchar_t* loaded : { L"套利分析", L"HIDE", L"UNLISTED" })
        ASSERT_TRUE(CalcInterface::GetIndexInfo(platform::WideToGbk(loaded).c_str())) << "the engine has it";

    const std::shared_ptr<InstructRecords> records = provider->GetInstructs({});
    std::vector<std::wstring> indicators;
    // The size stands for "not found". The ASSERT_LT further down then stops the test before the
    // index is used.
    std::size_t query = records->size();
    for (std::size_t i = 0; i < records->size(); ++i) {
        const auto& record = (*records)[i];
        if (record.at(L"Instruct") == L"QueryIndex") {
            query = i;
            break;
        }
        indicators.push_back(record.at(L"Instruct"));
        EXPECT_EQ(record.at(L"Identity"), record.at(L"Instruct"));
        EXPECT_EQ(record.count(L"Searchable"), 0u);
        EXPECT_EQ(record.count(L"Description"), 0u);
    }
    // Sorted because the order in which the engine lists its indicators is not part of what is
    // tested.
    std::sort(indicators.begin(), indicators.end());
    EXPECT_EQ(indicators, (std::vector<std::wstring> { L"MACD", L"套利分析X" }));
    ASSERT_LT(query, records->size());
    // The QueryIndex record maps indicator names to titles and applies the same exclusions as the
    // list.
    EXPECT_EQ((*records)[query].at(L"MACD"), L"平滑");
    EXPECT_EQ((*records)[query].count(L"套利分析"), 0u);
    // Counts what follows the QueryIndex record. With two indicators at 0 and 1 it sits at 2, so
    // the list has 54 records and 54 - 2 - 1 gives 51.
    ASSERT_EQ(records->size() - query - 1, 51u);

    const auto& fixed = (*records)[query + 1];
    EXPECT_EQ(fixed.at(L"Instruct"), L"IndexManage");
    EXPECT_EQ(fixed.at(L"Searchable"), L"false");
    EXPECT_EQ(fixed.at(L"Description"), L"指标管理");
    // ModifyIndexParam occurs twice among the fixed records, so an instruction name is not a
    // unique key in this list.
    int modify = 0;
    for (std::size_t i = query + 1; i < records->size(); ++i) {
        const auto& record = (*records)[i];
        if (record.at(L"Instruct") == L"ModifyIndexParam") ++modify;
        if (record.at(L"Instruct") == L"KLineZoomIn") {
            EXPECT_EQ(record.at(L"Searchable"), L"true");
        }
        // Searchable has three states: "true", "false" and absent. These two records must lack the
        // field, which is not the same as "false".
        if (record.at(L"Instruct") == L"DrawOrder" || record.at(L"Instruct") == L"AddCommodity") {
            EXPECT_EQ(record.count(L"Searchable"), 0u);
        }
    }
    EXPECT_EQ(modify, 2);
    EXPECT_EQ(records->back().at(L"Instruct"), L"BigDeal");
}

TEST_F(GraphInstruct, AUserFolderBeyond255CharactersLeavesTheEngineAlone)
{
    stage.container->SetJPathValue(zrgraph::MaxDataRecordsAddress, Json::Value(5000));
    // The path is 5 + 260 = 265 characters long, so it is over the limit before any subfolder is
    // added.
    users->userPath = L"/tmp/" + std::wstring(260, L'x');
    EXPECT_FALSE(zrgraph::ZRGraphInstruct::StartFormulaEngine());
    // The shared limit of 5000 was available but must not be applied when the start is refused.
    EXPECT_EQ(::GetMaxDataRecords(), ::DefaultMaxDataRecords);
    stage.Remove(users);
    EXPECT_TRUE(zrgraph::ZRGraphInstruct::StartFormulaEngine()) << "no user service: an empty user folder";
    EXPECT_EQ(::GetMaxDataRecords(), 5000);
}

TEST_F(GraphInstruct, WindowInstructionsFollowTheActiveWindowsType)
{
    EXPECT_TRUE(Run(L"KLineZoomIn").isNull()) << "no active window";
    // The wrong type for the K-line zoom but the right one for the tick zoom, so the same window
    // shows both the refusal and the dispatch.
    MadeWindow* tick = Activate(L"VekoTick");
    Run(L"KLineZoomIn");
    EXPECT_TRUE(tick->commands.empty()) << "K-line and trend types only";
    Run(L"TickZoomIn");
    ASSERT_EQ(tick->commands.size(), 2u);
    EXPECT_EQ(tick->commands[0][L"Function"].asString(), L"TickZoomIn");
    // The second dispatch knows no row for it and hands the parameters on as an indicator change.
    EXPECT_EQ(tick->commands[1][L"Function"].asString(), L"ChangeTechIndex");

    MadeWindow* kline = Activate(L"VekoKLine");
    // This instruction reaches the window as a message with a parameter map, with or without an
    // Identity.
    Run(L"ModifyIndexParam", { { L"Identity", L"MACD" } });
    Run(L"ModifyIndexParam");
    ASSERT_EQ(kline->messages.size(), 2u);
    EXPECT_EQ(kline->messages[0].first, 10029u);
    EXPECT_EQ(kline->paramsSeen[0].at(L"Identity"), L"MACD");
    EXPECT_TRUE(kline->commands.empty()) << "never a Function command";

    // An indicator's own name has no row in the dispatch tables and ends as ChangeTechIndex, with
    // the parameters copied into the command.
    Run(L"MACD", { { L"Identity", L"MACD" } });
    ASSERT_EQ(kline->commands.size(), 1u);
    EXPECT_EQ(kline->commands[0][L"Function"].asString(), L"ChangeTechIndex");
    EXPECT_EQ(kline->commands[0][L"InstructFrom"].asString(), L"ActiveWnd");
    EXPECT_EQ(kline->commands[0][L"Identity"].asString(), L"MACD");

    Run(L"ShowItemInfo", { { L"Show", L"TRUE" } });
    EXPECT_EQ(kline->commands.back()[L"ForceState"].asString(), L"Show");
    // Travels as a plain window message, so it is looked up in messages and not in commands.
    Run(L"MoveLeftHalf");
    EXPECT_EQ(kline->messages.back().first, 1046u);

    // A window without the "Function" interface is left alone.
    windows->active = Handle<Veko::Interface::ContentWindowI>(new chartstest::PlainWindow);
    // The type would allow the zoom, which leaves the lacking interface as the only reason for the
    // null answer.
    windows->active->SetType(L"VekoKLine");
    EXPECT_TRUE(Run(L"KLineZoomOut").isNull());
}

TEST_F(GraphInstruct, CirculateKLineCycleOnATrendChartAnswersWhatChangeCycleAnswers)
{
    Json::Value changed(Json::objectValue);
    changed[L"Cycle"] = L"KLine_Min";
    // The provider has to pass this answer through unchanged, so it is compared as a whole below.
    instructs->answers[L"ChangeCycle"] = changed;
    Activate(L"VekoTrend");
    EXPECT_EQ(Run(L"CirculateKLineCycle", { { L"Direction", L"1" } }), changed);
    ASSERT_EQ(instructs->Named(L"ChangeCycle").size(), 1u);
    // The direction is not handed on: from a trend chart the step leads to KLine_Min. On the
    // K-line chart below, the window gets the direction itself and the answer is null.
    EXPECT_EQ(instructs->Named(L"ChangeCycle")[0].params, (InstructParams { { L"Cycle", L"KLine_Min" } }));
    MadeWindow* kline = Activate(L"VekoKLine");
    EXPECT_TRUE(Run(L"CirculateKLineCycle", { { L"Direction", L"1" } }).isNull());
    EXPECT_EQ(kline->commands.back()[L"Direction"].asString(), L"1");
    MadeWindow* trend = Activate(L"VekoKLineF1");
    // Started on a K-line page, so the window must first be changed to VekoTrend. The day count
    // "abc" is no number and arrives as 0; it does not stop the instruction.
    Run(L"ShowHisTrendByDays", { { L"TrendDays", L"abc" } });
    ASSERT_EQ(trend->changes.size(), 1u);
    EXPECT_EQ(trend->changes[0].first, L"VekoTrend");
    EXPECT_EQ(trend->changes[0].second.at(L"NewType"), L"VekoTrend");
    ASSERT_EQ(trend->commands.size(), 2u);
    EXPECT_EQ(trend->commands[0][L"Function"].asString(), L"ShowHisTrendByDays");
    EXPECT_EQ(trend->commands[0][L"TrendDays"].asInt(), 0);
}

TEST_F(GraphInstruct, DrawLineAsksBeforeDeletingAndTellsThePanel)
{
    const auto lines = stage.Add<RecordingLineKit>();
    Activate(L"VekoKLine");
    // The user declines, so neither the panel nor the drawing tool may hear of the deletion.
    platform::ScriptDialogAnswers({ { IDNO } });
    Run(L"DrawLine", { { L"LineType", L"全部删除" } });
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"确认是否要删除当前窗口全部画线？");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].caption, L"警告");
    EXPECT_TRUE(stage.Posted(10000859).empty());
    EXPECT_TRUE(lines->operators.empty());

    Run(L"DrawLine");
    ASSERT_EQ(stage.Posted(10000859).size(), 1u);
    EXPECT_TRUE(stage.Posted(10000859)[0][L"PanelShow"].asBool());
    // A missing LineType is sent on as empty text, both to the panel and to the tool service.
    EXPECT_EQ(stage.Posted(10000859)[0][L"LineType"].asString(), L"");
    EXPECT_EQ(lines->operators, (std::vector<std::wstring> { L"" }));
    Run(L"DrawLine", { { L"LineType", L"隐藏" } });
    EXPECT_FALSE(stage.Posted(10000859).back()[L"PanelShow"].asBool());

    // Outside the charts the tools are refused with a notice.
    Activate(L"VekoReport");
    Run(L"DrawLine");
    // Still the two posts from the empty type and from the hide type; the refused call added none.
    EXPECT_EQ(stage.Posted(10000859).size(), 2u);
}

TEST_F(GraphInstruct, TrendFirstTwiceComesBackWithTheFlashPreferenceOff)
{
    // Switched on beforehand, so that the first TrendFirst has something to clear. The second one
    // brings back the trend preference only.
    options->SetQuoteOption(L"内容窗口.闪电图优先", true);
    Run(L"TrendFirst");
    EXPECT_FALSE(options->tree[L"行情配置"][L"内容窗口.走势优先"].asBool());
    EXPECT_FALSE(options->tree[L"行情配置"][L"内容窗口.闪电图优先"].asBool());
    // With neither preference on, the notice goes out with a null value instead of a State.
    EXPECT_TRUE(stage.Posted(10000523).back().isNull());
    Run(L"TrendFirst", { { L"ReverseOperation", L"1" } });
    EXPECT_TRUE(options->tree[L"行情配置"][L"内容窗口.走势优先"].asBool());
    EXPECT_FALSE(options->tree[L"行情配置"][L"内容窗口.闪电图优先"].asBool());
    EXPECT_EQ(stage.Posted(10000523).back()[L"State"].asString(), L"Trend");
    // One such notice per TrendFirst, and two have run so far.
    EXPECT_EQ(stage.Posted(10000704).size(), 2u);
    Run(L"FlashFirst");
    EXPECT_EQ(stage.Posted(10000523).back()[L"State"].asString(), L"Flash");
    // Each instruction saves once: TrendFirst twice and FlashFirst once.
    EXPECT_EQ(options->saves, 3);
}

TEST_F(GraphInstruct, DrawOrderOutsideTheChartsExplainsAndTheActiveParamsAreRead)
{
    Activate(L"VekoReport");
    platform::ScriptDialogAnswers({ { IDOK } });
    Run(L"DrawOrder", { { L"HwndDesktop", L"abc" } });
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text,
              L"当前激活窗口不支持画线下单！\r\n请用鼠标点击激活K线图、分时图或闪电图后再执行画线下单操作！");

    MadeWindow* kline = Activate(L"VekoKLine");
    Json::Value saved(Json::objectValue);
    saved[L"ActiveStock"] = L"(3,AU2412)";
    // A number where text is expected. The result must be empty, neither "5" nor the caller's old
    // value.
    saved[L"ActiveBlock"] = 5;
    kline->persistent = Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(saved));
    Veko::STKPTR key;
    // Prefilled so that a skipped assignment would show.
    std::wstring block = L"old";
    zrgraph::ZRGraphInstruct::GetActiveChartParams(key, block);
    // Reading the parameters also makes the window save them, exactly once.
    EXPECT_EQ(kline->doCommands, (std::vector<std::wstring> { L"SaveParam" }));
    EXPECT_EQ(key.MarketID, 3);
    EXPECT_EQ(key.VKCode, L"AU2412");
    EXPECT_EQ(block, L"") << "a block that is no text";
    EXPECT_FALSE(zrgraph::ZRGraphInstruct::CheckTradeLogin(key)) << "no trade-login service";
}

TEST_F(GraphInstruct, WindowMessagesAndTheCrossCursorSetting)
{
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"host", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    std::vector<platform::headless::SpyRecord> seen;
    // Limited to this window and to 10021 through 10023, so other traffic does not disturb the
    // count. The lambda refers to locals and must be removed before they go out of scope.
    const int spy = platform::headless::AddMessageSpy([&](const platform::headless::SpyRecord& r) {
        if (r.hwnd == host.GetSafeHwnd() && r.message >= 10021 && r.message <= 10023) seen.push_back(r);
    });
    MadeWindow* kline = Activate(L"VekoKLine");
    kline->handle = host.GetSafeHwnd();
    Run(L"ChangeViewCombo", { { L"ViewCount", L"abc" } });
    Run(L"ChangeViewCombo", { { L"ViewCount", L"4" } });
    Run(L"DelCommodity");
    // Has to run while the spy is still installed, or messages waiting in the queue would be
    // missed.
    platform::headless::PumpUntilIdle();
    platform::headless::RemoveMessageSpy(spy);
    host.DestroyWindow();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].message, 10022u);
    EXPECT_EQ(seen[0].wParam, 0u) << "a count that is no number";
    EXPECT_EQ(seen[1].wParam, 4u);
    EXPECT_EQ(seen[2].message, 10023u);

    // The setting lives in a global manager, so the test compares with the value it finds instead
    // of assuming one.
    const bool linked = GetUIPropertyMgr()->settings.crossLinkage;
    Run(L"EnableCursorLink");
    EXPECT_EQ(GetUIPropertyMgr()->settings.crossLinkage, !linked);
    EXPECT_EQ(options->tree[L"行情配置"][L"内容窗口.十字光标联动"].asBool(), !linked);
    EXPECT_EQ(stage.Posted(10000863).size(), 1u);
    // Proves that the instruction toggles, and also restores the global setting for the tests that
    // follow.
    Run(L"EnableCursorLink");
    EXPECT_EQ(GetUIPropertyMgr()->settings.crossLinkage, linked);

    // Index management only where a chart or report can show it.
    const auto behaviour = stage.Add<frametest::RecordingUserBehavior>();
    Activate(L"VekoItemInfo");
    Run(L"IndexManage");
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 236 }));
    kline = Activate(L"VekoReport");
    Run(L"IndexManage", { { L"Identity", L"MA" } });
    ASSERT_EQ(kline->paramsSeen.size(), 1u);
    EXPECT_EQ(kline->messages[0].first, 10099u);
    EXPECT_EQ(kline->paramsSeen[0].at(L"Identity"), L"MA");
}

TEST_F(GraphInstruct, TheTradeLoginIsCheckedForASpreadsLegs)
{
    const auto login = stage.Add<RecordingTradeLogin>();
    // Without a contract service the spread cannot be split, so "SP" itself is asked about.
    EXPECT_TRUE(zrgraph::ZRGraphInstruct::CheckTradeLogin(Veko::STKPTR(3, L"SP")));
    stage.Add<SpreadContracts>();
    login->answer = false;
    EXPECT_FALSE(zrgraph::ZRGraphInstruct::CheckTradeLogin(Veko::STKPTR(3, L"SP")));
    EXPECT_FALSE(zrgraph::ZRGraphInstruct::CheckTradeLogin(Veko::STKPTR(3, L"A1")));
    ASSERT_EQ(login->asked.size(), 3u);
    EXPECT_EQ(login->asked[0], (std::vector<Veko::STKPTR> { Veko::STKPTR(3, L"SP") }));
    // Both legs go into a single question, so one call answers for the whole spread.
    EXPECT_EQ(login->asked[1], (std::vector<Veko::STKPTR> { Veko::STKPTR(3, L"A1"), Veko::STKPTR(3, L"B1") }));
    EXPECT_EQ(login->asked[2], (std::vector<Veko::STKPTR> { Veko::STKPTR(3, L"A1") }));
}

TEST_F(GraphInstruct, DrawOrderOnAChartShowsTheOrderDialog)
{
    g_drawOrderRecord = {};
    chartstest::MakersScope makers(chartstest::RecordingMakers(), { nullptr, &MakeRecordingDrawOrderDialog, nullptr });
    Activate(L"VekoKLine");
    EXPECT_TRUE(Run(L"DrawOrder").isNull());
    EXPECT_EQ(g_drawOrderRecord.made, 1);
    EXPECT_EQ(g_drawOrderRecord.calls, (std::vector<std::string> { "Close+", "Reverse+", "Quantity1", "ShowOnTop" }))
        << "no owner window to centre on; without the cloud the reverse button shows";
    ASSERT_EQ(instructs->Named(L"ShowUserGuid").size(), 1u);
    EXPECT_EQ(instructs->Named(L"ShowUserGuid")[0].params,
              (InstructParams { { L"Name", L"DrawOrder" }, { L"Type", L"NoAnchor" } }));
    // No owner is named in either call, so the remembered null owner matches and the dialog is
    // reused.
    Run(L"DrawOrder");
    EXPECT_EQ(g_drawOrderRecord.made, 1) << "the dialog is kept for the same owner";
    EXPECT_TRUE(provider->DrawOrderDlg());
}

// Offers no interface beyond the base; being registered under this name is all the provider can
// notice.
class ZRCloudPresence : public Veko::Kernel::ServiceInterface {
public:
    ZRCloudPresence() : ServiceInterface(L"Veko.Platform.Service.ZRCloud", 1) {}
};

TEST_F(GraphInstruct, TheOrderDialogIsMadeAgainForAnotherOwnerAndTheCloudMustBeReady)
{
    g_drawOrderRecord = {};
    chartstest::MakersScope makers(chartstest::RecordingMakers(), { nullptr, &MakeRecordingDrawOrderDialog, nullptr });
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, L"a", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    ASSERT_TRUE(second.CreateEx(0, nullptr, L"b", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU()));
    // The owner travels as decimal text of the handle's 32-bit value, for example 16 for a handle
    // of 0x10.
    const auto handleText = [](CWnd& window) { return std::to_wstring(static_cast<std::uint32_t>(window.GetSafeHwnd())); };
    Activate(L"MultiCycle");
    Run(L"DrawOrder", { { L"HwndDesktop", handleText(first) } });
    EXPECT_EQ(g_drawOrderRecord.owner, first.GetSafeHwnd());
    Run(L"DrawOrder", { { L"HwndDesktop", handleText(first) } });
    EXPECT_EQ(g_drawOrderRecord.made, 1);
    Run(L"DrawOrder", { { L"HwndDesktop", handleText(second) } });
    EXPECT_EQ(g_drawOrderRecord.made, 2) << "another owner window";
    EXPECT_EQ(g_drawOrderRecord.owner, second.GetSafeHwnd());

    // With the cloud service the account must be ready for it: without a trade engine it is not.
    stage.Add<ZRCloudPresence>();
    // Only the calls are cleared. The owner stays the second window, so without the cloud check
    // the kept dialog would be shown again and leave entries here.
    g_drawOrderRecord.calls.clear();
    Run(L"DrawOrder", { { L"HwndDesktop", handleText(second) } });
    EXPECT_TRUE(g_drawOrderRecord.calls.empty());
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(GraphInstruct, DrawOrderWithoutATradeLoginAsksAndStops)
{
    g_drawOrderRecord = {};
    chartstest::MakersScope makers(chartstest::RecordingMakers(), { nullptr, &MakeRecordingDrawOrderDialog, nullptr });
    // With an engine and an account manager present, the missing login matters. Without them, as
    // in the tests above, the dialog opens with no question.
    stage.Add<Veko::TradeStandIn::TradeEngine>();
    stage.Add<accounttest::FakeAccountMgr>();
    Activate(L"VekoTrend");
    platform::ScriptDialogAnswers({ { IDNO } });
    Run(L"DrawOrder");
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].text, L"您还没有登录交易账号。您是否现在登录交易账号？");
    // The refusal comes before the dialog is made and before the user guide is requested.
    EXPECT_EQ(g_drawOrderRecord.made, 0);
    EXPECT_TRUE(instructs->Named(L"ShowUserGuid").empty());
}

}  // namespace graph_instruct_test
