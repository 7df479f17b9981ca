// The account manager and the cloud service dialog against the cloud simulator's server (with
// the trade simulator's broker, whose account 8001 has the password "trade-pw"): rows, their
// texts and the buttons they enable, a bind and an unbind on the server, the custom-block
// backup and restore through a quote data service of the test's own, and the logout.
#include <map>

#include "../../../quotecom/tests/support/base_data_service.h"
#include "../support/CloudAccounts.h"
#include "DialogStage.h"
#include "TradeStandIn.h"
#include "dialogs/CloudAccountMgrDlg.h"
#include "dialogs/CloudSvcDlg.h"
#include "dialogs/CloudTemplates.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/FixedMessages.h"
#include "sdk/util/JsonConvert.h"
#include "service/UrlText.h"

namespace cloudtest {
namespace {

using namespace logintest;
using zrcloud::CCloudAccountMgrDlg;
using zrcloud::CCloudSvcDlg;

// Blocks kept in memory; instruments known by market and code.
class BlockStore : public quotetest::NullBaseQuoteDataSvc {
public:
    // blocks[id] inserts a null handle for a new id and yields a reference to it, so filling that
    // reference fills the map's entry. An existing block is returned as it is, with its name and
    // stocks.
    BlockHandle GetOrCreateBlock(std::wstring id) override
    {
        auto& block = blocks[id];
        if (!block) {
            block = BlockHandle(new Veko::Block());
            block->SetIdentity(id);
        }
        return block;
    }
    // Uses find, as operator[] would create an entry for every id merely asked about and so spoil
    // the tests' counts.
    BlockHandle FindBlock(std::wstring id) override
    {
        const auto found = blocks.find(id);
        return found == blocks.end() ? BlockHandle() : found->second;
    }
    void RemoveBlock(std::wstring id) override { blocks.erase(id); }
    // Nothing is written; the comma expression counts the call and then yields true. The tests
    // read the counters to see whether a restore was stored.
    bool SaveCustomBlocks() override { return ++saves, true; }
    bool LoadCustomBlocks() override { return ++loads, true; }
    // Returns the ids of all blocks, system ones included, in the map's sorted order. Picking out
    // the custom ones is thus left to the code under test, and the order of the uploaded plates
    // follows from the sorting.
    std::vector<std::wstring> GetCustomBlockIds() override
    {
        std::vector<std::wstring> ids;
        for (const auto& [id, block] : blocks) ids.push_back(id);
        return ids;
    }
    // An instrument outside the known list gives a null pointer; the restore test uses that for
    // zz9999.
    std::shared_ptr<Veko::STKPTR> FindStock(std::int32_t market, const std::wstring& code, const Json::Value&) override
    {
        for (const auto& [m, c] : known)
            if (m == market && c == code) return std::make_shared<Veko::STKPTR>(market, code);
        return {};
    }
    // Calling it again with the same id renames the block and replaces its stocks.
    void Add(const std::wstring& id, const std::wstring& name, const std::vector<Veko::STKPTR>& stocks)
    {
        auto block = GetOrCreateBlock(id);
        block->SetName(name);
        block->SetStocks(stocks);
    }

    std::map<std::wstring, BlockHandle> blocks;
    std::vector<std::pair<std::int32_t, std::wstring>> known { { 8, L"rb2705" }, { 8, L"au2706" } };
    int saves { 0 }, loads { 0 };
};

// Adds trade accounts, a trade engine and an in-memory block store to the dialog stage. The user
// is not logged in by SetUp: a test that needs the server's token and key calls LogIn before it
// opens a dialog.
class CloudAccountDialogs : public DialogStage {
protected:
    void SetUp() override
    {
        DialogStage::SetUp();
        // A fatal failure in the base SetUp returns from that function only; without this check
        // the lines below would run against a server that never started.
        if (HasFatalFailure()) return;
        for (const auto& service : { Handle<Veko::Interface::ServiceInterfaceI>(accounts.get()),
                                     Handle<Veko::Interface::ServiceInterfaceI>(engine.get()),
                                     Handle<Veko::Interface::ServiceInterfaceI>(blocks.get()) })
            stage.Add(service);
        stage.centre->Register(Veko::Interface::CloudLoggedOutMsg, stage.heard);
        stage.centre->Register(MsgCloudBlocksStored, stage.heard);
        account = accounts->Add(L"8001", L"trade-pw");
        // Needs the port and certificate of the running server, hence its place after the base
        // SetUp.
        client = std::make_unique<sim::cloud::testing::CloudClient>(server->Port(), server->CaPem());
    }
    // The user logged in on the server, with the trade service's key, as the component leaves it.
    void LogIn()
    {
        // The password "Secret-1&x=2" contains & and =, which separate fields in a form body, so
        // it is handed over escaped.
        const auto login = client->LogIn(Phone, zrcloud::EscapeBytes(Password));
        Json::Value user(Json::objectValue);
        user[L"loginName"] = Wide(Phone);
        user[L"userId"] = Wide(login.userId);
        user[L"token"] = Wide(login.token);
        user[L"rtoken"] = Wide(login.rtoken);
        stage.service->SetLoginUser(user);
        // The registration is made with the login just obtained, and its key goes to the service
        // because a later bind has to encrypt the trade password with it.
        const std::string key = client->Trade("POST", "//registration//detail", login,
                                              std::string("{\"mobile\":\"") + Phone + "\"}").Text(L"publicKey");
        stage.service->SetPublicKey(Wide(key));
    }
    // Printed with failed checks, to show what the server received.
    std::string ServerLog()
    {
        std::string all;
        for (const sim::LoggedRequest& e : server->Log()->Snapshot()) all += e.method + " " + e.path + " " + e.text + " " + e.note + "\n";
        return all;
    }
    // Builds a step for the modal script. The control is looked up when the step runs, not when it
    // is built, because the dialog's window does not exist until the script opens it. The dialog
    // is captured by reference and must outlive the script.
    static ModalStep ClickItem(CWnd& dialog, int id)
    {
        return [&dialog, id] {
            // Moves the headless clock on, so that two clicks in a row do not carry the same time.
            platform::headless::AdvanceClock(1000);
            const POINT p = CentreOf(::GetDlgItem(dialog.GetSafeHwnd(), id));
            platform::headless::Click(p.x, p.y);
            return true;
        };
    }
    static ModalStep Close(CWnd& dialog)
    {
        // The command is posted rather than sent, so the step returns before the dialog closes.
        // The modal loop then ends with IDCANCEL, which the tests check.
        return Do([&dialog] { dialog.PostMessage(WM_COMMAND, IDCANCEL, 0); });
    }
    // A binding as the server's bound-accounts answer gives it, on one seat.
    static Json::Value Binding(const wchar_t* id, const wchar_t* account, const wchar_t* seat)
    {
        Json::Value b(Json::objectValue);
        b[L"bindID"] = id;
        b[L"account"] = account;
        b[L"loginType"] = L"8";
        b[L"accountType"] = L"VKSIM";
        b[L"type"] = L"VKSIM";
        b[L"seatNum"] = seat;
        b[L"seatGroupName"] = L"模拟期货云席位";
        return b;
    }

    Handle<CloudAccounts> accounts { new CloudAccounts };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<BlockStore> blocks { new BlockStore };
    Handle<CloudAccount> account;
    std::unique_ptr<sim::cloud::testing::CloudClient> client;
};

TEST(CloudAccountManager, MarketKindsAreReadAsWtoiReadsThem)
{
    // The number is read with wtoi's rules: leading blanks and a sign are accepted and reading
    // stops at the first other character. " 9x" is 9, "abc" and an empty text are 0, and "-8" is
    // negative and therefore unknown.
    const std::vector<std::pair<std::wstring, std::wstring>> cases {
        { L"8", L"期货" }, { L"3", L"未知" }, { L"abc", L"证券" }, { L" 9x", L"外盘" }, { L"0", L"证券" },
        { L"5", L"融资融券" }, { L"6", L"个股期权" }, { L"7", L"黄金" }, { L"-8", L"未知" }, { L"", L"证券" },
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(CCloudAccountMgrDlg::MarketKindName(text), name) << platform::WideToUtf8(text);
}

TEST_F(CloudAccountDialogs, RowsComeOncePerSeatAndEnableTheButtonThatFits)
{
    // Binding 41 is given twice with different seats and 42 once, which makes three rows from two
    // bindings.
    for (const auto& [id, number, seat] : { std::tuple { L"41", L"7001", L"S1" }, std::tuple { L"41", L"7001", L"S2" },
                                           std::tuple { L"42", L"8001", L"VKSIM01" } })
        stage.service->BindTradeAccount(Binding(id, number, seat));
    CCloudAccountMgrDlg dialog;
    std::vector<std::wstring> texts;
    std::vector<std::pair<bool, bool>> states;
    // Has to run inside a step, while the buttons' windows exist. The pair holds unbind first,
    // then bind.
    const auto keep = [&] {
        states.emplace_back(::IsWindowEnabled(dialog.UnbindButton().GetSafeHwnd()) != FALSE,
                            ::IsWindowEnabled(dialog.BindButton().GetSafeHwnd()) != FALSE);
    };
    std::deque<ModalStep> steps {
        Do([&] {
            for (int row = 0; row < int(dialog.Rows().size()); ++row) {
                std::wstring line;
                // A bar after each cell lets the searches below match a whole cell, as in "|期货|",
                // rather than a part of one.
                for (int column = 0; column < 4; ++column) line += dialog.CellText(row, column) + L"|";
                texts.push_back(line);
            }
            keep();
        }),
        Close(dialog),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    // Only the bindings come: the logged-in 8001 is bound, so it stands once.
    ASSERT_EQ(texts.size(), 3u) << ::testing::PrintToString(dialog.Rows().size());
    EXPECT_EQ(dialog.Rows()[0][L"SeatGroup"].asString(), L"S1");
    EXPECT_EQ(dialog.Rows()[1][L"SeatGroup"].asString(), L"S2");
    for (const std::wstring& t : texts) EXPECT_NE(t.find(L"|期货|"), std::wstring::npos);
    for (const std::wstring& t : texts) EXPECT_NE(t.find(L"已绑定|"), std::wstring::npos);
    // A bound row enables unbinding and not binding.
    EXPECT_EQ(states, (std::vector<std::pair<bool, bool>> { { true, false } }));

    // No binding: the logged-in account is one unbound row, enabling 绑定 only.
    stage.service->UpdateBindingList(Json::Value(Json::arrayValue));
    CCloudAccountMgrDlg unbound;
    // Both flags start at the opposite of the expected value, so the checks fail if the step never
    // ran.
    bool unbindOn = true, bindOn = false;
    std::wstring status;
    std::deque<ModalStep> more {
        Do([&] {
            unbindOn = ::IsWindowEnabled(unbound.UnbindButton().GetSafeHwnd()) != FALSE;
            bindOn = ::IsWindowEnabled(unbound.BindButton().GetSafeHwnd()) != FALSE;
            status = unbound.CellText(0, 3);
        }),
        Close(unbound),
    };
    EXPECT_EQ(RunModalScript(unbound, more), IDCANCEL);
    // The row data belongs to the dialog object and can still be read after its window is gone;
    // the button states cannot, and are therefore taken in the step.
    ASSERT_EQ(unbound.Rows().size(), 1u);
    EXPECT_FALSE(unbindOn);
    EXPECT_TRUE(bindOn);
    EXPECT_EQ(status, L"未绑定");
}

TEST_F(CloudAccountDialogs, AccountsThatCannotBeBoundSendNothing)
{
    LogIn();
    // 7001 has a binding but no trade login here. It becomes row 0, and the logged-in 8001 row 1.
    stage.service->BindTradeAccount(Binding(L"41", L"7001", L"S1"));
    // One answer for each of the two message boxes the steps bring up.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    CCloudAccountMgrDlg dialog;
    std::deque<ModalStep> steps {
        // 7001 is not logged in.
        Do([&] {
            dialog.List().SetCurSel(0);
            // Bind() is called directly because the button is disabled on a row that is already
            // bound.
            dialog.Bind();
        }),
        // 8001 is, but gives no terminal information.
        Do([&] {
            // The account stays logged in and just its terminal information is missing, so the
            // refusal comes from the second check and not from the login.
            account->hasInfo = false;
            dialog.List().SetCurSel(1);
            dialog.Bind();
        }),
        Close(dialog),
    };
    EXPECT_EQ(RunModalScript(dialog, steps), IDCANCEL);
    // BoxTexts joins caption and text with a bar. The exact list also shows that no further box
    // came up.
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|当前交易账号尚未登录，请登录后再进行绑定操作！",
                                                        L"错误|穿透式信息获取失败，无法绑定云账号！" }));
    EXPECT_NE(stage.log->All().find(L"穿透式信息获取失败，无法绑定云账号"), std::wstring::npos);
    // Nothing is waiting for an answer and the server holds no binding, so both attempts ended
    // before a request was sent.
    EXPECT_EQ(dialog.PendingRequests(), 0u);
    EXPECT_TRUE(server->Dump()[L"bindings"].empty());
}

TEST_F(CloudAccountDialogs, BindAndUnbindGoToTheServerAndTurnTheRows)
{
    LogIn();
    CCloudAccountMgrDlg dialog;
    std::wstring boundStatus, boundText, unboundText;
    std::deque<ModalStep> steps {
        Do([&] { dialog.List().SetCurSel(0); }),
        ClickItem(dialog, zrcloud::IDC_ACCOUNTS_BIND),
        WaitFor([&] { return !dialog.StatusText().empty() && dialog.PendingRequests() == 0; }),
        Do([&] {
            // The status text appears and the pending count falls to 0 before this step runs, so
            // the row already shows the server's answer.
            boundStatus = dialog.StatusText();
            boundText = dialog.CellText(0, 3);
        }),
        ClickItem(dialog, zrcloud::IDC_ACCOUNTS_UNBIND),
        WaitFor([&] { return dialog.CellText(0, 3) == L"未绑定" && dialog.PendingRequests() == 0; }),
        Do([&] { unboundText = dialog.CellText(0, 3); }),
        Close(dialog),
    };
    Json::Value dumpBetween;
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(30)), IDCANCEL);
    EXPECT_EQ(boundStatus, L"账号：8001 已成功绑定云服务！") << ServerLog() << platform::WideToUtf8(stage.log->All());
    EXPECT_EQ(boundText, L"已绑定");
    EXPECT_EQ(unboundText, L"未绑定");
    // The unbind has to reach both sides: the server's list and the service's local one.
    EXPECT_TRUE(server->Dump()[L"bindings"].empty());
    EXPECT_TRUE(stage.service->GetBindings().empty());
    std::size_t binds = 0;
    // The comparison yields 0 or 1 and is added to the count; exactly one bind request is expected
    // for one click.
    for (const sim::LoggedRequest& e : server->Log()->Snapshot())
        binds += e.method == "POST" && e.path.find("//binding//detail") != std::string::npos;
    EXPECT_EQ(binds, 1u);
    const std::wstring written = stage.log->All();
    // The trade password may travel encrypted to the server but must not appear in the system log.
    EXPECT_EQ(written.find(L"trade-pw"), std::wstring::npos);
}

TEST_F(CloudAccountDialogs, TheBindIsCheckedAgainstTheTradePassword)
{
    LogIn();
    CCloudAccountMgrDlg dialog;
    Json::Value binding;
    std::deque<ModalStep> steps {
        Do([&] { dialog.List().SetCurSel(0); }),
        ClickItem(dialog, zrcloud::IDC_ACCOUNTS_BIND),
        WaitFor([&] { return !dialog.StatusText().empty() && dialog.PendingRequests() == 0; }),
        Do([&] {
            const Json::Value dump = server->Dump();
            // The value stays null unless there is exactly one binding, and a null value fails the
            // "match" check below.
            if (dump[L"bindings"].size() == 1) binding = dump[L"bindings"][0u];
        }),
        Close(dialog),
    };
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(30)), IDCANCEL);
    EXPECT_EQ(binding[L"pwdCheck"].asString(), L"match") << platform::WideToUtf8(binding.toFastString());
    EXPECT_EQ(binding[L"account"].asString(), L"8001");
    // The id is also known locally, so the account counts as bound without asking the server
    // again.
    EXPECT_EQ(stage.service->GetBindingIDOfAccount(account->id).empty(), false);
}

TEST_F(CloudAccountDialogs, TheUploadSendsTheCustomBlocksOnly)
{
    LogIn();
    // Three kinds of block: a custom one with two stocks, an empty custom one, and a system one
    // that must stay out of the upload.
    blocks->Add(L"CUSTOM_BLOCK_ID_7", L"我的", { Veko::STKPTR(8, L"rb2705"), Veko::STKPTR(8, L"au2706") });
    blocks->Add(L"CUSTOM_BLOCK_ID_9", L"空", {});
    blocks->Add(L"SYSTEM_BLOCK_1", L"系统", { Veko::STKPTR(8, L"rb2705") });
    const Json::Value body = zrcloud::CustomBlocksBody();
    ASSERT_EQ(body.size(), 2u) << platform::WideToUtf8(body.toFastString());
    // The plate id is what follows the prefix: CUSTOM_BLOCK_ID_7 gives "7".
    EXPECT_EQ(body[0u][L"plateid"].asString(), L"7");
    EXPECT_EQ(body[0u][L"plateName"].asString(), L"我的");
    ASSERT_EQ(body[0u][L"data"].size(), 2u);
    EXPECT_EQ(body[0u][L"data"][0u][L"code"].asString(), L"rb2705");
    EXPECT_EQ(body[0u][L"data"][0u][L"marketid"].asString(), L"8");
    // A block without stocks is sent with one entry of empty texts instead of an empty array.
    EXPECT_EQ(body[1u][L"data"], ParseJsonText(L"[{\"code\":\"\",\"marketid\":\"\"}]"));

    // Answers the question that is asked because this user has no backup yet.
    platform::ScriptDialogAnswers({ { IDOK } });
    CCloudSvcDlg dialog;
    std::wstring status, account;
    std::deque<ModalStep> steps {
        Do([&] { account = dialog.AccountText(); }),
        ClickItem(dialog, zrcloud::IDC_SERVICE_UPLOAD),
        WaitFor([&] { return !dialog.StatusText().empty(); }),
        Do([&] { status = dialog.StatusText(); }),
        Close(dialog),
    };
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(30)), IDCANCEL);
    EXPECT_EQ(account, Wide(Phone));
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|您尚未进行过备份，是否继续上传您的云自选？" }));
    // The text goes on with the server's time, so just its beginning is compared; rfind with
    // position 0 matches at the start alone.
    EXPECT_EQ(status.rfind(L"您已于 ", 0), 0u) << platform::WideToUtf8(status) << ServerLog();
    const Json::Value dump = server->Dump()[L"blocks"];
    const std::string text = platform::WideToUtf8(dump.toFastString());
    EXPECT_NE(text.find("\"plateid\":\"7\""), std::string::npos) << text;
    EXPECT_EQ(text.find("SYSTEM"), std::string::npos) << text;
    // Uploading leaves the local blocks untouched.
    EXPECT_EQ(blocks->blocks.size(), 3u);
}

TEST_F(CloudAccountDialogs, TheRestoreReplacesOnlyCustomBlocksAndAWrongShapeChangesNothing)
{
    blocks->Add(L"CUSTOM_BLOCK_ID_1", L"旧", { Veko::STKPTR(8, L"rb2705") });
    blocks->Add(L"SYSTEM_BLOCK_1", L"系统", { Veko::STKPTR(8, L"rb2705") });
    struct Case {
        const char* name;
        std::wstring data;
        bool restored;
    };
    // None of these is an array of plates. Each must be refused before the old custom block is
    // removed, which the loop checks after each case.
    const std::vector<Case> cases {
        { "a number", L"7", false },
        { "null", L"null", false },
        { "a text", L"\"x\"", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::wstring> ids;
        EXPECT_EQ(zrcloud::RestoreCustomBlocks(ParseJsonText(c.data), ids), c.restored);
        EXPECT_EQ(blocks->blocks.count(L"CUSTOM_BLOCK_ID_1"), 1u);
    }
    std::vector<std::wstring> ids;
    ASSERT_TRUE(zrcloud::RestoreCustomBlocks(
        ParseJsonText(LR"([{"plateid":"3","plateName":"恢复","data":[{"code":"rb2705","marketid":"8"},)"
                      LR"({"code":"zz9999","marketid":"8"},{"code":"au2706","marketid":"abc"}]},)"
                      LR"({"plateid":"../x","plateName":"路径","data":[]}])"),
        ids));
    // The prefix is put before the plate id as it was received, whatever characters it holds, and
    // the ids come in the order of the data.
    EXPECT_EQ(ids, (std::vector<std::wstring> { L"CUSTOM_BLOCK_ID_3", L"CUSTOM_BLOCK_ID_../x" }));
    // The old custom block is not in the data, so it goes; the system block stays.
    EXPECT_EQ(blocks->blocks.count(L"CUSTOM_BLOCK_ID_1"), 0u);
    EXPECT_EQ(blocks->blocks.count(L"SYSTEM_BLOCK_1"), 1u);
    const auto restored = blocks->FindBlock(L"CUSTOM_BLOCK_ID_3");
    ASSERT_TRUE(restored);
    // One of three entries remains: zz9999 is not a known instrument, and the market "abc" does
    // not read as 8, the market under which au2706 is known.
    ASSERT_EQ(restored->GetStocks().size(), 1u);
    EXPECT_EQ(restored->GetStocks()[0].VKCode, L"rb2705");
    EXPECT_EQ(restored->GetName(), L"恢复");
    EXPECT_EQ(restored->GetProperty(L"BlockNo"), L"3");
    EXPECT_EQ(restored->GetProperty(L"板块分类"), L"自定义板块");
    // The counters cover the whole test, so 1 also shows that the three refused values neither
    // saved nor loaded anything.
    EXPECT_EQ(blocks->saves, 1);
    EXPECT_EQ(blocks->loads, 1);
    ASSERT_TRUE(stage.heard->WaitFor(MsgCloudBlocksStored, 1, 10s));
    EXPECT_EQ(stage.heard->Of(MsgCloudBlocksStored)[0][L"BlockIDs"], ParseJsonText(L"[\"CUSTOM_BLOCK_ID_3\",\"CUSTOM_BLOCK_ID_../x\"]"));
    // Fourteen digits are split into date and time, while a text too short for that is returned
    // unchanged.
    EXPECT_EQ(zrcloud::BackupTimeText(L"20211119093005"), L"2021-11-19 09:30:05");
    EXPECT_EQ(zrcloud::BackupTimeText(L"202"), L"202");
}

TEST_F(CloudAccountDialogs, TheDialogShowsRefusalsTimesAndTheMissingBackup)
{
    LogIn();
    blocks->Add(L"CUSTOM_BLOCK_ID_1", L"旧", { Veko::STKPTR(8, L"rb2705") });
    CCloudSvcDlg dialog;
    std::vector<std::wstring> statuses;
    // Each posted answer is followed by an empty step, which gives the dialog a turn to handle it
    // before the status is read. The three answers are a refused login, a backup time, and a
    // download whose data is the number 5.
    std::deque<ModalStep> steps {
        Do([&] { Post(dialog, 12, Answer(LR"({"retHead":"1000"})")); }), Do([] {}),
        Do([&] { statuses.push_back(dialog.StatusText()); }),
        Do([&] { Post(dialog, 13, Answer(LR"({"retHead":"0","timstamp":"20211119093005"})")); }), Do([] {}),
        Do([&] { statuses.push_back(dialog.StatusText()); }),
        Do([&] { Post(dialog, 12, Answer(LR"({"retHead":"0","timstamp":"20211119093005","data":5})")); }), Do([] {}),
        Do([&] { statuses.push_back(dialog.StatusText()); }),
        // The download with no backup on the server: the notice, and the blocks stay.
        ClickItem(dialog, zrcloud::IDC_SERVICE_DOWNLOAD),
        WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        Close(dialog),
    };
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(30)), IDCANCEL);
    // The third status is empty: data of the wrong shape restores nothing and does not leave the
    // earlier success text standing.
    EXPECT_EQ(statuses, (std::vector<std::wstring> { L"登录信息失效，需要重新登录",
                                                     L"您已于 2021-11-19 09:30:05 将本地自选成功备份至云服务！", L"" }));
    EXPECT_EQ(BoxTexts(), (std::vector<std::wstring> { L"提示|您尚未进行过备份，暂无可用自选。" }));
    // With no backup on the server the old block must survive, and zero saves shows that the
    // answer with the number 5 stored nothing either.
    EXPECT_EQ(blocks->blocks.count(L"CUSTOM_BLOCK_ID_1"), 1u);
    EXPECT_EQ(blocks->saves, 0);
}

TEST_F(CloudAccountDialogs, TheLogoutAsksAndOnlyOkLogsOut)
{
    LogIn();
    CCloudSvcDlg dialog;
    bool loggedInAfterCancel = false, openAfterCancel = false;
    // The first question is cancelled and the second confirmed, so one run covers both outcomes.
    platform::ScriptDialogAnswers({ { IDCANCEL }, { IDOK } });
    std::deque<ModalStep> steps {
        ClickItem(dialog, zrcloud::IDC_SERVICE_LOGOUT),
        WaitFor([] { return platform::ShownMessageBoxes().size() == 1; }),
        Do([&] {
            // Read between the two clicks, since the second one changes both values.
            loggedInAfterCancel = stage.service->IsLoggedIn();
            openAfterCancel = ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE;
        }),
        ClickItem(dialog, zrcloud::IDC_SERVICE_LOGOUT),
    };
    // The script has no closing step: the confirmed logout itself ends the dialog, with IDOK.
    EXPECT_EQ(RunModalScript(dialog, steps, std::chrono::seconds(30)), IDOK);
    EXPECT_TRUE(loggedInAfterCancel);
    EXPECT_TRUE(openAfterCancel);
    EXPECT_FALSE(stage.service->IsLoggedIn());
    EXPECT_TRUE(stage.heard->WaitFor(Veko::Interface::CloudLoggedOutMsg, 1, 10s));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"确定要退出云账号？");
    // The mask isolates the default button's bits. The second button is the default, so pressing
    // Enter by habit does not log the user out.
    EXPECT_EQ(boxes[0].type & MB_DEFMASK, MB_DEFBUTTON2);
}

}  // namespace
}  // namespace cloudtest
