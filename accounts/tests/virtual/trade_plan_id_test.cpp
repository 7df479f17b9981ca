// Trade-plan ids: every new id passes the check, and any changed character, a lower-case
// checksum or another shape fails it.
#include <gtest/gtest.h>

#include <atomic>
#include <cwctype>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/TradePlanID.h"
#include "platform/codec.h"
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

}  // namespace tradeplanid_test
