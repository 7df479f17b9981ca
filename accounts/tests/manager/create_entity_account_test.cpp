// The manager's account creation from a login record: the kind that "67" selects, the library of
// the platform type (the trade-middleware table first, then the built-in table, then the
// default), the records and options the new account is given, its platform-information request
// as the recording library sees it, and the filing by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "../../../sdk/tests/files/TempFolder.h"
#include "../support/ManagerStage.h"
#include "common/EAccountID.h"
#include "entity/BaseEntityAccount.h"
#include "entity/kinds/ContractListEntityAccount.h"
#include "entity/kinds/ForFurEntityAccount.h"
#include "entity/kinds/FuturesEntityAccount.h"
#include "entity/kinds/GoldEntityAccount.h"
#include "entity/kinds/StockEntityAccount.h"
#include "entity/kinds/StockOptionsEntityAccount.h"
#include "manager/AccountKinds.h"
#include "platform/codec.h"
#include "platform/module.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace createaccount_test {

using accounttest::ManagerStage;
using Veko::Account::BaseEntityAccount;
using Veko::Utility::Handle;
namespace Account = Veko::Account;

// Creates accounts through the manager and checks each from several sides: the object's type,
// options and id, the manager's set of ids, and the call log of a recording trade library. Tests
// that care about the library write a table into a temporary folder, and the login record's "796"
// points the manager there while "795" selects the row. The call log belongs to the loaded library
// and outlives a single test, so the fixture clears it first and the tests count entries or
// compare snapshots.
Json::Value J(const wchar_t* text) { return ParseJsonText(text); }

// The recording library's call log, one line per call ("SetFieldValueString_StringID(req,993,...)").
std::string RecordedCalls()
{
    using LogFn = const char* (*)();
    // GetModuleHandleW does not load anything, so this works only once an account has brought the
    // library in. Until then the result is a fixed text that contains none of the calls the tests
    // look for.
    const auto log = reinterpret_cast<LogFn>(::GetProcAddress(::GetModuleHandleW(L"VKTradeAPI_Rec.dll"), "Recording_Log"));
    return log ? log() : std::string("no recording library");
}

// An earlier test of the program may have loaded the library and left its calls in the log.
void ClearRecordedCalls()
{
    using ClearFn = void (*)();
    // Either lookup may come back null, for instance when no account has loaded the library yet;
    // then there is no log to clear.
    if (const HMODULE module = ::GetModuleHandleW(L"VKTradeAPI_Rec.dll"))
        if (const auto clear = reinterpret_cast<ClearFn>(::GetProcAddress(module, "Recording_Clear"))) clear();
}

// Counts matches that do not overlap, since the search goes on behind each hit: "aa" occurs twice
// in "aaaa". The part must not be empty, or the search would never move forward.
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class CreateEntityAccountTest : public ::testing::Test {
protected:
    CreateEntityAccountTest()
    {
        // The log target is added before any account exists, so lines written during creation are
        // collected too.
        stage.Add(log);
        ClearRecordedCalls();
    }
    // "<folder>/TradeMidware/EntityAccount.ini" in the ANSI code page with these lines.
    void WriteTable(const std::wstring& lines)
    {
        // Does nothing if the folder is already there, so a test can write the table several
        // times.
        std::filesystem::create_directories(folder.Native("TradeMidware"));
        // The section heading is written in every case: an empty argument gives a table without
        // rows, not a missing file. A row has the form PlatForm1=201,VKTradeAPI_Sim.dll, platform
        // type first and library second.
        folder.Write("TradeMidware/EntityAccount.ini", WideToAnsi((L"[平台类别]\r\n" + lines).c_str()));
    }
    // "796" is the folder that holds TradeMidware, not the path of the table itself.
    Json::Value Login(const wchar_t* kind, const wchar_t* platform)
    {
        Json::Value login(Json::objectValue);
        login[L"67"] = kind;
        login[L"795"] = platform;
        login[L"796"] = folder.Path("");
        return login;
    }
    // Without an id the manager files each account under a new one, so repeated calls give
    // separate accounts.
    Handle<BaseEntityAccount> Create(const Json::Value& login, const Json::Value& id = Json::Value())
    {
        return Handle<BaseEntityAccount>::DynamicCast(stage.manager->CreateEntityAccount(login, id));
    }

    ManagerStage stage;
    Handle<accounttest::RecordingLog> log { new accounttest::RecordingLog };
    TempFolder folder;
};

// The number is read from the front of the text: " +8x" gives 8 and "abc" gives 0. Both 0 and 5
// select the stock account, while numbers without a kind of their own, such as 3, 12 and -8,
// select the contract-list account.
TEST_F(CreateEntityAccountTest, TheKindFollowsTheIntegerValueOfField67)
{
    struct Row {
        Json::Value kind;
        // A reference, because type_info cannot be copied; the objects that typeid names live
        // until the program ends.
        const std::type_info& type;
    };
    const Row rows[] = {
        { Json::Value(L"8"), typeid(Account::FuturesEntityAccount) },
        { Json::Value(8), typeid(Account::FuturesEntityAccount) },
        { Json::Value(L" +8x"), typeid(Account::FuturesEntityAccount) },
        { Json::Value(L"9"), typeid(Account::ForFurEntityAccount) },
        { Json::Value(L"abc"), typeid(Account::StockEntityAccount) },
        { Json::Value(L"0"), typeid(Account::StockEntityAccount) },
        { Json::Value(L"5"), typeid(Account::StockEntityAccount) },
        { Json::Value(L"6"), typeid(Account::StockOptionsEntityAccount) },
        { Json::Value(L"7"), typeid(Account::GoldEntityAccount) },
        { Json::Value(L"3"), typeid(Account::ContractListEntityAccount) },
        { Json::Value(L"12"), typeid(Account::ContractListEntityAccount) },
        { Json::Value(L"-8"), typeid(Account::ContractListEntityAccount) },
        // Values that are no string are read as their JSON text, whose number is 0.
        { J(LR"({"8": 8})"), typeid(Account::StockEntityAccount) },
        { J(L"[8]"), typeid(Account::StockEntityAccount) },
        { Json::Value(true), typeid(Account::StockEntityAccount) },
    };
    std::set<Json::Value> ids;
    for (const Row& row : rows) {
        SCOPED_TRACE(JsonToFastText(row.kind));
        // The record holds nothing but "67", so no other field can influence the kind.
        Json::Value login(Json::objectValue);
        login[L"67"] = row.kind;
        const auto account = Create(login);
        ASSERT_TRUE(account);
        // typeid on the dereferenced account gives its exact dynamic type, so a class merely
        // derived from the expected one would fail.
        EXPECT_EQ(typeid(*account), row.type);
        // Each is filed under an id of its own.
        const std::set<Json::Value> now = stage.manager->GetEntityAccountIDs();
        // The set must grow by exactly one per row; an id used twice would leave its size
        // unchanged.
        EXPECT_EQ(now.size(), ids.size() + 1);
        ids = now;
        // The account keeps the field as it was given, not the number read from it: " +8x" stays "
        // +8x".
        EXPECT_EQ(account->GetLoginInfo()[L"67"], row.kind);
    }
}

TEST_F(CreateEntityAccountTest, TheLibraryComesFromTheTableThenTheBuiltInRowsThenTheDefault)
{
    struct Row {
        const wchar_t* table;
        const wchar_t* platform;
        const wchar_t* library;
    };
    // Platform 201 shows the order: with an empty table the built-in row decides, and with a row
    // of its own the table wins. 999 and the empty type are in neither, so they get the default.
    const Row rows[] = {
        { L"", L"201", L"VKTradeAPI_CTP.dll" },
        { L"PlatForm1=201,VKTradeAPI_Sim.dll\r\n", L"201", L"VKTradeAPI_Sim.dll" },
        { L"", L"999", Account::DefaultTradeApiDll },
        { L"", L"", Account::DefaultTradeApiDll },
        { L"", L"402", L"VKTradeAPI_Esunny.dll" },
        // A library that is no bare file name is never loaded: the built-in row stands.
        { L"PlatForm1=201,../VKTradeAPI_Sim.dll\r\n", L"201", L"VKTradeAPI_CTP.dll" },
        { L"PlatForm1=201,/tmp/VKTradeAPI_Sim.dll\r\n", L"201", L"VKTradeAPI_CTP.dll" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.table) + L" / " + row.platform);
        // Rewritten for every row, so no entry of the row before can take part.
        WriteTable(row.table);
        const auto account = Create(Login(L"8", row.platform));
        ASSERT_TRUE(account);
        // This is the name that was chosen, which says nothing about whether the library could be
        // loaded.
        EXPECT_EQ(account->GetTradeApi().GetLibraryFile(), row.library);
    }
}

TEST_F(CreateEntityAccountTest, TheTableIsReadInUtf16AndGbkAndAFileOfGarbageGivesNoEntry)
{
    std::filesystem::create_directories(folder.Native("TradeMidware"));
    const std::wstring text = L"[平台类别]\r\nPlatForm1=201,VKTradeAPI_Sim.dll\r\n";
    const std::u16string utf16 = platform::WideToUtf16(text);
    // The byte order mark of little-endian UTF-16. The length is given because the bytes are data,
    // not text.
    std::string bytes("\xFF\xFE", 2);
    // Low byte first, to match the mark: the unit 0x005B for "[" becomes 5B 00.
    for (const char16_t unit : utf16) bytes += { char(unit & 0xFF), char(unit >> 8) };
    struct Row {
        std::string file;
        const wchar_t* library;
    };
    // The garbage row gives its length, 28, because it contains zero bytes and would otherwise end
    // at the first of them. Neither garbage file yields an entry for 201, so the built-in row
    // applies.
    const Row rows[] = {
        { bytes, L"VKTradeAPI_Sim.dll" },
        { WideToAnsi(text.c_str()), L"VKTradeAPI_Sim.dll" },
        { std::string("\x00\x01\xFF[\x80\x81]\nPlatForm1=\xFE\xFE,\x00x.dll\n", 28), L"VKTradeAPI_CTP.dll" },
        { std::string(4096, '\xC3'), L"VKTradeAPI_CTP.dll" },
    };
    for (const Row& row : rows) {
        // Traces the size instead of the content, which is not printable in every row.
        SCOPED_TRACE(row.file.size());
        folder.Write("TradeMidware/EntityAccount.ini", row.file);
        const auto account = Create(Login(L"8", L"201"));
        ASSERT_TRUE(account);
        EXPECT_EQ(account->GetTradeApi().GetLibraryFile(), row.library);
    }
}

TEST_F(CreateEntityAccountTest, AnAbsentLibraryLeavesTheAccountWithoutAUserAndEveryRequestAnswersMinus8)
{
    // The empty table sends 201 to its built-in library, the one that is absent here.
    WriteTable(L"");
    const auto account = Create(Login(L"8", L"201"));
    ASSERT_TRUE(account);
    // The account itself is still created; a user handle of 0 marks that no library user stands
    // behind it.
    EXPECT_EQ(account->GetUserHandle(), 0);
    // The -8 comes back in the return value of Request, as a string in field "1", so a caller need
    // not wait for an answer.
    EXPECT_EQ(account->Request(Json::Value(6012), J(L"[{}]"), Json::Value())[L"1"], Json::Value(L"-8"));
}

// All three creations use platform 777, which has no built-in row, so only the state of the file
// can explain the different libraries.
TEST_F(CreateEntityAccountTest, TheTableIsReadAgainOnEveryCreation)
{
    WriteTable(L"PlatForm1=777,VKTradeAPI_Sim.dll\r\n");
    EXPECT_EQ(Create(Login(L"8", L"777"))->GetTradeApi().GetLibraryFile(), L"VKTradeAPI_Sim.dll");
    WriteTable(L"PlatForm1=777,VKTradeAPI_Rec.dll\r\n");
    EXPECT_EQ(Create(Login(L"8", L"777"))->GetTradeApi().GetLibraryFile(), L"VKTradeAPI_Rec.dll");
    // With the file gone the earlier entry must not live on: 777 falls through to the default.
    std::filesystem::remove_all(folder.Native("TradeMidware"));
    EXPECT_EQ(Create(Login(L"8", L"777"))->GetTradeApi().GetLibraryFile(), Account::DefaultTradeApiDll);
}

TEST_F(CreateEntityAccountTest, TheAccountGetsItsLogTargetKeyRecordOptionsAndPlatformInformation)
{
    WriteTable(L"PlatForm1=777,VKTradeAPI_Rec.dll\r\n");
    Json::Value login = Login(L"0", L"777");
    login[L"LogID"] = 4321;
    login[L"LogPath"] = L"/logs/a";
    login[L"ServerHasNoPush"] = true;
    // "990" is the user's own entry and must survive. "992" is given as "0" on purpose, to show
    // below that the account sets it to "1" regardless.
    login[L"MidwareUserCfg"] = J(LR"({"990": "x", "992": "0"})");
    login[L"58"] = L"secret-pw";
    const auto account = Create(login);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->GetLogID(), 4321);
    // The whole record is compared, so the password or any other login field ending up in it would
    // fail the test.
    Json::Value key(Json::objectValue);
    key[L"795"] = L"777";
    key[L"796"] = folder.Path("");
    key[L"67"] = L"0";
    EXPECT_EQ(account->GetLoginInfo(), key);
    // The options are the login record, read by the kind before it opens.
    EXPECT_TRUE(account->ServerHasNoPush.load());
    EXPECT_EQ(account->GetOption(L"LogPath"), Json::Value(L"/logs/a"));
    // The record is the user's configuration with "992" forced to "1" and "993" filled from
    // LogPath.
    EXPECT_EQ(account->GetOption(L"PlatformInfo"), J(LR"([null, {"990": "x", "992": "1", "993": "/logs/a"}])"));

    // The library was asked once for the 10100 with that record; the password went nowhere.
    const std::string calls = RecordedCalls();
    EXPECT_EQ(Count(calls, "SetConfigPath("), 1u) << calls;
    EXPECT_EQ(Count(calls, ",993,/logs/a)"), 1u) << calls;
    EXPECT_EQ(Count(calls, ",990,x)"), 1u) << calls;
    EXPECT_EQ(Count(calls, "secret-pw"), 0u) << calls;
    // Nor does the log-in's record show it in any line the account writes.
    Json::Value connect = J(LR"([{}, {"67": "0", "53": "b1", "249": "u"}])");
    // Field "58" is set here and not in the literal, so the same marker text can be searched for
    // in the call log and the log lines.
    connect[1u][L"58"] = L"secret-pw";
    account->Connect(connect, Json::Value(L"127.0.0.1:1"));
    // The log still includes the creation, where the count was 0, so this single hit is the log-in
    // handing the password to the library.
    EXPECT_EQ(Count(RecordedCalls(), "secret-pw"), 1u);
    // Without a line to look at, the loop below would pass without having checked anything.
    ASSERT_FALSE(log->Lines().empty());
    // Text, record and detail are searched separately, since the password could surface in any of
    // the three.
    for (const auto& line : log->Lines()) {
        EXPECT_EQ(line.text.find(L"secret-pw"), std::wstring::npos);
        EXPECT_EQ(JsonToFastText(line.record).find(L"secret-pw"), std::wstring::npos);
        EXPECT_EQ(line.detail.find(L"secret-pw"), std::wstring::npos);
    }
}

TEST_F(CreateEntityAccountTest, BadLogFieldsAndPlatformRecordsFallBack)
{
    struct Row {
        const wchar_t* fields;
        int logId;
        const wchar_t* platformInfo;
    };
    // LogID counts only as a JSON integer that fits an int: "77", 77.0 and 4294967296 (2 to the
    // power of 32) all fall back to 1000. A LogPath that is no string becomes an empty "993", and
    // a MidwareUserCfg that is no object adds nothing.
    const Row rows[] = {
        { LR"({})", 1000, LR"([null, {"992": "1", "993": ""}])" },
        { LR"({"LogID": "77", "LogPath": 5})", 1000, LR"([null, {"992": "1", "993": ""}])" },
        { LR"({"LogID": 77.0, "LogPath": ["p"]})", 1000, LR"([null, {"992": "1", "993": ""}])" },
        { LR"({"LogID": 77, "MidwareUserCfg": "text"})", 77, LR"([null, {"992": "1", "993": ""}])" },
        { LR"({"LogID": 4294967296, "MidwareUserCfg": [1, 2]})", 1000, LR"([null, {"992": "1", "993": ""}])" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.fields);
        // The rows leave out "67", without which no account would be created, so it is added here.
        Json::Value login = J(row.fields);
        login[L"67"] = L"8";
        const auto account = Create(login);
        ASSERT_TRUE(account);
        EXPECT_EQ(account->GetLogID(), row.logId);
        EXPECT_EQ(account->GetOption(L"PlatformInfo"), J(row.platformInfo));
    }
}

TEST_F(CreateEntityAccountTest, AValidIdIsKeptAndASecondCreationUnderItGivesTheSameAccountAndNoRequest)
{
    WriteTable(L"PlatForm1=777,VKTradeAPI_Rec.dll\r\n");
    // The id is made up front so that both creations can name the same one.
    const Json::Value id = accounttest::TradeApiAccount::UuidId(L"mine");
    const auto first = stage.manager->CreateEntityAccount(Login(L"8", L"777"), id);
    ASSERT_TRUE(first);
    EXPECT_EQ(stage.manager->GetEntityAccount(id), first);
    // The text ",992,1)" appears once per platform-information request, so its count tells how
    // many requests were sent.
    const std::size_t sent = Count(RecordedCalls(), ",992,1)");
    EXPECT_EQ(sent, 1u);
    // The kind differs from the first login on purpose: the id decides alone, and the existing
    // futures account comes back instead of one of kind 9.
    const auto second = stage.manager->CreateEntityAccount(Login(L"9", L"777"), id);
    EXPECT_EQ(second, first);
    // An unchanged count shows that the second call sent no platform information again.
    EXPECT_EQ(Count(RecordedCalls(), ",992,1)"), sent);
    EXPECT_EQ(stage.manager->GetEntityAccountIDs().size(), 1u);
}

TEST_F(CreateEntityAccountTest, AnInvalidIdFilesTheAccountUnderANewUuidId)
{
    // The cases are null, a plain string, an object of another type, and the right type in the
    // wrong case, so the type is compared case-sensitively.
    for (const Json::Value& id : { Json::Value(), Json::Value(L"EAccountID"), J(LR"({"Type": "VAccountID"})"),
                                   J(LR"({"Type": "eaccountid"})") }) {
        SCOPED_TRACE(JsonToFastText(id));
        // Taken before the creation, to prove that the id given is new and not one already filed.
        const auto before = stage.manager->GetEntityAccountIDs();
        const auto account = stage.manager->CreateEntityAccount(Login(L"8", L"999"), id);
        ASSERT_TRUE(account);
        const Json::Value given = account->GetAccountID();
        EXPECT_FALSE(before.count(given));
        EXPECT_TRUE(Account::IsEAccountID(given));
        EXPECT_EQ(given[L"Generator"], Json::Value(L"UUID"));
        EXPECT_FALSE(given[L"Identity"].asString().empty());
        // The account must be reachable under the id it reports, not under the one passed in.
        EXPECT_EQ(stage.manager->GetEntityAccount(given), account);
    }
}

TEST_F(CreateEntityAccountTest, ALoginWithoutField67CreatesNothingAndSendsNothing)
{
    WriteTable(L"PlatForm1=777,VKTradeAPI_Rec.dll\r\n");
    // If the library is not loaded yet, this is the fixed replacement text. A creation that loaded
    // the library would change it, so the comparison at the end holds in both cases.
    const std::string before = RecordedCalls();
    // The field is missing, is null, or the login is no object at all; each must give an empty
    // handle.
    for (const Json::Value& login : { J(LR"({"795": "777"})"), J(LR"({"67": null, "795": "777"})"), J(L"[8]"), Json::Value() }) {
        Json::Value withFolder = login;
        // Only an object can take a named member; the array and the null value are passed on as
        // they are.
        if (withFolder.isObject()) withFolder[L"796"] = folder.Path("");
        EXPECT_FALSE(stage.manager->CreateEntityAccount(withFolder, Json::Value()));
    }
    EXPECT_TRUE(stage.manager->GetEntityAccountIDs().empty());
    EXPECT_EQ(RecordedCalls(), before);
}

TEST_F(CreateEntityAccountTest, ALongOrMissingConfigurationFolderGivesAnEmptyTable)
{
    // 2,000 characters: the table's folder is the first 1023; the library user gets them all.
    Json::Value login = Login(L"8", L"201");
    // The overlong path leads to no existing table, so 201 gets its built-in library, as it does
    // for the missing folder below.
    login[L"796"] = folder.Path("") + L"/" + std::wstring(2000, L'x');
    const auto account = Create(login);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->GetTradeApi().GetLibraryFile(), L"VKTradeAPI_CTP.dll");
    login[L"796"] = folder.Path("missing");
    EXPECT_EQ(Create(login)->GetTradeApi().GetLibraryFile(), L"VKTradeAPI_CTP.dll");
    // "796" as an object reads as no folder at all, which is the installation's own.
    login[L"796"] = J(LR"({"a": 1})");
    // Only the creation is checked, because the library would depend on the table in the
    // installation's folder.
    EXPECT_TRUE(Create(login));
}

// The library answers on a thread of its own, which may be before its request call has returned:
// a login answered so is logged in, and stays so, where it was left "Connecting" and the user's
// login timed out.
TEST_F(CreateEntityAccountTest, ALoginAnsweredBeforeItsSendReturnsIsLoggedIn)
{
    WriteTable(L"PlatForm1=777,VKTradeAPI_Rec.dll\r\n");
    const auto account = Create(Login(L"8", L"777"));
    ASSERT_TRUE(account);
    // Answers from inside the send, on the sending thread, which forces the order under test
    // without relying on timing.
    struct AnswerAtSend : Account::ScriptTradeAPI::SendListener {
        BaseEntityAccount* account { nullptr };
        int answered { 0 };
        void OnRequestSent(int functionNo, const Json::Value&) override
        {
            // Other requests pass unanswered; only the log-in, 6011, gets a reply.
            if (functionNo != 6011) return;
            ++answered;
            account->STEPRequestCallBack(J(LR"([{"3": "6011", "1": "0"}, {"358": "0", "75": "2027-01-05"}])"));
        }
    } answer;
    // A plain pointer is enough: the handle was declared before the listener and therefore
    // outlives it.
    answer.account = account.get();
    // Set after the creation, so the requests sent there do not reach the listener.
    account->GetTradeApi().SetSendListener(&answer);
    EXPECT_TRUE(account->Connect(J(LR"([{}, {"67": "8", "53": "b1", "249": "ana", "58": "pw"}])"), Json::Value(L"127.0.0.1:1"))
                    .asBool());
    // Detached before the checks, so the library wrapper does not keep a pointer to a local object
    // when the test ends.
    account->GetTradeApi().SetSendListener(nullptr);
    EXPECT_EQ(answer.answered, 1);
    const Json::Value status = account->GetStatus();
    // Read after Connect has returned: the steps that follow the send must not put the status back
    // to "Connecting".
    EXPECT_EQ(status[L"ConnectStatus"].asString(), L"OK");
    EXPECT_EQ(status[L"Connect"], Json::Value(true));
    // The answer's date text 2027-01-05 is kept as the integer 20270105.
    EXPECT_EQ(status[L"TradeDate"], Json::Value(20270105));
}

}  // namespace createaccount_test
