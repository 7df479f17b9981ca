// The billing module's worker over the real database service in a scratch user folder: lines
// reach logger 1000001 in order, the store remembers what was billed across a restart and is
// not read under another secret, bad records and accounts bill nothing, and Stop drops what is
// queued. Also the store's local secret as a setting of the user's registry store.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cwctype>
#include <string>
#include <vector>

#include "../../../sdk/tests/files/TempFolder.h"
#include "../support/BillingStage.h"
#include "../support/TableKindAccount.h"
#include "entity/billing/BillingComponent.h"
#include "entity/billing/BillingModule.h"
#include "entity/billing/BillingSecret.h"
#include "platform/registry.h"
#include "sdk/util/JsonConvert.h"

namespace billingmodule_test {

using namespace std::chrono_literals;
using accounttest::BillingLog;
using accounttest::BillingStage;
using accounttest::TableKindAccount;
using Veko::Account::BillingModule;
using Veko::Utility::Handle;

// Drives a billing module with hand-written JSON records and compares the lines it writes to the
// stage's log fake. Add queues a record together with an account for the module's worker thread,
// so a test can't read the log straight away: BilledBeforeBarrier queues one more login, of a
// second account, and collects what was written ahead of it. The restart tests stop the module and
// the database, then start both again over the same folder. The last tests go through the
// component's free functions and the local secret instead.
Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// The default of StartModule, so a test that restarts the module opens the store under the secret
// it was written with.
constexpr const wchar_t* Secret = L"Ab0pAc0nJb0eUz2t";

// A null name leaves "Name" out of the login, while L"" stores an empty one; the two are separate
// bad cases below. The four numbered fields come back as the start of each billed line:
// 895=B|67=8|53=b1|249=ana.
Handle<TableKindAccount> AccountNamed(const wchar_t* name)
{
    Handle<TableKindAccount> account(new TableKindAccount);
    Json::Value login = Json(LR"({"895": "B", "67": "8", "53": "b1", "249": "ana"})");
    if (name) login[L"Name"] = name;
    account->SetLoginRecord(login);
    return account;
}

class BillingModuleTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the worker is joined while the stage and the
    // accounts it uses still exist.
    ~BillingModuleTest() override { StopModule(); }

    void StartModule(const std::wstring& secret = Secret)
    {
        module = Handle<BillingModule>(new BillingModule(secret));
        module->Start();
    }
    // Stop alone doesn't wait for the worker; Join does. The handle is then emptied, so a second
    // call, such as the destructor's after a test stopped the module itself, returns at once.
    void StopModule()
    {
        if (!module) return;
        module->Stop();
        module->GetThreadControl().Join();
        module = {};
    }
    void Add(const wchar_t* record, const Handle<TableKindAccount>& target)
    {
        module->AddRecord(Json(record), Handle<Veko::Interface::EntityAccountI>(target.get()));
    }
    // Every record before it has been handled once the login of another account is billed
    // (one worker, in order). The texts billed before it, of every account.
    std::vector<std::wstring> BilledBeforeBarrier()
    {
        // Static, so each call in the process has a date of its own, the first being 2027-02-11. A
        // login bills once per date, so a reused date could leave the barrier unbilled and the
        // wait would run out.
        static int day = 10;
        const std::wstring date = L"2027-02-" + std::to_wstring(++day);
        Add((LR"([{"3": "6011"}, {"75": ")" + date + LR"("}])").c_str(), barrier);
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            std::vector<std::wstring> texts;
            // Each pass reads the log again from its start, so texts is rebuilt rather than
            // continued.
            for (const auto& line : stage.log->Written()) {
                if (line.text.find(L"75=" + date) != std::wstring::npos) {
                    // Empties the log, barrier line included, so the next call returns only what
                    // is billed after this one.
                    stage.log->ClearWritten();
                    return texts;
                }
                texts.push_back(line.text);
            }
            stage.log->WaitForWritten(texts.size() + 1, 100ms);
        }
        ADD_FAILURE() << "the barrier was never billed";
        return {};
    }

    TempFolder folder;
    // Must stay below folder: it is built from the folder's path and is destroyed before it.
    BillingStage stage { folder.Native("") };
    Handle<BillingModule> module;
    Handle<TableKindAccount> account { AccountNamed(L"U1") };
    Handle<TableKindAccount> barrier { AccountNamed(L"Barrier") };
};

// The records form one order's life: "5": "7" ties Accepted to Insert, and "65": "O1" ties the
// trades to Accepted. Queried names the same trade T1 as Fill, so after Fill it bills nothing.
const wchar_t* const Login = LR"([{"3": "6011"}, {"75": "2027-01-05"}])";
const wchar_t* const Insert = LR"([{"3": "6021", "5": "7"}, {"63": "rb2705", "130": "2"}])";
const wchar_t* const Accepted = LR"([{"3": "6021", "5": "7"}, {"65": "O1"}])";
const wchar_t* const Fill = LR"([{"3": "56006"}, {"65": "O1", "66": "T1", "112": "0", "113": "2"}])";
const wchar_t* const Queried = LR"([{"3": "6013"}, {"65": "O1", "66": "T1", "112": "0", "113": "2"}])";

TEST_F(BillingModuleTest, LinesGoToTheBillingLoggerTaggedWithTheirFunction)
{
    StartModule();
    for (const wchar_t* record : { Login, Insert, Accepted, Fill, Queried }) Add(record, account);
    // Five records give four lines. The third takes 63 and 130 from the remembered request, since
    // Accepted itself carries only 65.
    const std::vector<std::wstring> expected {
        L"895=B|67=8|53=b1|249=ana|75=2027-01-05",
        L"895=B|67=8|53=b1|249=ana|5=7|63=rb2705|130=2",
        L"895=B|67=8|53=b1|249=ana|5=7|65=O1|63=rb2705|130=2",
        L"895=B|67=8|53=b1|249=ana|65=O1|66=T1|112=0|113=2",
    };
    ASSERT_TRUE(stage.log->WaitForWritten(4));
    const auto lines = stage.log->Written();
    ASSERT_EQ(lines.size(), 4u);
    const int tags[] = { 6011, 6021, 6021, 56006 };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].id, 1000001);
        EXPECT_EQ(lines[i].level, 40);
        EXPECT_EQ(lines[i].tag, tags[i]);
        EXPECT_EQ(lines[i].module, L"BillingModule");
        EXPECT_EQ(lines[i].text, expected[i]);
        EXPECT_EQ(lines[i].extra, L"");
    }
    // The query's trade was billed by the push.
    EXPECT_EQ(BilledBeforeBarrier().size(), 4u);
}

TEST_F(BillingModuleTest, BadRecordsAndAccountsWithoutANameBillNothing)
{
    StartModule();
    const Handle<TableKindAccount> nameless = AccountNamed(nullptr);
    const Handle<TableKindAccount> emptyName = AccountNamed(L"");
    Add(Login, nameless);
    Add(Login, emptyName);
    // In turn: null, an object in place of the array, no second element, a numeric function, a
    // function that isn't billed, and a first element that is no object.
    for (const wchar_t* record : { L"null", LR"({"3": "6011"})", LR"([{"3": "6011"}])", LR"([{"3": 6011}, {"75": "1"}])",
                                   LR"([{"3": "6012"}, {"75": "1"}])", LR"([5, {"75": "1"}])" })
        Add(record, account);
    module->AddRecord(Json(Login), Handle<Veko::Interface::EntityAccountI>());
    EXPECT_EQ(BilledBeforeBarrier(), std::vector<std::wstring> {});
    // A later good record of the same account is billed: nothing above broke its unit.
    Add(Login, account);
    EXPECT_EQ(BilledBeforeBarrier().size(), 1u);
}

TEST_F(BillingModuleTest, WithoutTheDatabaseServiceThereIsNoUnitAndTheNextRecordTriesAgain)
{
    stage.StopDatabase();
    // Never started: the test calls the worker's steps on its own thread, so it can look at the
    // unit directly.
    module = Handle<BillingModule>(new BillingModule(Secret));
    const Json::Value login = account->GetLoginInfo();
    module->PrepareServices();
    EXPECT_FALSE(module->OpenAccountUnit(login));
    stage.StartDatabase();
    module->PrepareServices();
    const auto unit = module->OpenAccountUnit(login);
    ASSERT_TRUE(unit);
    EXPECT_FALSE(module->OpenAccountUnit(Json(LR"({"Name": ""})")));
    EXPECT_FALSE(module->OpenAccountUnit(Json(LR"({"Name": 5})")));
    // The unit is the store's own: another handle on the same name sees the same value.
    unit->SetData(Json(LR"({"TradeDate": "x"})"));
    EXPECT_EQ(stage.database->OpenStorage(L"Kp3TzQ8m", Json::Value())->OpenUnit(L"U1", Json::Value())->GetData(),
              Json(LR"({"TradeDate": "x"})"));
    // No worker was started, so the handle is dropped here and the destructor's StopModule has
    // nothing to stop or join.
    module = {};
}

TEST_F(BillingModuleTest, TheStoreRemembersWhatWasBilledAcrossARestart)
{
    StartModule();
    for (const wchar_t* record : { Login, Insert, Accepted, Fill }) Add(record, account);
    // The barrier also makes the restart meaningful: Stop drops queued records, so all four must
    // be handled first.
    EXPECT_EQ(BilledBeforeBarrier().size(), 4u);
    StopModule();
    stage.StopDatabase();

    stage.StartDatabase();
    StartModule();
    for (const wchar_t* record : { Login, Accepted, Fill, Queried }) Add(record, account);
    EXPECT_EQ(BilledBeforeBarrier(), std::vector<std::wstring> {});
    // The order is still this terminal's: a second trade of it is billed.
    Add(LR"([{"3": "6013"}, {"65": "O1", "66": "T2", "112": "0", "113": "1"}])", account);
    EXPECT_EQ(BilledBeforeBarrier(), std::vector<std::wstring> { L"895=B|67=8|53=b1|249=ana|65=O1|66=T2|112=0|113=1" });
}

TEST_F(BillingModuleTest, AStoreWrittenUnderAnotherSecretIsNotReadAndTheLogSaysSo)
{
    StartModule();
    for (const wchar_t* record : { Login, Insert, Accepted }) Add(record, account);
    EXPECT_EQ(BilledBeforeBarrier().size(), 3u);
    StopModule();
    stage.StopDatabase();

    stage.StartDatabase();
    StartModule(L"Zz9yXx8wVv7uTt6s");
    Add(Login, account);
    // The same login was billed in the first run; it bills again because the remembered date can't
    // be read under this secret.
    EXPECT_EQ(BilledBeforeBarrier().size(), 1u);
    bool told = false;
    for (const auto& line : stage.log->SystemLines())
        told = told || (line.module == L"Database" && line.text.find(L"Kp3TzQ8m") != std::wstring::npos);
    EXPECT_TRUE(told);
    // The store's files under the first secret are still there, unread and unchanged.
    StopModule();
    stage.StopDatabase();
    stage.StartDatabase();
    StartModule();
    Add(Fill, account);
    // Fill bills only if O1 is known from the first run, which ended before any trade. Had the
    // second run replaced the store, this would be 0.
    EXPECT_EQ(BilledBeforeBarrier().size(), 1u);
}

TEST_F(BillingModuleTest, StopDropsWhatIsQueuedAndTheWorkerEndsAtOnce)
{
    module = Handle<BillingModule>(new BillingModule(Secret));
    // Queued before there is a worker, each with its own date (d0 to d199), so a login that got
    // through would bill a line.
    for (int i = 0; i < 200; ++i) Add((LR"([{"3": "6011"}, {"75": "d)" + std::to_wstring(i) + LR"("}])").c_str(), account);
    module->Stop();
    module->Start();
    const auto begin = std::chrono::steady_clock::now();
    module->GetThreadControl().Join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
    EXPECT_FALSE(module->IsRunning());
    // After Stop nothing is taken.
    Add(Login, account);
    EXPECT_TRUE(stage.log->Written().empty());
    module = {};
}

TEST_F(BillingModuleTest, StoppingWhileTheWorkerBillsEndsWithinASecond)
{
    StartModule();
    for (int i = 0; i < 2000; ++i) Add((LR"([{"3": "6011"}, {"75": "d)" + std::to_wstring(i) + LR"("}])").c_str(), account);
    const auto begin = std::chrono::steady_clock::now();
    StopModule();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1s);
    // How many are billed before Stop depends on timing, so only the upper bound is fixed.
    EXPECT_LE(stage.log->Written().size(), 2000u);
}

TEST_F(BillingModuleTest, TheComponentMakesOneModuleStartsItAndStopsIt)
{
    const auto made = Veko::Account::InitBillingModule();
    ASSERT_TRUE(made);
    EXPECT_EQ(Veko::Account::InitBillingModule().get(), made.get());
    Veko::Account::StartBillingModule();
    EXPECT_TRUE(Veko::Account::HandToBilling(Json(Login), *account));
    // Stopping drops queued records, so the line is awaited first.
    ASSERT_TRUE(stage.log->WaitForWritten(1));
    Veko::Account::StopBillingModule();
    // The made handle keeps the module alive after the component lets go of it, so its state can
    // still be asked.
    EXPECT_FALSE(made->IsRunning());
    EXPECT_FALSE(Veko::Account::GetBillingModule());
    EXPECT_FALSE(Veko::Account::HandToBilling(Json(Login), *account));
}

// The local secret lives in the scratch user folder of each test.
class BillingSecretTest : public ::testing::Test {
protected:
    shellkit::InstallFolder install { "billing_secret_" };
};

TEST_F(BillingSecretTest, TheSecretIsMadeOnceAsSixteenLettersAndDigitsInAPrivateFile)
{
    const std::wstring secret = Veko::Account::BillingLocalSecret();
    ASSERT_EQ(secret.size(), 16u);
    // iswalnum may accept letters outside ASCII in some locales, hence the second condition.
    for (const wchar_t c : secret) EXPECT_TRUE(std::iswalnum(c) && c < 128) << int(c);
    EXPECT_EQ(Veko::Account::BillingLocalSecret(), secret);
    struct stat st {};
    ASSERT_EQ(::stat(platform::RegistryStorePath().c_str(), &st), 0);
    // The mask leaves the permission bits only: read and write for the owner, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The built-in example of old is no default.
    EXPECT_NE(secret, L"Rt7lXb8PlL6yKx7S");
}

TEST(BillingSecretFolders, EachUserFolderGetsASecretOfItsOwn)
{
    std::wstring first;
    {
        // The inner scope ends the first folder before the second is set up, so the two never
        // overlap.
        shellkit::InstallFolder install { "billing_secret_a_" };
        first = Veko::Account::BillingLocalSecret();
    }
    shellkit::InstallFolder install { "billing_secret_b_" };
    const std::wstring second = Veko::Account::BillingLocalSecret();
    EXPECT_EQ(second.size(), 16u);
    EXPECT_NE(first, second);
}

}  // namespace billingmodule_test
