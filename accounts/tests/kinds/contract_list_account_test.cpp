// The contract-list account: its features and operations, the rebuild occasions and their
// 50001 posts, the rates through the account and the commission file across the account's life.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "KindsStage.h"
#include "entity/kinds/GoldEntityAccount.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/JPath.h"

namespace kindstest {
namespace {

using Veko::Account::ContractListEntityAccount;
using Veko::Account::GoldEntityAccount;
using Account = OpenKind<ContractListEntityAccount>;
// The rebuild message. A finished rebuild leaves one such post waiting with the account's ID as
// its value, so the tests count waiting posts to tell how many rebuilds ran.
constexpr std::uint32_t Rebuilt = ContractListEntityAccount::EAccountContractDBRebuiltMsg;

// The first element is a header, so the list yields three records, one on SHFE and two on DCE.
// SetUp registers no instrument for y2705, which therefore stays listed but unmatched. The tests
// rely on this when DCE counts as a used market through m2705 alone.
const wchar_t* const Contracts = LR"([{"3": "6018"}, {"54": "SHFE", "63": "rb2701", "244": "10"},
    {"54": "DCE", "63": "m2705", "244": "10"}, {"54": "DCE", "63": "y2705"}])";

// Bounds the waits of the race test, so that a step that never happens ends in a failed
// expectation and not in a hang.
constexpr auto RaceDeadline = std::chrono::seconds(30);

// Its destructor, which runs before the contract-list account's own, stops until the test
// lets it go: the count is 0 and the account not yet marked closing, the window in which a
// delivery thread may still be rebuilding through its plain pointer.
class HeldInItsDestructor : public Account {
public:
    ~HeldInItsDestructor() override
    {
        // The signal has to come before the wait: the test sets finish only after it has seen this
        // promise, so the reverse order would sit out the whole deadline.
        destroying.set_value();
        finish.wait_for(RaceDeadline);
    }

    std::promise<void> destroying;
    // Must be assigned before the last handle goes. The destructor waits on it, and waiting on a
    // shared_future without a state is undefined behaviour.
    std::shared_future<void> finish;
};

// Turns a JSON answer into an STKPTR, so that the tests compare with the type's own equality and
// not with the layout of the JSON.
Veko::STKPTR Instrument(const Json::Value& json)
{
    Veko::STKPTR instrument;
    instrument.FromJson(json);
    return instrument;
}

class ContractListAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        stage.quotes->AddInstrument(KindsStage::Shfe, L"rb2701");
        stage.quotes->AddInstrument(KindsStage::Dce, L"m2705");
        // The rebuild posts carry this ID, and the tests compare it with the waiting post's value.
        account->AddAccountID(Veko::Account::NewEAccountID());
    }
    // The md5 picks the commission file and the date decides whether the rates saved there still
    // count. Both are set here because the first contract list already loads that file.
    Handle<Account> MakeAccount(const wchar_t* md5, const wchar_t* date)
    {
        Handle<Account> made(new Account);
        made->SetOption(L"AccountMd5", Json::Value(md5));
        made->SetTradingDate(date);
        return made;
    }
    // Lets the last handle go and delivers what the account posted, so that it is destroyed.
    void Destroy(Handle<Account>& doomed)
    {
        std::atomic<bool> gone { false };
        // The flag is a local of this function, so the account has to be destroyed before the
        // function returns. It is set while the handle still reaches the account.
        doomed->gone = &gone;
        doomed = {};
        // A waiting rebuild post holds the account as a handle does. Dropping the handle alone
        // would leave it alive until its posts are delivered.
        stage.centre->DeliverAll();
        // A failed ASSERT returns from this helper only. The calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(gone);
    }

    // Declared before the account, so it is constructed first and destroyed last; the account
    // finds the stage's services in place throughout its life.
    KindsStage stage;
    Handle<Account> account { new Account };
};

TEST_F(ContractListAccountTest, FeaturesAddTheContractListToTheBase)
{
    EXPECT_EQ(account->GetFeatures(), JsonOf(LR"({"ContractInfo": true, "ContractList": true, "CloseTodayFirst": false})"));
    EXPECT_EQ(account->GetFeature(L"ContractInfo"), Json::Value(true));
    EXPECT_EQ(account->GetFeature(L"ContractList"), Json::Value(true));
    EXPECT_EQ(account->GetFeature(L"CloseTodayFirst"), Json::Value(false));
    // A name the account does not know gives null, which callers can tell apart from a known
    // feature that is false.
    EXPECT_TRUE(account->GetFeature(L"Anything").isNull());
}

TEST_F(ContractListAccountTest, ContractListRebuildsEverythingAndPostsOnce)
{
    // The full rebuild runs inside this call. The maps are already filled on the next line, before
    // any message has been delivered.
    account->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_EQ(account->GetContractMap().size(), 3u);
    // Only matched contracts contribute a market. DCE is here through m2705, and the unmatched
    // y2705 adds no -1 entry.
    EXPECT_EQ(account->GetContractDB().GetMarketIDs(), (std::set<int> { KindsStage::Shfe, KindsStage::Dce }));
    const auto posts = stage.centre->Waiting(Rebuilt);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0], account->GetAccountID());
    stage.centre->DeliverAll();
    EXPECT_EQ(account->recycled, 1);

    // The base's look-ups now run on the database.
    EXPECT_EQ(Instrument(account->GetData(Json::Value(L"STKPTR"), JsonOf(LR"({"Contract": {"54": "DCE", "63": "m2705"}})"))),
              Veko::STKPTR(KindsStage::Dce, L"m2705"));
    // The reverse way: the instrument leads to the contract's key and the key to its record, whose
    // field 244 is 10 for rb2701.
    EXPECT_EQ(account->GetData(Json::Value(L"ContractInfo"), JsonOf(LR"({"STKPTR": {"MarketID": 2000, "VKCode": "rb2701"}})"))[L"244"],
              Json::Value(L"10"));
    // The list spells the code y2705 and the answer has Y2705, because keys are kept in upper
    // case. A contract without an instrument is still found by its code.
    EXPECT_EQ(account->Invoke(Json::Value(L"EnumContractByCode"), Json::Value(L"y2705"), Json::Value()),
              JsonOf(LR"([{"54": "DCE", "63": "Y2705"}])"));
    // The long field names serve as well as 54 and 63, and letter case does not matter in either
    // the exchange or the code.
    EXPECT_TRUE(account->IsContractValid(JsonOf(LR"({"ExchangeCode": "dce", "ContractCode": "Y2705"})")));
    EXPECT_FALSE(account->IsContractValid(JsonOf(LR"({"54": "DCE", "63": "Y2706"})")));
    EXPECT_FALSE(account->IsContractValid(Json::Value()));

    // A header alone empties the database; the post comes all the same.
    account->SetQueryResult(Json::Value(6018), JsonOf(LR"([{"3": "6018"}])"));
    EXPECT_TRUE(account->GetContractMap().empty());
    EXPECT_TRUE(account->GetContractDB().GetKeyToInstrument().empty());
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 1u);
    stage.centre->DeliverAll();
    EXPECT_EQ(account->recycled, 2);
}

TEST_F(ContractListAccountTest, ReinitialisedMarketsRebuildOnlyWhenTheContractsUseOne)
{
    account->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    stage.centre->DeliverAll();
    // Checked first, because the account's silence further down would prove nothing if it had no
    // handler for the message.
    ASSERT_EQ(stage.centre->HandlerCount(ContractListEntityAccount::MsgMarketsReinitialised), 1u);
    ASSERT_EQ(stage.centre->HandlerCount(ContractListEntityAccount::MsgRebuildContractDB), 1u);

    // The instrument goes away: only a rebuild shows it.
    stage.quotes->RemoveInstrument(KindsStage::Dce, L"m2705");
    std::set<int> unused { KindsStage::Czce, KindsStage::Ine };
    stage.centre->DeliverNow(ContractListEntityAccount::MsgMarketsReinitialised, &unused);
    // A null market set counts as no market at all, so this handler rebuilds nothing.
    stage.centre->DeliverNow(ContractListEntityAccount::MsgMarketsReinitialised, nullptr);
    EXPECT_EQ(stage.centre->WaitingCount(), 0u);
    // The table still answers with the instrument that was removed above, which shows that neither
    // message led to a rebuild.
    EXPECT_EQ(account->FindSTKPTR(JsonOf(LR"({"54": "DCE", "63": "M2705"})")).MarketID, KindsStage::Dce);

    // Two of these three markets are used by the contracts and CZCE is not. One used market is
    // enough to rebuild, and the second must not cause another.
    std::set<int> used { KindsStage::Czce, KindsStage::Dce, KindsStage::Shfe };
    stage.centre->DeliverNow(ContractListEntityAccount::MsgMarketsReinitialised, &used);
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 1u) << "one rebuild for several used markets";
    EXPECT_EQ(account->FindSTKPTR(JsonOf(LR"({"54": "DCE", "63": "M2705"})")).MarketID, -1);
    EXPECT_EQ(account->GetContractMap().size(), 3u) << "a mapping rebuild keeps the records";

    // Unlike the markets message, this one rebuilds without looking at its argument. Its post
    // joins the one still waiting, so with the first list's delivered post recycled ends at 1 + 2
    // = 3.
    stage.centre->DeliverNow(ContractListEntityAccount::MsgRebuildContractDB, nullptr);
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 2u);
    stage.centre->DeliverAll();
    EXPECT_EQ(account->recycled, 3);
}

// Contracts read before their market's tables came stay unmatched; the market's reinitialisation
// then matches them, though no contract used the market yet. A market of other exchanges does not.
TEST_F(ContractListAccountTest, AMarketWhoseTablesCameAfterTheListMatchesItsContracts)
{
    stage.quotes->RemoveInstrument(KindsStage::Dce, L"m2705");
    stage.quotes->RemoveInstrument(KindsStage::Dce, L"y2705");
    account->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    stage.centre->DeliverAll();
    const Json::Value m2705 = JsonOf(LR"({"54": "DCE", "63": "M2705"})");
    ASSERT_EQ(account->FindSTKPTR(m2705).MarketID, -1);
    // With no DCE contract matched, the market does not count as used. The rebuild below must
    // therefore come from the exchange's unmatched contracts.
    ASSERT_FALSE(account->GetContractDB().IsMarketUsed(KindsStage::Dce));

    stage.quotes->AddInstrument(KindsStage::Dce, L"m2705");
    std::set<int> other { KindsStage::Czce };
    stage.centre->DeliverNow(ContractListEntityAccount::MsgMarketsReinitialised, &other);
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 0u);
    EXPECT_EQ(account->FindSTKPTR(m2705).MarketID, -1);

    std::set<int> dce { KindsStage::Dce };
    stage.centre->DeliverNow(ContractListEntityAccount::MsgMarketsReinitialised, &dce);
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 1u);
    EXPECT_EQ(account->FindSTKPTR(m2705), Veko::STKPTR(KindsStage::Dce, L"m2705"));
    EXPECT_EQ(Instrument(account->GetData(Json::Value(L"STKPTR"), JsonOf(LR"({"Contract": {"54": "DCE", "63": "m2705"}})"))),
              Veko::STKPTR(KindsStage::Dce, L"m2705"));
    stage.centre->DeliverAll();
}

// Map-only rebuilds match the keys kept from the contract list; a new list is read again.
// Without the user service a new list rebuilds nothing itself, so the map-only rebuild after
// it is the first to see it.
TEST_F(ContractListAccountTest, AMapOnlyRebuildAfterANewListMatchesTheNewList)
{
    stage.Remove(stage.users);
    account->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    stage.centre->DeliverNow(ContractListEntityAccount::MsgRebuildContractDB, nullptr);
    EXPECT_EQ(account->GetContractDB().GetMarketIDs(), (std::set<int> { KindsStage::Shfe, KindsStage::Dce }));
    stage.quotes->RemoveInstrument(KindsStage::Dce, L"m2705");
    stage.centre->DeliverNow(ContractListEntityAccount::MsgRebuildContractDB, nullptr);
    EXPECT_EQ(account->GetContractDB().GetMarketIDs(), (std::set<int> { KindsStage::Shfe }));
    // Losing an instrument does not drop its key: m2705 and y2705 both stay under DCE, now both
    // unmatched.
    EXPECT_EQ(account->GetContractDB().GetKeyToInstrument().at(L"DCE").size(), 2u);

    stage.quotes->AddInstrument(KindsStage::Czce, L"SR705");
    account->SetQueryResult(Json::Value(6018), JsonOf(LR"([{}, {"54": "CZCE", "63": "SR705"}])"));
    // SHFE is used by the tables of the old list and is absent from the new one. The old tables
    // decide that a rebuild is due, and the rebuild then reads the new list, so only CZCE remains.
    std::set<int> used { KindsStage::Shfe };
    stage.centre->DeliverNow(ContractListEntityAccount::MsgMarketsReinitialised, &used);
    EXPECT_EQ(account->GetContractDB().GetMarketIDs(), (std::set<int> { KindsStage::Czce }));
    const auto keys = account->GetContractDB().GetKeyToInstrument();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at(L"CZCE").size(), 1u);
    // No new list came in between, so this rebuild works from the kept keys and must arrive at the
    // same table.
    stage.centre->DeliverNow(ContractListEntityAccount::MsgRebuildContractDB, nullptr);
    EXPECT_EQ(account->GetContractDB().GetKeyToInstrument(), keys);

    // A full rebuild on request reads the list as well.
    account->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    account->Invoke(Json::Value(L"RebuildContractDB"), JsonOf(LR"({"MapOnly": false})"), Json::Value());
    EXPECT_EQ(account->GetContractMap().size(), 3u);
    EXPECT_EQ(account->GetContractDB().GetKeyToInstrument().size(), 2u);
    // Five rebuilds posted: three on the rebuild message, one on the markets message and one on
    // request. The three lists themselves posted nothing, as the user service is gone.
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 5u);
}

TEST_F(ContractListAccountTest, InvokeRebuildsAndSearchesWithoutTouchingTheTables)
{
    // Only stores the list. No rebuild follows from it, so the first request below is the first to
    // read it.
    account->SetContracts(JsonOf(Contracts));
    EXPECT_TRUE(account->Invoke(Json::Value(L"RebuildContractDB"), Json::Value(Json::objectValue), Json::Value()).isNull());
    EXPECT_EQ(account->GetContractDB().GetKeyToInstrument().size(), 2u);
    EXPECT_TRUE(account->GetContractMap().empty()) << "MapOnly is true by default";
    // A null, an array and a MapOnly that is no boolean all fall back to the default, so the
    // records stay unread. Each of these requests still rebuilds the mappings and posts.
    for (const Json::Value& argument : { Json::Value(), JsonOf(L"[1]"), JsonOf(LR"({"MapOnly": "no"})") })
        account->Invoke(Json::Value(L"RebuildContractDB"), argument, Json::Value());
    EXPECT_TRUE(account->GetContractMap().empty());
    account->Invoke(Json::Value(L"RebuildContractDB"), JsonOf(LR"({"MapOnly": false})"), Json::Value());
    EXPECT_EQ(account->GetContractMap().size(), 3u);
    // One request with an empty object, three with unusable arguments and one full rebuild make
    // five posts.
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 5u);

    // Registered after the last rebuild, so the mapping tables do not hold it and the search has
    // to find it among the quotes.
    stage.quotes->AddInstrument(KindsStage::Shfe, L"au2704C580");
    EXPECT_EQ(Instrument(account->Invoke(Json::Value(L"FindSTKPTR"),
                                         JsonOf(LR"({"Contract": {"54": "shfe", "63": "AU2704C580"}})"), Json::Value())),
              Veko::STKPTR(KindsStage::Shfe, L"au2704C580"));
    // An unusable argument and a contract that is not found give the same null answer, not an
    // instrument with market -1.
    for (const Json::Value& argument :
         { Json::Value(), JsonOf(L"[1]"), JsonOf(LR"({"Contract": 5})"), JsonOf(LR"({"Contract": {"54": "SHFE", "63": "none"}})"),
           JsonOf(LR"({"Other": {"54": "SHFE", "63": "rb2701"}})") })
        EXPECT_TRUE(account->Invoke(Json::Value(L"FindSTKPTR"), argument, Json::Value()).isNull());
    // The search above found this contract but did not file it; only a rebuild adds keys here.
    EXPECT_FALSE(account->GetContractDB().GetKeyToInstrument().at(L"SHFE").count(JsonOf(LR"({"54": "SHFE", "63": "AU2704C580"})")));
    EXPECT_TRUE(account->Invoke(Json::Value(), Json::Value(), Json::Value()).isNull());
}

TEST_F(ContractListAccountTest, RatesThroughTheAccount)
{
    Json::Value commissions = JsonOf(LR"([{"3": "6078"}, {"54": "SHFE", "63": "rb2701", "c": 1}])");
    account->OnCommissionRateAnswer(commissions);
    // The rate look-up reads 54 and 63 from the top level. A Contract member that is no object
    // must not get in the way.
    const Json::Value contract = JsonOf(LR"({"Contract": "ignored", "54": "SHFE", "63": "rb2701"})");
    EXPECT_EQ(account->GetExtData(Json::Value(L"CommissionRate"), contract)[L"c"], Json::Value(1));
    EXPECT_EQ(account->GetData(Json::Value(L"CommissionRate"), contract)[L"c"], Json::Value(1));
    // The two kinds of rates are stored apart: a commission answer leaves the margin rate of the
    // same contract null.
    EXPECT_TRUE(account->GetExtData(Json::Value(L"MarginRate"), contract).isNull());
    Json::Value margins = JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "m": 2}])");
    account->OnMarginRateAnswer(margins);
    EXPECT_EQ(account->GetExtData(Json::Value(L"MarginRate"), contract)[L"m"], Json::Value(2));
    for (const Json::Value& type : { Json::Value(L"Other"), Json::Value(), Json::Value(5) })
        EXPECT_TRUE(account->GetExtData(type, contract).isNull());
}

TEST_F(ContractListAccountTest, CommissionsSurviveTheAccountOnTheSameTradingDay)
{
    Handle<Account> first = MakeAccount(L"md5-a", L"20270105");
    // The list is needed for saving too: an account that never received its contracts writes no
    // commission file.
    first->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    Json::Value answer = JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "c1": "0.5"}])");
    first->OnCommissionRateAnswer(answer);
    EXPECT_EQ(first->GetCommissionFilePath(), stage.CommissionFile(L"md5-a").wstring());
    Destroy(first);
    const Json::Value saved = Veko::Utility::ReadJsonFile(stage.CommissionFile(L"md5-a").wstring(), {});
    EXPECT_EQ(saved[L"TradeDate"], Json::Value(L"20270105"));

    Handle<Account> second = MakeAccount(L"md5-a", L"20270105");
    const Json::Value contract = JsonOf(LR"({"54": "SHFE", "63": "rb2701"})");
    EXPECT_TRUE(second->GetExtData(Json::Value(L"CommissionRate"), contract).isNull()) << "loaded with the contracts";
    second->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_EQ(second->GetExtData(Json::Value(L"CommissionRate"), contract)[L"c1"], Json::Value(L"0.5"));
    // The contract's information joins the loaded rate with the list's own record, so c1 and 244
    // come from one look-up.
    EXPECT_EQ(second->GetContractInfo(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})"))[L"c1"], Json::Value(L"0.5"));
    EXPECT_EQ(second->GetContractInfo(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})"))[L"244"], Json::Value(L"10"));

    // A later contract list of the same day keeps what this run's answers stored.
    Json::Value more = JsonOf(LR"([{}, {"54": "DCE", "63": "m2705", "c1": "0.7"}])");
    second->OnCommissionRateAnswer(more);
    second->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_EQ(second->GetExtData(Json::Value(L"CommissionRate"), JsonOf(LR"({"54": "DCE", "63": "m2705"})"))[L"c1"],
              Json::Value(L"0.7"));
    EXPECT_EQ(second->GetContractInfo(JsonOf(LR"({"54": "DCE", "63": "M2705"})"))[L"c1"], Json::Value(L"0.7"));

    // A new trading day starts empty.
    second->SetTradingDate(L"20270106");
    // The date change takes effect on the rates with this list: the 0.5 loaded for the day before
    // is gone, and the file later carries the new date.
    second->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_TRUE(second->GetExtData(Json::Value(L"CommissionRate"), contract).isNull());
    Destroy(second);
    EXPECT_EQ(Veko::Utility::ReadJsonFile(stage.CommissionFile(L"md5-a").wstring(), {})[L"TradeDate"],
              Json::Value(L"20270106"));

    // Another account's file is its own.
    Handle<Account> third = MakeAccount(L"md5-b", L"20270105");
    third->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_TRUE(third->GetExtData(Json::Value(L"CommissionRate"), contract).isNull());
    Destroy(third);
}

TEST_F(ContractListAccountTest, AFileOfAnotherDateSpellingIsIgnored)
{
    const std::filesystem::path file = stage.CommissionFile(L"md5-d");
    std::filesystem::create_directories(file.parent_path());
    // The entry names a contract of the list and would be applied if the date matched. Dates are
    // compared as text, so 2027-01-05 is not 20270105 and the whole file is passed over.
    ASSERT_TRUE(Veko::Utility::WriteJsonFile(file.wstring(), JsonOf(LR"({"TradeDate": "2027-01-05", "Commissions":
        [{"Market": "SHFE", "ContractCommissions": [{"Contract": {"54": "SHFE", "63": "RB2701"}, "Commission": {"c1": "1"}}]}]})"),
                                             {}));
    Handle<Account> dated = MakeAccount(L"md5-d", L"20270105");
    dated->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_TRUE(dated->GetContractDB().GetRates(Veko::Account::ContractDB::Rates::Commission).empty());
    EXPECT_FALSE(dated->GetContractInfo(JsonOf(LR"({"54": "SHFE", "63": "RB2701"})")).isMember(L"c1"));
    Destroy(dated);
}

TEST_F(ContractListAccountTest, AnUnsafeAccountMd5BuildsNoPathAndWritesNothing)
{
    // Values with a separator of either kind, a bare parent step and an absolute path. None of
    // them may become part of a file name, so the path stays empty.
    for (const std::wstring& md5 : { std::wstring(L"../escape"), std::wstring(L"a/b"), std::wstring(L"a\\b"),
                                     std::wstring(L".."), std::wstring(L"/abs") }) {
        Handle<Account> unsafe = MakeAccount(L"", L"20270105");
        unsafe->SetOption(L"AccountMd5", Json::Value(md5));
        unsafe->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
        Json::Value answer = JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "c1": "0.5"}])");
        unsafe->OnCommissionRateAnswer(answer);
        EXPECT_TRUE(unsafe->GetCommissionFilePath().empty()) << md5;
        EXPECT_EQ(unsafe->GetContractMap().size(), 3u) << "the contracts are kept all the same";
        // Saving belongs to the end of the account's life, so the files are counted only after
        // each account is gone.
        Destroy(unsafe);
    }
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(stage.folder.parent_path() / stage.folder.filename()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0u);
    EXPECT_FALSE(std::filesystem::exists(stage.folder / "TradeCfg" / "escape"));
    // The count above covers the stage's folder only, so a name beside that folder has to be asked
    // for separately.
    EXPECT_FALSE(std::filesystem::exists(stage.folder.parent_path() / "escape"));
}

TEST_F(ContractListAccountTest, WithoutTheUserServiceOrAContractListNothingIsFiled)
{
    // An account that never had its contracts saves nothing.
    Handle<Account> idle = MakeAccount(L"md5-idle", L"20270105");
    Json::Value answer = JsonOf(LR"([{}, {"54": "SHFE", "63": "rb2701", "c1": "0.5"}])");
    idle->OnCommissionRateAnswer(answer);
    Destroy(idle);
    EXPECT_FALSE(std::filesystem::exists(stage.CommissionFile(L"md5-idle")));

    stage.Remove(stage.users);
    Handle<Account> alone = MakeAccount(L"md5-alone", L"20270105");
    alone->SetQueryResult(Json::Value(6018), JsonOf(Contracts));
    EXPECT_TRUE(alone->GetContractMap().empty()) << "no rebuild without the user service";
    EXPECT_EQ(stage.centre->WaitingCount(), 0u);
    // A request still rebuilds the mappings without the user service. It is only the rebuild that
    // follows a new list that depends on the service.
    alone->Invoke(Json::Value(L"RebuildContractDB"), Json::Value(), Json::Value());
    EXPECT_EQ(alone->GetContractDB().GetKeyToInstrument().size(), 2u);
    Destroy(alone);
    // Asks for the folder and not just the file: not even the directory may have been created.
    EXPECT_FALSE(std::filesystem::exists(stage.CommissionFile(L"md5-alone").parent_path()));
}

// A kind with a hard map of its own, as the futures kind has.
class FuturesMapAccount : public ContractListEntityAccount {
public:
    static constexpr const wchar_t* Path = L"jpath://KRLP/Veko/Trade/Futures/ContractHardMap";
    // The map is read once, in the constructor. A value stored under the path later does not reach
    // an account that already exists.
    FuturesMapAccount() { contractDB.SetContractHardMap(::GetJPathValue(Path)); }
};

TEST_F(ContractListAccountTest, GoldAccountReadsItsOwnHardMap)
{
    stage.quotes->AddInstrument(KindsStage::Shfe, L"AU9999");
    const Json::Value list = JsonOf(LR"([{}, {"54": "SHFE", "63": "AuTD"}])");
    const Json::Value key = JsonOf(LR"({"54": "SHFE", "63": "AUTD"})");
    {
        // Built before any map is stored. AuTD has no instrument of its own code, so the contract
        // stays unmatched at -1.
        Handle<OpenKind<GoldEntityAccount>> without(new OpenKind<GoldEntityAccount>);
        without->SetQueryResult(Json::Value(6018), list);
        EXPECT_EQ(without->FindSTKPTR(key).MarketID, -1);
        // Delivered inside the block, so that no waiting post keeps this account alive beyond its
        // handle.
        stage.centre->DeliverAll();
    }
    // The pair leads from the instrument's code to the contract's code, without regard to letter
    // case: au9999 stands for AU9999 and AuTD for the key AUTD. It has to be stored before the
    // accounts below are constructed.
    stage.container->SetStoredJPath(GoldEntityAccount::ContractHardMapPath, JsonOf(LR"({"au9999": "AuTD"})"));
    stage.container->SetStoredJPath(FuturesMapAccount::Path, JsonOf(LR"({"rb9999": "RBTD"})"));
    Handle<OpenKind<GoldEntityAccount>> gold(new OpenKind<GoldEntityAccount>);
    Handle<OpenKind<FuturesMapAccount>> futures(new OpenKind<FuturesMapAccount>);
    gold->SetQueryResult(Json::Value(6018), list);
    futures->SetQueryResult(Json::Value(6018), list);
    EXPECT_EQ(gold->FindSTKPTR(key), Veko::STKPTR(KindsStage::Shfe, L"AU9999"));
    EXPECT_EQ(gold->GetContractDB().GetKeyToInstrument().at(L"SHFE").at(key), Veko::STKPTR(KindsStage::Shfe, L"AU9999"));
    EXPECT_EQ(futures->FindSTKPTR(key).MarketID, -1) << "the gold pair is not the futures kind's";
    EXPECT_EQ(futures->GetContractDB().GetContractHardMap(), JsonOf(LR"({"rb9999": "RBTD"})"));
    EXPECT_TRUE(gold->GetFeature(L"ContractList").asBool());
    // The base class reaches the kind's hooks through the shared base part.
    Veko::Account::BaseEntityAccount& base = *gold;
    EXPECT_EQ(base.FindSTKPTR(key).MarketID, KindsStage::Shfe);
    EXPECT_TRUE(dynamic_cast<ContractListEntityAccount*>(&base));
}

// A rebuild running on another thread through a plain pointer (as the high-performance
// centre delivers 30007/30010) while the last handle goes: its 50001 post would hold the
// account again and outlive it; instead no post is made.
TEST_F(ContractListAccountTest, ARebuildThatRacesTheLastReleasePostsNothing)
{
    std::promise<void> searching, searchMayGo, rebuilt, destroyed;
    std::shared_future<void> mayGo = searchMayGo.get_future().share();
    std::atomic<bool> first { true };
    stage.quotes->beforeSearch = [&] {
        // Only the first search stops here. Later ones pass straight through, and a second
        // set_value on the same promise would throw.
        if (!first.exchange(false)) return;
        searching.set_value();
        mayGo.wait_for(RaceDeadline);
    };
    Handle<HeldInItsDestructor> doomed(new HeldInItsDestructor);
    std::atomic<bool> gone { false };
    doomed->gone = &gone;
    // Stores the list without a rebuild, so no post holds the account and this handle is the last
    // one.
    doomed->SetContracts(JsonOf(Contracts));
    // Both futures are arranged while the handle is still held; once the releasing thread runs,
    // the account may no longer be touched from here.
    std::future<void> destroying = doomed->destroying.get_future();
    std::promise<void> finish;
    doomed->finish = finish.get_future().share();

    // A plain pointer adds nothing to the count, so the rebuild does not keep the account alive.
    HeldInItsDestructor* const delivery = doomed.get();
    std::thread rebuilder([delivery, &rebuilt] {
        delivery->RebuildContractDB(true);
        rebuilt.set_value();
    });
    if (searching.get_future().wait_for(RaceDeadline) != std::future_status::ready) {
        // Joined before FAIL returns, because destroying a thread that is still joinable
        // terminates the program.
        rebuilder.join();
        FAIL() << "the rebuild never searched";
    }
    // The handle moves into the thread, so the assignment there drops the last reference and the
    // destructor runs on that thread, where it can be held up.
    std::thread releaser([last = std::move(doomed)]() mutable { last = nullptr; });
    const bool inDestructor = destroying.wait_for(RaceDeadline) == std::future_status::ready;
    // The search goes on only now, with the count at 0 and the destructor waiting, so the rebuild
    // reaches its posting step inside the window.
    searchMayGo.set_value();
    const bool rebuildEnded = rebuilt.get_future().wait_for(RaceDeadline) == std::future_status::ready;
    // Counted before the destructor may finish, while a post made by the rebuild would still be
    // waiting.
    const std::size_t posts = stage.centre->WaitingCount();
    // Set only after the rebuild's end was awaited, because the rebuilding thread still uses the
    // object that the destructor is about to take apart.
    finish.set_value();
    releaser.join();
    rebuilder.join();
    // The hook refers to locals of this test, and the stage outlives them.
    stage.quotes->beforeSearch = nullptr;

    EXPECT_TRUE(inDestructor);
    EXPECT_TRUE(rebuildEnded);
    EXPECT_TRUE(gone);
    ASSERT_EQ(posts, 0u) << "a post holds the destroyed account";
    // A live account still posts after every rebuild.
    account->SetContracts(JsonOf(Contracts));
    // The counterpart: with a handle still held, the same call does post, so the zero above is not
    // simply a rebuild that never posts.
    account->RebuildContractDB(true);
    EXPECT_EQ(stage.centre->Waiting(Rebuilt).size(), 1u);
}

TEST_F(ContractListAccountTest, RebuildsOnOtherThreadsSwapWholeTables)
{
    Json::Value big(Json::arrayValue);
    big.append(Json::Value(Json::objectValue));
    for (int i = 0; i < 300; ++i) {
        Json::Value record(Json::objectValue);
        record[L"54"] = L"SHFE";
        record[L"63"] = L"rb" + std::to_wstring(2700 + i);
        stage.quotes->AddInstrument(KindsStage::Shfe, L"rb" + std::to_wstring(2700 + i));
        big.append(record);
    }
    // Fills the tables before the thread starts, so the first read below already finds all 300
    // contracts.
    account->SetQueryResult(Json::Value(6018), big);
    std::atomic<bool> stop { false };
    std::thread rebuilder([&] {
        while (!stop) account->RebuildContractDB(false);
    });
    for (int i = 0; i < 200; ++i) {
        // A rebuild that cleared and refilled the table in place would show some smaller number
        // here. Readers may see the old table or the new one, and both hold 300.
        const std::size_t mapped = account->GetContractDB().GetKeyToInstrument()[L"SHFE"].size();
        EXPECT_TRUE(mapped == 300u) << mapped;
        EXPECT_EQ(account->GetContractMap().size(), 300u);
        // RB2850 is the record with i = 150, in the middle of the list, so a half-filled table
        // would be likely to miss it.
        EXPECT_EQ(account->FindSTKPTR(JsonOf(LR"({"54": "SHFE", "63": "RB2850"})")).MarketID, KindsStage::Shfe);
    }
    // Has to precede the join, since the rebuilding loop ends on this flag alone.
    stop = true;
    rebuilder.join();
    // The loop's rebuilds left posts that hold the account. Delivering them lets it go together
    // with the fixture's handle.
    stage.centre->DeliverAll();
}

}  // namespace
}  // namespace kindstest
