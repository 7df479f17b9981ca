// Trade-plan ids: every new id passes the check, and any changed character, a lower-case
// checksum or another shape fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <cwctype>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/RecordBlank.h"
#include "common/TradePlanID.h"
#include "common/UuidID.h"
#include "platform/codec.h"
#include "sdk/json/reader.h"
#include "sdk/codec/md5.h"

namespace tradeplanid_test {

using Veko::Account::IsValidTradePlanID;
using Veko::Account::NewTradePlanID;
using Veko::Account::TradePlanCheckSum;

TEST(TradePlanID, NewIdsPassAndAnyChangedCharacterFails)
{
    std::set<std::wstring> identities;
    for (int i = 0; i < 1000; ++i) {
        const Json::Value id = NewTradePlanID();
        ASSERT_TRUE(IsValidTradePlanID(id)) << id.toFastString();
        ASSERT_EQ(id[L"Type"].asString(), L"PlanID");
        identities.insert(id[L"Identity"].asString());
    }
    EXPECT_EQ(identities.size(), 1000u);

    const Json::Value id = NewTradePlanID();
    for (const wchar_t* member : { L"Identity", L"CheckSum" }) {
        const std::wstring text = id[member].asString();
        for (std::size_t i = 0; i < text.size(); ++i) {
            Json::Value changed = id;
            std::wstring edited = text;
            edited[i] = edited[i] == L'0' ? L'1' : L'0';
            changed[member] = edited;
            EXPECT_FALSE(IsValidTradePlanID(changed)) << member << " at " << i;
        }
    }
    Json::Value lower = id;
    std::wstring sum = id[L"CheckSum"].asString();
    for (auto& c : sum) c = static_cast<wchar_t>(std::towlower(c));
    lower[L"CheckSum"] = sum;
    ASSERT_NE(sum, id[L"CheckSum"].asString());
    EXPECT_FALSE(IsValidTradePlanID(lower));
}

// The digest is over the UTF-16LE bytes of the text (two bytes a character, not four); the
// compact JSON texts end in the writer's line feed.
TEST(TradePlanID, CheckSumIsTheUpperCaseMd5OfTheUtf16Text)
{
    EXPECT_EQ(TradePlanCheckSum(L"abc"), L"5783A883A756F441EA485665B069F6DA");
    EXPECT_EQ(TradePlanCheckSum(L""), L"98235C728A07ABB55AB22EBB56497045");
}

// Sums made lately are kept for the check that follows: with more identities asked than are
// kept, from several threads at once, each answer is still its own identity's.
TEST(TradePlanID, KeptSumsAnswerOnlyTheirOwnIdentity)
{
    std::vector<std::wstring> identities;
    for (int i = 0; i < 40; ++i) identities.push_back(NewTradePlanID()[L"Identity"].asString());
    std::vector<std::wstring> sums;
    for (const std::wstring& identity : identities) sums.push_back(TradePlanCheckSum(identity));
    EXPECT_EQ(std::set<std::wstring>(sums.begin(), sums.end()).size(), identities.size());

    std::atomic<int> wrong { 0 };
    std::vector<std::thread> askers;
    for (int t = 0; t < 4; ++t) {
        askers.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                const std::size_t i = static_cast<std::size_t>(round * 7 + t) % identities.size();
                if (TradePlanCheckSum(identities[i]) != sums[i]) ++wrong;
                if (TradePlanCheckSum(identities[i]) != sums[i]) ++wrong;  // now a kept one
                if (TradePlanCheckSum(L"abc") != L"5783A883A756F441EA485665B069F6DA") ++wrong;
            }
        });
    }
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(wrong.load(), 0);
    // A plan whose sum was kept still fails with a sum of another plan.
    Json::Value id = NewTradePlanID();
    ASSERT_TRUE(IsValidTradePlanID(id));
    id[L"CheckSum"] = sums.front();
    EXPECT_FALSE(IsValidTradePlanID(id));
}

// Kept sums hold their texts in a fixed room: identities around its size, and those it does not
// take (beyond ASCII, a zero inside), give their own sum when asked again, and ids checked after
// them pass with their own sum and fail with another's.
TEST(TradePlanID, SumsAskedAgainAreTheirOwnAtEveryLength)
{
    const std::wstring identities[] = {
        L"x",
        std::wstring(36, L'a'),
        std::wstring(79, L'b'),
        std::wstring(80, L'c'),
        std::wstring(81, L'c'),
        std::wstring(80, L'c') + L"d",
        std::wstring(200, L'e'),
        std::wstring(L"nul") + wchar_t(0) + L"inside",
        std::wstring(30, L'f') + L"计划",
    };
    std::vector<std::wstring> sums;
    for (const std::wstring& identity : identities) sums.push_back(TradePlanCheckSum(identity));
    EXPECT_EQ(std::set<std::wstring>(sums.begin(), sums.end()).size(), std::size(identities));
    for (std::size_t i = 0; i < std::size(identities); ++i) {
        const std::wstring& identity = identities[i];
        const std::string shown = platform::WideToUtf8(Json::Value(identity).toFastString());
        EXPECT_EQ(TradePlanCheckSum(identity), sums[i]) << shown;
        Json::Value id(Json::objectValue);
        id[L"Type"] = L"PlanID";
        id[L"Identity"] = identity;
        id[L"CheckSum"] = sums[i];
        Json::Value read;
        ASSERT_TRUE(Json::Reader().parse(id.toFastString(), read)) << shown;
        EXPECT_TRUE(IsValidTradePlanID(read)) << shown;
        read[L"CheckSum"] = sums[(i + 1) % sums.size()];
        EXPECT_FALSE(IsValidTradePlanID(read)) << shown;
    }
}

// The sum of any identity is the digest of the text its definition gives, the compact writer's
// quoting and escapes included: plain ASCII next to every character the writer escapes or does
// not take as it stands, and text beyond ASCII.
TEST(TradePlanID, TheSumOfAnyIdentityIsTheDigestOfItsWrittenText)
{
    const auto defined = [](const std::wstring& identity) {
        const std::wstring text = std::wstring(Veko::Account::TradePlanSealHead) +
                                  Json::Value(identity).toFastString() + Veko::Account::TradePlanSealTail +
                                  Json::Value().toFastString();
        const std::string bytes = platform::WideToUtf16LE(text);
        const std::string hex =
            Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        return std::wstring(hex.begin(), hex.end());
    };
    const std::wstring identities[] = {
        L"3F2504E0-4F89-11D3-9A0C-0305E82C3301",
        L"{3f2504e0-4f89-11d3-9a0c-0305e82c3301}",
        L" !#$%&'()*+,-./:;<=>?@[]^_`{|}~",
        L"quote\"d",
        L"back\\slash",
        L"tab\there",
        L"line\nfeed",
        std::wstring(1, wchar_t(0x1F)),
        std::wstring(1, wchar_t(0x7F)),
        std::wstring(L"nul") + wchar_t(0) + L"inside",
        L"计划甲",
        std::wstring(1, wchar_t(0x1F600)),
        // Longer than the room kept for a GUID's text, and over several blocks of the digest.
        std::wstring(65, L'x'),
        std::wstring(200, L'7'),
    };
    for (const std::wstring& identity : identities) {
        EXPECT_EQ(TradePlanCheckSum(identity), defined(identity)) << Json::Value(identity).toFastString();
        Json::Value id(Json::objectValue);
        id[L"Type"] = L"PlanID";
        id[L"Identity"] = identity;
        id[L"CheckSum"] = defined(identity);
        EXPECT_TRUE(IsValidTradePlanID(id)) << Json::Value(identity).toFastString();
    }
}

// Ids read back from their stored text hold their texts as the reader made them: those whose sums
// are still kept and those long forgotten (more ids made since than are kept) pass, and a changed
// checksum or identity fails either way; so do ids whose texts are no ASCII.
TEST(TradePlanID, IdsReadBackFromTextAreCheckedAsTheyWereMade)
{
    std::vector<Json::Value> made;
    for (int i = 0; i < 20; ++i) made.push_back(NewTradePlanID());
    const auto readBack = [](const Json::Value& id) {
        Json::Value read;
        Json::Reader reader;
        EXPECT_TRUE(reader.parse(id.toFastString(), read));
        return read;
    };
    for (std::size_t i = 0; i < made.size(); ++i) {
        const Json::Value read = readBack(made[i]);
        ASSERT_EQ(read, made[i]);
        EXPECT_TRUE(IsValidTradePlanID(read)) << i;
        EXPECT_TRUE(IsValidTradePlanID(made[i])) << i;
        for (const wchar_t* member : { L"CheckSum", L"Identity" }) {
            for (const std::size_t at : { std::size_t { 0 }, std::size_t { 31 } }) {
                Json::Value changed = read;
                std::wstring text = changed[member].asString();
                text[at] = text[at] == L'A' ? L'B' : L'A';
                changed[member] = text;
                EXPECT_FALSE(IsValidTradePlanID(readBack(changed))) << i << " " << member << " at " << at;
            }
        }
        Json::Value shorter = read;
        shorter[L"CheckSum"] = read[L"CheckSum"].asString().substr(0, 31);
        EXPECT_FALSE(IsValidTradePlanID(shorter)) << i;
    }

    Json::Value wide(Json::objectValue);
    wide[L"Type"] = L"PlanID";
    wide[L"Identity"] = L"计划乙";
    wide[L"CheckSum"] = TradePlanCheckSum(L"计划乙");
    EXPECT_TRUE(IsValidTradePlanID(readBack(wide)));
    wide[L"CheckSum"] = TradePlanCheckSum(L"计划丙");
    EXPECT_FALSE(IsValidTradePlanID(readBack(wide)));
    Json::Value wideSum = made.back();
    wideSum[L"CheckSum"] = made.back()[L"CheckSum"].asString().substr(0, 31) + L"é";
    EXPECT_FALSE(IsValidTradePlanID(wideSum));
}

TEST(TradePlanID, CheckTakesOnlyPlanObjects)
{
    Json::Value good = NewTradePlanID();
    Json::Value otherType = good;
    otherType[L"Type"] = L"VAccountID";
    Json::Value typeNumber = good;
    typeNumber[L"Type"] = 1;
    Json::Value noType = good;
    noType.removeMember(L"Type");
    Json::Value noSum = good;
    noSum.removeMember(L"CheckSum");
    // A missing identity reads as the empty text, so its checksum is that of "".
    Json::Value emptyIdentity(Json::objectValue);
    emptyIdentity[L"Type"] = L"PlanID";
    emptyIdentity[L"CheckSum"] = TradePlanCheckSum(L"");
    Json::Value numberIdentity = emptyIdentity;
    numberIdentity[L"Identity"] = 5;

    const struct {
        const char* name;
        Json::Value id;
        bool valid;
    } cases[] = {
        { "null", Json::Value(), false },
        { "text", Json::Value(good[L"Identity"]), false },
        { "array", Json::Value(Json::arrayValue), false },
        { "other type", otherType, false },
        { "type not a text", typeNumber, false },
        { "no type", noType, false },
        { "no checksum", noSum, false },
        { "no identity", emptyIdentity, true },
        { "identity not a text", numberIdentity, true },
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidTradePlanID(c.id), c.valid) << c.name;
}

// A new id is exactly its three members, texts all, whatever was done to the ids made before it.
TEST(TradePlanID, NewIdsHoldTheirThreeMembersAndNothingElse)
{
    const std::wregex shape(
        LR"(\{"CheckSum":"[0-9A-F]{32}","Identity":"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}","Type":"PlanID"\}\n)");
    for (int i = 0; i < 3; ++i) {
        Json::Value id = NewTradePlanID();
        ASSERT_TRUE(std::regex_match(id.toFastString(), shape)) << id.toFastString();
        Json::Value byName(Json::objectValue);
        byName[L"Type"] = L"PlanID";
        byName[L"Identity"] = id[L"Identity"].asString();
        byName[L"CheckSum"] = TradePlanCheckSum(id[L"Identity"].asString());
        EXPECT_EQ(id, byName);
        // Changes to an id given out reach no later one.
        id[L"Type"] = L"Other";
        id[L"Extra"] = 1;
        id[L"CheckSum"] = Json::Value();
    }
}

// A record made from a blank is the one built by name, whatever order its names were given in
// (the blank keeps its members in its own order), and a blank made again is not changed by it.
TEST(TradePlanID, RecordsMadeFromABlankEqualRecordsBuiltByName)
{
    const auto check = [](const Veko::Account::RecordBlank& blank, const std::vector<const wchar_t*>& names) {
        ASSERT_EQ(blank.size(), names.size());
        for (int round = 0; round < 2; ++round) {
            std::vector<Json::Value> values;
            Json::Value byName(Json::objectValue);
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Values of several kinds, one of them null.
                Json::Value value = i == 1   ? Json::Value()
                                    : i % 2 ? Json::Value(int(i) + round)
                                             : Json::Value(std::wstring(names[i]) + L"!");
                byName[names[i]] = value;
                values.push_back(std::move(value));
            }
            const Json::Value made = blank.Make(values.data());
            EXPECT_EQ(made, byName) << made.toFastString();
            EXPECT_EQ(made.toFastString(), byName.toFastString());
        }
    };
    check(Veko::Account::RecordBlank { L"Alpha", L"Beta", L"Gamma" }, { L"Alpha", L"Beta", L"Gamma" });
    check(Veko::Account::RecordBlank { L"Gamma", L"Alpha", L"Beta" }, { L"Gamma", L"Alpha", L"Beta" });
    check(Veko::Account::RecordBlank { L"TradePlanID", L"AccountID", L"PositionDetailID", L"EntityAccountID" },
          { L"TradePlanID", L"AccountID", L"PositionDetailID", L"EntityAccountID" });
    check(Veko::Account::RecordBlank { L"245", L"63", L"54", L"112", L"119" }, { L"245", L"63", L"54", L"112", L"119" });
    check(Veko::Account::RecordBlank { L"甲", L"Alpha", L"\U00020000", L"" }, { L"甲", L"Alpha", L"\U00020000", L"" });
    check(Veko::Account::RecordBlank { L"Only" }, { L"Only" });
}

// The accounts' uuid ids, of every type they are made for, are their three members as texts, in
// the stored form a record built by name has, each with a new lower-case GUID; a change to one id
// reaches no later one.
TEST(UuidIDs, NewIdsAreTheirThreeTextsWithANewGuid)
{
    const std::wregex guid(L"[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::wstring> identities;
    for (const wchar_t* type : { L"ActionID", L"VAccountID", L"EAccountID", L"类型" }) {
        for (int i = 0; i < 3; ++i) {
            Json::Value id = Veko::Account::NewUuidID(type);
            const std::wstring identity = id[L"Identity"].asString();
            EXPECT_TRUE(std::regex_match(identity, guid)) << platform::WideToUtf8(identity);
            identities.insert(identity);
            Json::Value byName(Json::objectValue);
            byName[L"Type"] = type;
            byName[L"Generator"] = L"UUID";
            byName[L"Identity"] = identity;
            EXPECT_EQ(id, byName);
            EXPECT_EQ(id.toFastString(), L"{\"Generator\":\"UUID\",\"Identity\":\"" + identity + L"\",\"Type\":\"" +
                                             type + L"\"}\n");
            id[L"Generator"] = L"Other";
            id[L"Type"] = 1;
            id[L"Extra"] = true;
        }
    }
    EXPECT_EQ(identities.size(), 12u);
}

}  // namespace tradeplanid_test
