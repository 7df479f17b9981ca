// The library's instructions: the records, the commands that reach the active window by its
// type, the grid-line toggle and its messages, the custom block edits over the real quote data
// (target block, new block, notice, save and the block message, repeats), clearing a block,
// and the point-order entry while trading is locked.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "TradeStandIn.h"
#include "instruct/InstructService.h"
#include "controls/DlgVkMsgBox.h"
#include "platform/headless.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/quote/MarketCategory.h"
#include "shell/QuoteOptions.h"
#include "shell/ZRFuncInstruct.h"
#include "support/ColumnStage.h"
#include "support/QuoteOptionTrees.h"
#include "component/NullVStockMgr.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace zrfunc_instruct_test {

using frametest::Handle;
using Veko::STKPTR;
using Veko::Interface::InstructParams;
namespace hl = platform::headless;

// An active window of a chosen type that records its commands and saves a chosen instrument.
class CommandWindow : public Veko::Kernel::ContentWindow, public Veko::Interface::Do2I {
public:
    // Copies each command in order of arrival, so a test can check both that one came and that no
    // second one did.
    Json::Value Do(const Json::Value& input) override
    {
        commands.push_back(input);
        return {};
    }
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap&) override
    {
        doCommands.push_back(command);
        // Saving takes two steps: this command fills the unit, and GetPersistentDataUnit then
        // hands out that same unit. Without the command the unit holds none of the chosen stock or
        // block.
        if (command == L"SaveParam") {
            Json::Value data(Json::objectValue);
            data[L"ActiveStock"] = savedStock;
            data[L"ActiveBlock"] = savedBlock;
            unit->SetData(data);
        }
        return nullptr;
    }
    Handle<Veko::Utility::JsonDataUnit> GetPersistentDataUnit(std::int32_t) override { return unit; }
    HWND GetParent(std::int32_t) override { return parent; }

    std::vector<Json::Value> commands;
    std::vector<std::wstring> doCommands;
    // Both are set by the test before the run and only reach the unit when SaveParam is given. A
    // stock is written in the text form, such as "(10,rb2410)".
    std::wstring savedStock;
    std::wstring savedBlock;
    HWND parent;
    Handle<Veko::Utility::JsonDataUnit> unit { new Veko::Utility::JsonDataUnit };
};

// A content window that offers no Do2I.
class PlainWindow : public Veko::Kernel::ContentWindow {};

// Stands in for a trading add-in under the service name the given name is appended to, so the
// futures and the foreign one can be registered side by side and told apart by their calls.
class RecordingAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    explicit RecordingAddin(const std::wstring& name) : ServiceInterface(L"Veko.Platform.Service." + name, 1) {}
    int InvokeFunction(Veko::Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& result,
                       Json::Value& extra) override
    {
        ++calls;
        // The record is copied, since the pointer is only known to be good during the call and the
        // tests read the fields after it.
        records.push_back(*record);
        // These checks run inside the call, so any order that brings JSON along fails the test:
        // the whole order has to travel in the record.
        EXPECT_TRUE(parameters.isNull());
        EXPECT_TRUE(result.isNull());
        EXPECT_TRUE(extra.isNull());
        return 0;
    }
    int calls { 0 };
    std::vector<Veko::Interface::VKTFunctionRecord> records;
};

// Gives one login answer for whatever instruments are asked about, and keeps the instruments of
// each login request as one entry in prompts.
class InstructLoginTool : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTLoginToolI {
public:
    InstructLoginTool() : ServiceInterface(Veko::Interface::VKTLoginToolName, 1) {}

    std::vector<std::vector<STKPTR>> prompts;
    bool loggedIn { true };

    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>&, int, int) override { return loggedIn; }
    void Reserved2() override {}
    void Reserved3() override {}
    void RequestLogin(const std::vector<STKPTR>& instruments, int flags) override
    {
        EXPECT_EQ(flags, 0);
        prompts.push_back(instruments);
    }
};

// Calls one instrument a virtual contract, its legs the instrument itself.
class InstructSpreads : public sdktest::NullVStockMgr {
public:

    // Left at its default, it matches neither of the fixture's contracts, so they count as
    // ordinary until a test names one here.
    STKPTR spread;

    bool IsVirtualContract(const STKPTR& key) override { return key == spread; }
    std::vector<Veko::Interface::VStockLeg> GetLegs(const STKPTR& key) override { return { { key, 1, 1.0 } }; }
};

// Reads four bytes of the record at a byte offset, so offset 8 gives bytes 8 to 11. Going through
// memcpy avoids reading the struct through a pointer of another type; the offset must leave four
// bytes before the record's end.
std::int32_t InstructRecordWord(const Veko::Interface::VKTFunctionRecord& record, std::size_t offset)
{
    std::int32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof word);
    return word;
}

// Runs the provider directly against recording services, while blocks, stocks and the saved file
// go through the stage's quote service and user folder. Members and helpers gather what one run
// leaves behind: messages, notices, commands and files.
class ZRFuncInstructTest : public testing::Test {
protected:
    ZRFuncInstructTest()
    {
        // The options are globals shared by the whole process, so they are reset both here and in
        // the destructor; otherwise a test that toggles the grid or turns point orders off would
        // change the next one.
        zrfunc::ResetQuoteOptionsForTesting();
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU());
        // The frame reports this window as the main one, and its handle is what the notices and
        // the order record are checked against.
        frame->mainWnd = main.m_hWnd;
        // These two rows make the instruments known in market 10. An insert of a code without a
        // row, such as zz9999, adds nothing.
        columns.Row(10, L"rb2410", {});
        columns.Row(10, L"ag2412", {});
    }
    ~ZRFuncInstructTest() override
    {
        // Only the two custom ids are removed here; a test that makes another block, such as
        // MY_BLOCK, has to remove it itself.
        for (const wchar_t* id : { L"CUSTOM_BLOCK_ID_3", L"CUSTOM_BLOCK_5" })
            columns.quotes.service->RemoveBlock(id);
        main.DestroyWindow();
        zrfunc::ResetQuoteOptionsForTesting();
    }

    // Goes straight to the provider and not through the recording service, so what instructions
    // holds afterwards is what the provider itself asked for.
    Json::Value Run(const std::wstring& name, const InstructParams& params = {})
    {
        return provider->Execute(name, params, {});
    }
    // Replaces the active window with a fresh one whose records are empty. The returned handle
    // lets the test set the stock to be saved before the run and read the commands after it.
    Handle<CommandWindow> Activate(const std::wstring& type)
    {
        Handle<CommandWindow> window(new CommandWindow);
        window->SetType(type);
        windows->active = window;
        return window;
    }
    // A missing block and an empty one both give an empty list, so a test that has to tell them
    // apart asks FindBlock itself.
    std::vector<STKPTR> Stocks(const std::wstring& id)
    {
        const auto block = columns.quotes.service->FindBlock(id);
        return block ? block->GetStocks() : std::vector<STKPTR>();
    }
    // Collects from the whole log of the test, so the result grows with each run: a count that
    // stays at 1 after a repeat means the repeat sent nothing. The message must also be a Send,
    // not a Post.
    std::vector<Json::Value> BlockMessages()
    {
        std::vector<Json::Value> found;
        for (const auto& message : columns.stage.kit.normal->log) {
            if (message.msgId == 10000804) {
                EXPECT_EQ(message.operation, "Send");
                found.push_back(message.payload);
            }
        }
        return found;
    }
    // Like the block messages, these add up over the test. The title, colour and window are
    // checked for each notice here, so callers compare the texts alone; a missing parameter makes
    // at() throw and fails the test.
    std::vector<std::wstring> Notices()
    {
        std::vector<std::wstring> found;
        for (const auto& call : instructions->Named(L"FlushMSGBox")) {
            EXPECT_EQ(call.params.at(L"标题"), L"提示");
            EXPECT_EQ(call.params.at(L"颜色"), L"16777215");
            // The handle travels as decimal text of its 32-bit unsigned value, so the expected
            // text is made through the same cast.
            EXPECT_EQ(call.params.at(L"窗口句柄"), std::to_wstring(static_cast<std::uint32_t>(main.m_hWnd)));
            found.push_back(call.params.at(L"内容"));
        }
        return found;
    }
    bool SavedFile()
    {
        // The search covers every folder below the user folder, so the tests do not depend on
        // where the file is put.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(columns.userFolder.Path()))
            if (entry.path().filename() == "CustomBlock.json") return true;
        return false;
    }
    // Deletes the file so that a later SavedFile answers for the runs after this point and not for
    // an earlier save.
    void ForgetSaves()
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(columns.userFolder.Path()))
            if (entry.path().filename() == "CustomBlock.json") std::filesystem::remove(entry.path());
    }
    // The payload expected after an insert, with refresh false, or after a removal, with true.
    // Clearing a block sends no RefreshActiveStock at all, so its test builds the payload by hand.
    static Json::Value Refresh(const wchar_t* block, bool refresh)
    {
        Json::Value payload(Json::objectValue);
        payload[L"BlockID"] = block;
        payload[L"RefreshActiveStock"] = refresh;
        return payload;
    }

    // Must stay the first member: the initialisers below add their services to its stage, and
    // members are built in the order of declaration.
    zrfunctest::ColumnStage columns;
    Handle<zrfunctest::QuoteOptionTrees> options { columns.stage.Add<zrfunctest::QuoteOptionTrees>() };
    Handle<frametest::RecordingContentWindowSvc> windows { columns.stage.Add<frametest::RecordingContentWindowSvc>() };
    // Records the calls the provider makes in its turn, such as FlushMSGBox for a notice or
    // ShowArbitrageOrderDlg for a virtual contract.
    Handle<frametest::RecordingInstructSvc> instructions { columns.stage.Add<frametest::RecordingInstructSvc>() };
    Handle<frametest::FakeUIFrame> frame { columns.stage.Add<frametest::FakeUIFrame>() };
    Handle<frametest::RecordingUserBehavior> behaviour { columns.stage.Add<frametest::RecordingUserBehavior>() };
    // Made directly and registered nowhere; registration has its own test at the end.
    Handle<zrfunc::ZRFuncInstruct> provider { new zrfunc::ZRFuncInstruct };
    CWnd main;
    const STKPTR rb { 10, L"rb2410" };
    const STKPTR ag { 10, L"ag2412" };
};

TEST_F(ZRFuncInstructTest, FourteenRecordsAndOnlyTheFirstLacksSearchable)
{
    const auto records = provider->GetInstructs({});
    ASSERT_TRUE(records);
    // Stops the test on another count, which also keeps the index into names within its bounds in
    // the loop below.
    ASSERT_EQ(records->size(), 14u);
    const wchar_t* names[] = { L"HotSort", L"InsertCustomStock", L"RemoveCustomStock", L"ClearBlock", L"ToFirstPage",
                               L"ToLastPage", L"ReportFontExpand", L"ReportShowGrid", L"PopupColumnMgrDlg",
                               L"ShowPointTrade", L"ShowBatchOperation", L"ChangeSort", L"AddReportBlock",
                               L"CloseReportBlock" };
    for (std::size_t i = 0; i < records->size(); ++i) {
        const auto& record = (*records)[i];
        // The order is part of the check: record i must carry names[i], so a new instruction needs
        // its place in this list as well as a new count.
        EXPECT_EQ(record.at(L"Instruct"), names[i]);
        EXPECT_FALSE(record.at(L"Name").empty());
        EXPECT_FALSE(record.at(L"Description").empty());
        // For the first record the key must be missing, not merely hold another value, hence count
        // and not at.
        if (i == 0) EXPECT_EQ(record.count(L"Searchable"), 0u);
        else EXPECT_EQ(record.at(L"Searchable"), L"false") << i;
    }
    // Index 7 is ReportShowGrid in the list above.
    EXPECT_EQ((*records)[7].at(L"Name"), L"报价网络表格显示/隐藏");
    Json::Value extra(L"kept");
    // The extra value is passed in holding text, so a call that cleared or replaced it would show.
    provider->ExecuteJson(L"ReportShowGrid", Json::Value(), extra);
    EXPECT_EQ(extra, Json::Value(L"kept"));
    // Execute saves the options once for each grid toggle, so no save here means that ExecuteJson
    // did not run the toggle.
    EXPECT_TRUE(options->saves == 0);
}

// Which window types each forwarding instruction reaches, and with what.
TEST_F(ZRFuncInstructTest, CommandsReachTheActiveWindowByItsType)
{
    // One instruction against one type of active window. The name given to the window can differ
    // from the instruction's own: ShowBatchOperation arrives as BatchOperation.
    struct Case {
        const wchar_t* instruct;
        const wchar_t* type;
        const wchar_t* function;  // null: nothing reaches the window
    } cases[] = {
        { L"ToLastPage", L"ReportChart", L"ToLastPage" },
        { L"ToFirstPage", L"VekoKLine", L"ToFirstPage" },
        { L"ReportFontExpand", L"ReportChart", nullptr },
        { L"ReportFontExpand", L"VekoOptionTReport", L"ReportFontExpand" },
        { L"ShowBatchOperation", L"VekoReport", L"BatchOperation" },
        { L"ShowBatchOperation", L"VekoOptionTReport", nullptr },
        { L"ChangeSort", L"VekoReport", L"ChangeSort" },
        { L"AddReportBlock", L"VekoReport", L"AddReportBlock" },
        { L"CloseReportBlock", L"VekoReport", L"CloseReportBlock" },
        { L"CloseReportBlock", L"ReportChart", nullptr },
        { L"HotSort", L"VekoReport", nullptr },
        { L"hotsort", L"VekoReport", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << platform::WideToUtf8(c.instruct) << " " << platform::WideToUtf8(c.type));
        // A new window for each case, so its commands count from zero and nothing from the case
        // before can pass for this one.
        const auto window = Activate(c.type);
        // Every instruction gets the Expand parameter, but its arrival is checked for
        // ReportFontExpand alone.
        EXPECT_TRUE(Run(c.instruct, { { L"Expand", L"1" } }).isNull());
        if (!c.function) {
            EXPECT_TRUE(window->commands.empty());
            continue;
        }
        ASSERT_EQ(window->commands.size(), 1u);
        EXPECT_EQ(window->commands[0][L"Function"], Json::Value(c.function));
        if (std::wstring(c.instruct) == L"ReportFontExpand") {
            EXPECT_EQ(window->commands[0][L"Expand"], Json::Value(L"1"));
        }
    }
    // A window without Do2I, or none at all: nothing happens.
    windows->active = Handle<PlainWindow>(new PlainWindow);
    // The three runs from here take away one thing more each time: the interface on the window,
    // the active window, and then the service that would name it.
    EXPECT_TRUE(Run(L"ToLastPage").isNull());
    windows->active = {};
    EXPECT_TRUE(Run(L"ToLastPage").isNull());
    // The fixture keeps its own handle, so the service object lives on; it just can no longer be
    // found in the registry.
    columns.stage.Remove(windows);
    EXPECT_TRUE(Run(L"ChangeSort").isNull());
}

TEST_F(ZRFuncInstructTest, TheColumnDialogMessageGoesToTheReportsParent)
{
    CWnd parent;
    parent.CreateEx(0, AfxDefaultWndClass(), L"parent", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU());
    // Has to exist before the runs, as it can only record messages that pass while it is there.
    hl::MessageRecorder recorder;
    for (const wchar_t* type : { L"ReportChart", L"VekoReport" }) {
        // Both windows name the same parent, so the count below tells how many of the two runs
        // reached it.
        Activate(type)->parent = parent.m_hWnd;
        Run(L"PopupColumnMgrDlg");
    }
    // The queue is emptied before counting, so a message that was posted and not sent is seen as
    // well.
    hl::PumpUntilIdle();
    int seen = 0;
    // Other messages reach the parent too, such as those of its creation, so both the handle and
    // the number have to match.
    for (const hl::SpyRecord& record : recorder.Records())
        if (record.hwnd == parent.m_hWnd && record.message == 10012) ++seen;
    EXPECT_EQ(seen, 1) << "only the report page's";
    parent.DestroyWindow();
}

TEST_F(ZRFuncInstructTest, ShowGridTwicePostsOpenThenCloseAndRestoresTheOption)
{
    // The expected Open and then Close hold only when the grid starts hidden; with it shown the
    // two states would come the other way round.
    ASSERT_FALSE(zrfunc::ShowGridLines);
    Run(L"ReportShowGrid");
    EXPECT_TRUE(zrfunc::ShowGridLines);
    Run(L"ReportShowGrid");
    EXPECT_FALSE(zrfunc::ShowGridLines);
    // One save for each run, so the option trees are written at the second toggle too, although
    // the value is back where it began.
    EXPECT_EQ(options->saves, 2);
    std::vector<std::pair<std::uint32_t, Json::Value>> posts;
    // Posts only: the same log also takes messages that were sent, and these would shift the
    // indexes below.
    for (const auto& message : columns.stage.kit.normal->log)
        if (message.operation == "Post") posts.emplace_back(message.msgId, message.payload);
    // Each run posts two messages, first 10000704 without a payload and then the one with the
    // state. Posts 0 and 1 belong to the first run, 2 and 3 to the second.
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].first, 10000704u);
    EXPECT_TRUE(posts[0].second.isNull());
    EXPECT_EQ(posts[1].first, 10000521u);
    EXPECT_EQ(posts[1].second[L"State"], Json::Value(L"Open"));
    EXPECT_EQ(posts[2].first, 10000704u);
    EXPECT_EQ(posts[3].second[L"State"], Json::Value(L"Close"));
}

TEST_F(ZRFuncInstructTest, InsertAddsToTheNamedCustomBlockOnceMakingItWhenMissing)
{
    // The JSON form of the stock; the text form "(10,rb2410)" is used by other tests.
    const std::wstring stock = rb.ToJson().toStyledString();
    Run(L"InsertCustomStock", { { L"Stock", stock }, { L"BlockID", L"CUSTOM_BLOCK_5" } });
    EXPECT_EQ(Stocks(L"CUSTOM_BLOCK_5"), std::vector<STKPTR> { rb });
    const auto made = columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_5");
    ASSERT_TRUE(made);
    // A block made by the insert gets this fixed name and these properties, whatever its id.
    EXPECT_EQ(made->GetName(), L"我的版块");
    EXPECT_EQ(made->GetProperty(L"Title"), L"自定义板块");
    EXPECT_EQ(made->GetProperty(L"板块分类"), L"自定义板块");
    // The user's own block must stay empty: an insert with a custom block named goes to that one
    // alone.
    EXPECT_TRUE(Stocks(L"CUSTOM_BLOCK_ID_3").empty());
    EXPECT_EQ(Notices(), std::vector<std::wstring> { L"加入自选成功" });
    EXPECT_TRUE(SavedFile());
    // The refresh flag is false, so the insert does not ask for the active stock to be refreshed.
    EXPECT_EQ(BlockMessages(), std::vector<Json::Value> { Refresh(L"CUSTOM_BLOCK_5", false) });
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 224 });

    // Again: nothing more is noticed, saved or sent.
    ForgetSaves();
    // The same stock and block as before. The counts below still include the first run, so 1 means
    // that this one added nothing, and the file deleted just before must not come back.
    Run(L"InsertCustomStock", { { L"Stock", stock }, { L"BlockID", L"CUSTOM_BLOCK_5" } });
    EXPECT_EQ(Stocks(L"CUSTOM_BLOCK_5").size(), 1u);
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_FALSE(SavedFile());
    EXPECT_EQ(BlockMessages().size(), 1u);
}

// "MY_BLOCK" is no custom block and no block goes to the user's own; the text form is read too.
TEST_F(ZRFuncInstructTest, InsertWithoutACustomBlockGoesToTheOwnBlock)
{
    // A named block that is no custom one does not stop the insert; the stock goes to the own
    // block in its place.
    Run(L"InsertCustomStock", { { L"Stock", L"(10,rb2410)" }, { L"BlockID", L"MY_BLOCK" } });
    Run(L"InsertCustomStock", { { L"Stock", ag.ToJson().toStyledString() } });
    // A new stock goes to the end of the block, so the order is that of the two runs.
    EXPECT_EQ(Stocks(L"CUSTOM_BLOCK_ID_3"), (std::vector<STKPTR> { rb, ag }));
    EXPECT_EQ(BlockMessages(),
              (std::vector<Json::Value> { Refresh(L"CUSTOM_BLOCK_ID_3", false), Refresh(L"CUSTOM_BLOCK_ID_3", false) }));
}

TEST_F(ZRFuncInstructTest, InsertWithNeitherStockNorBlockTakesTheActiveWindowsStock)
{
    const auto window = Activate(L"VekoReport");
    window->savedStock = L"(10,ag2412)";
    // A decoy: the window saves a block along with its stock, and only the stock may be used.
    window->savedBlock = L"CUSTOM_BLOCK_5";
    Run(L"InsertCustomStock");
    // The stock is fetched by having the window save its state, so exactly this one command is
    // expected.
    EXPECT_EQ(window->doCommands, std::vector<std::wstring> { L"SaveParam" });
    EXPECT_EQ(Stocks(L"CUSTOM_BLOCK_ID_3"), std::vector<STKPTR> { ag });
    // FindBlock and not Stocks, since the saved block must not even have been made.
    EXPECT_FALSE(columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_5"));
}

TEST_F(ZRFuncInstructTest, BadStocksAndUnknownInstrumentsAddNothing)
{
    // Four ways to fail: a bare code without market, JSON cut off in the middle, JSON that is no
    // object, and a well-formed stock that no row knows.
    for (const wchar_t* stock : { L"rb2410", L"{\"MarketID\": ", L"[1, 2]", L"(10,zz9999)" }) {
        Run(L"InsertCustomStock", { { L"Stock", stock }, { L"BlockID", L"CUSTOM_BLOCK_5" } });
        EXPECT_TRUE(Stocks(L"CUSTOM_BLOCK_5").empty()) << platform::WideToUtf8(stock);
    }
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(BlockMessages().empty());
    // Parsing looks at the form only: this contract has no row in the fixture and is still read.
    // Text that cannot be read gives the market -1, which is how a caller can tell.
    EXPECT_EQ(zrfunc::ParseStockParameter(L"(2000,rb2705)"), STKPTR(2000, L"rb2705"));
    EXPECT_EQ(zrfunc::ParseStockParameter(L"nonsense").MarketID, -1);
}

TEST_F(ZRFuncInstructTest, RemoveTakesTheNamedStockFromTheNamedBlockWhileAReportIsActive)
{
    // Two stocks, so the result shows that the named one goes and the other stays.
    columns.quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_5")->SetStocks({ rb, ag });
    const auto window = Activate(L"VekoReport");
    Run(L"RemoveCustomStock", { { L"Stock", L"(10,rb2410)" }, { L"BlockID", L"CUSTOM_BLOCK_5" } });
    EXPECT_EQ(Stocks(L"CUSTOM_BLOCK_5"), std::vector<STKPTR> { ag });
    // With a stock named the active report is left out of it; DeleteItem is for the case without a
    // stock.
    EXPECT_TRUE(window->doCommands.empty()) << "the report's selected row stays";
    EXPECT_EQ(Notices(), std::vector<std::wstring> { L"从板块中删除成功" });
    EXPECT_TRUE(SavedFile());
    // Unlike an insert, a removal asks for the active stock to be refreshed.
    EXPECT_EQ(BlockMessages(), std::vector<Json::Value> { Refresh(L"CUSTOM_BLOCK_5", true) });

    // Not held: nothing more.
    Run(L"RemoveCustomStock", { { L"Stock", L"(10,rb2410)" }, { L"BlockID", L"CUSTOM_BLOCK_5" } });
    EXPECT_EQ(Notices().size(), 1u);
    EXPECT_EQ(BlockMessages().size(), 1u);

    // No block, or one that is no custom block: the user's own.
    columns.quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetStocks({ rb, ag });
    // The two runs reach the own block by different ways, once with no block and once with one
    // that is not custom, and together they empty it.
    Run(L"RemoveCustomStock", { { L"Stock", L"(10,rb2410)" } });
    Run(L"RemoveCustomStock", { { L"Stock", L"(10,ag2412)" }, { L"BlockID", L"MY_BLOCK" } });
    EXPECT_TRUE(Stocks(L"CUSTOM_BLOCK_ID_3").empty());
    // Still as the first removal left it, although ag2412 was just removed from the own block.
    EXPECT_EQ(Stocks(L"CUSTOM_BLOCK_5"), std::vector<STKPTR> { ag });
}

TEST_F(ZRFuncInstructTest, RemoveWithoutAStockDeletesTheListsSelectedRow)
{
    // The first two types are lists with a selected row; the K-line window is none and must get no
    // command.
    for (const wchar_t* type : { L"ReportChart", L"VekoReport", L"VekoKLine" }) {
        const auto window = Activate(type);
        // A block without a stock is not enough to remove anything by itself, so the row selected
        // in the window decides.
        Run(L"RemoveCustomStock", { { L"BlockID", L"CUSTOM_BLOCK_5" } });
        const bool list = std::wstring(type) != L"VekoKLine";
        EXPECT_EQ(window->doCommands, list ? std::vector<std::wstring> { L"DeleteItem" } : std::vector<std::wstring>())
            << platform::WideToUtf8(type);
    }
    // The provider only passes the command on, so no block message comes from it here.
    EXPECT_TRUE(BlockMessages().empty());
}

TEST_F(ZRFuncInstructTest, ClearBlockEmptiesOnlyCustomBlocksUnsaved)
{
    columns.quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetStocks({ rb, ag });
    // Not a custom block, so the clear must leave its one stock alone and send nothing.
    columns.quotes.service->GetOrCreateBlock(L"MY_BLOCK")->SetStocks({ rb });
    Run(L"ClearBlock", { { L"BlockID", L"MY_BLOCK" } });
    EXPECT_EQ(Stocks(L"MY_BLOCK").size(), 1u);
    EXPECT_TRUE(BlockMessages().empty());
    // The id is of the custom kind but no such block exists, and it is skipped without a message.
    Run(L"ClearBlock", { { L"BlockID", L"CUSTOM_BLOCK_9" } });
    EXPECT_TRUE(BlockMessages().empty()) << "an unknown block";
    // Without a block the clear falls back to the user's own.
    Run(L"ClearBlock");
    EXPECT_TRUE(Stocks(L"CUSTOM_BLOCK_ID_3").empty());
    // This payload carries the block id alone, so the Refresh helper does not fit. The comparison
    // also covers the two runs before, which must have sent nothing.
    Json::Value payload(Json::objectValue);
    payload[L"BlockID"] = L"CUSTOM_BLOCK_ID_3";
    EXPECT_EQ(BlockMessages(), std::vector<Json::Value> { payload });
    // Inserts and removals leave CustomBlock.json behind; a clear changes the block in memory and
    // writes no file.
    EXPECT_FALSE(SavedFile());
    columns.quotes.service->RemoveBlock(L"MY_BLOCK");
}

TEST_F(ZRFuncInstructTest, PointTradeWhileLockedShowsOneBoxAndCallsNoAddin)
{
    Handle<Veko::TradeStandIn::TradeEngine> engine(new Veko::TradeStandIn::TradeEngine);
    columns.stage.registry->RegisterAPI(engine);
    Handle<RecordingAddin> future(new RecordingAddin(L"VKTAddinFuture"));
    Handle<RecordingAddin> foreign(new RecordingAddin(L"VKTAddinForeign"));
    columns.stage.registry->RegisterAPI(future);
    columns.stage.registry->RegisterAPI(foreign);
    // The lock is a property of the engine, which is registered above so that the provider can
    // find it.
    engine->SetProperty(L"Lock", 1);
    // The window offers a valid stock, so a missing order cannot come from having no contract.
    Activate(L"VekoReport")->savedStock = L"(10,rb2410)";

    struct Box {
        std::wstring caption;
        std::wstring text;
        UINT type;
    };
    std::vector<Box> boxes;
    // The box is answered here, not by the unattended default.
    const bool unattended = hl::IsUnattended();
    // The former value was read first and is put back after the run, because the setting reaches
    // beyond this test.
    hl::SetUnattended(false);
    const int spy = hl::AddMessageSpy([&](const hl::SpyRecord& r) {
        // A modal loop sends WM_KICKIDLE with a counter that starts at 0 when the queue runs dry.
        // Taking the first round alone means the box is up, and it is noted once rather than on
        // each idle round.
        if (r.message != WM_KICKIDLE || r.lParam != 0) return;
        // The lookup gives null for a handle that no CWnd object owns, and the cast gives null for
        // any window but the message box, so the idle rounds of other windows are passed over.
        if (auto* box = dynamic_cast<CDlgVkMsgBox*>(CWnd::FromHandlePermanent(r.hwnd))) {
            CString caption;
            box->GetWindowText(caption);
            boxes.push_back({ caption.GetString(), box->GetText().GetString(), box->GetType() });
            // The click is posted and not sent, so the box closes from its own loop after this spy
            // has returned.
            box->PostMessage(WM_COMMAND, MAKEWPARAM(CDlgVkMsgBox::IdOk, BN_CLICKED), 0);
        }
    });
    // Comes back only when the box is closed, so without the posted click the test would hang
    // here.
    Run(L"ShowPointTrade");
    // The spy refers to the local list of boxes, so it must be gone before the test ends.
    hl::RemoveMessageSpy(spy);
    hl::SetUnattended(unattended);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_EQ(boxes[0].text, L"交易已锁定，请解锁后再下单！");
    EXPECT_EQ(boxes[0].type, 64u);
    EXPECT_EQ(future->calls + foreign->calls, 0);
    // The recording service got nothing either, so the refusal is shown by the box alone and
    // neither a notice nor an arbitrage order goes out.
    EXPECT_TRUE(instructions->executed.empty());

    // Point orders off: not even the lock is asked about.
    zrfunc::EnablePointOrder = false;
    boxes.clear();
    Run(L"ShowPointTrade");
    EXPECT_TRUE(boxes.empty());
    columns.stage.registry->UnregisterAPI(foreign);
    columns.stage.registry->UnregisterAPI(future);
    columns.stage.registry->UnregisterAPI(engine);
}

// A futures contract of a logged-in account goes to the futures add-in with the order record;
// a virtual one first opens the arbitrage order; without a login the tool asks for one.
TEST_F(ZRFuncInstructTest, PointTradeReachesTheAddinOfTheContractsKind)
{
    const auto& quotes = columns.quotes.service;
    Veko::MarketGroup futures;
    futures.Flag = 100;
    // The group ties market 10 and number 7 to the futures flag. The item below joins it by the
    // same two numbers, and only together do they make rb2410 a futures contract.
    ASSERT_TRUE(quotes->AssignGroup(10, 7, futures));
    Veko::BaseItemData item;
    item.MarketID = 10;
    item.VKCode = L"rb2410";
    item.Name = L"rb2410";
    item.GroupID = 7;
    STKPTR key = rb;
    quotes->SetItemData(key, item);
    // Checked before any order: if the contract were of another kind, the runs below would fail
    // for a reason that has nothing to do with the provider.
    ASSERT_EQ(Veko::GetMarketCategoryName(rb), L"期货");

    Handle<Veko::TradeStandIn::TradeEngine> engine(new Veko::TradeStandIn::TradeEngine);
    Handle<RecordingAddin> future(new RecordingAddin(L"VKTAddinFuture"));
    Handle<RecordingAddin> foreign(new RecordingAddin(L"VKTAddinForeign"));
    Handle<InstructLoginTool> login(new InstructLoginTool);
    Handle<InstructSpreads> spreads(new InstructSpreads);
    for (const Handle<Veko::Kernel::ServiceInterface>& service :
         { Handle<Veko::Kernel::ServiceInterface>(engine), Handle<Veko::Kernel::ServiceInterface>(future),
           Handle<Veko::Kernel::ServiceInterface>(foreign), Handle<Veko::Kernel::ServiceInterface>(login),
           Handle<Veko::Kernel::ServiceInterface>(spreads) })
        columns.stage.registry->RegisterAPI(service);
    // Unlocked, so the orders get past the check that stops them in the test before.
    engine->SetProperty(L"Lock", 0);
    Activate(L"VekoReport")->savedStock = L"(10,rb2410)";

    Run(L"ShowPointTrade");
    ASSERT_EQ(future->records.size(), 1u);
    // The foreign add-in is registered and could be called, so zero shows that the kind of the
    // contract made the choice.
    EXPECT_EQ(foreign->calls, 0);
    const auto& record = future->records[0];
    EXPECT_EQ(record.window, static_cast<std::uint32_t>(main.m_hWnd));
    // The fields are checked by their byte offset, so a change in the record's layout shows up
    // here as well as a change in the values.
    EXPECT_EQ(InstructRecordWord(record, 4), 1001);
    EXPECT_EQ(InstructRecordWord(record, 8), 100);
    EXPECT_EQ(Veko::Interface::ReadRecordText(record, 272, 128), L"-1534-@");
    EXPECT_TRUE(instructions->Named(L"ShowArbitrageOrderDlg").empty());
    EXPECT_TRUE(login->prompts.empty());

    // From here on the same contract counts as virtual, with nothing else changed.
    spreads->spread = rb;
    Run(L"ShowPointTrade");
    const auto arbitrage = instructions->Named(L"ShowArbitrageOrderDlg");
    ASSERT_EQ(arbitrage.size(), 1u);
    // The whole parameter map is compared, so one parameter more or less fails too.
    EXPECT_EQ(arbitrage[0].params, (InstructParams { { L"STKPTR", L"(10,rb2410)" }, { L"Direct", L"0" }, { L"OC", L"0" } }));
    // The arbitrage order comes on top of the add-in and not in its place: one call from the first
    // run and one from this.
    EXPECT_EQ(future->calls, 2);

    // The contract is still virtual and futures, so the missing login alone keeps the add-in at
    // two calls.
    login->loggedIn = false;
    Run(L"ShowPointTrade");
    EXPECT_EQ(future->calls, 2);
    ASSERT_EQ(login->prompts.size(), 1u);
    EXPECT_EQ(login->prompts[0], std::vector<STKPTR> { rb });

    // A contract of no trade kind opens nothing and asks for no login.
    Activate(L"VekoReport")->savedStock = L"(10,ag2412)";
    Run(L"ShowPointTrade");
    EXPECT_EQ(login->prompts.size(), 1u);
    // The same five services are taken out again, since this test registered them by hand and not
    // through the fixture.
    for (const Handle<Veko::Kernel::ServiceInterface>& service :
         { Handle<Veko::Kernel::ServiceInterface>(engine), Handle<Veko::Kernel::ServiceInterface>(future),
           Handle<Veko::Kernel::ServiceInterface>(foreign), Handle<Veko::Kernel::ServiceInterface>(login),
           Handle<Veko::Kernel::ServiceInterface>(spreads) })
        columns.stage.registry->UnregisterAPI(service);
}

// The start's registration with the platform's instruction service: the names it routes and
// a call that reaches the provider; the stop's removal.
TEST_F(ZRFuncInstructTest, TheRegisteredProviderServesThePlatformsInstructionService)
{
    // The fixture's recorder has to go first: it would be found as the instruction service, and
    // the empty result could not be seen.
    columns.stage.Remove(instructions);
    EXPECT_FALSE(zrfunc::RegisterZRFuncInstruct()) << "no service";
    Handle<Veko::Platform::InstructService> service(new Veko::Platform::InstructService);
    columns.stage.registry->RegisterAPI(service);
    // The result is kept because the removal below needs it to name the provider to withdraw.
    const auto registered = zrfunc::RegisterZRFuncInstruct();
    ASSERT_TRUE(registered);
    // A sample of the fourteen names: the first, the fourth and the last.
    for (const wchar_t* name : { L"HotSort", L"ClearBlock", L"CloseReportBlock" })
        EXPECT_TRUE(service->HasInstruct(name)) << platform::WideToUtf8(name);
    columns.quotes.service->GetOrCreateBlock(L"CUSTOM_BLOCK_ID_3")->SetStocks({ rb });
    // Called by name on the platform's service, with the block prepared above; only a call that
    // reaches the provider can empty it.
    EXPECT_TRUE(service->Execute(L"ClearBlock", {}, {}).isNull());
    EXPECT_TRUE(Stocks(L"CUSTOM_BLOCK_ID_3").empty());
    zrfunc::UnregisterZRFuncInstruct(registered);
    // The same name was known before the removal, so this shows that the routes went with the
    // provider.
    EXPECT_FALSE(service->HasInstruct(L"ClearBlock"));
    columns.stage.registry->UnregisterAPI(service);
}

}  // namespace zrfunc_instruct_test
