// The terminal information an account collects once through "VekoGetSystemInfo" and merges into
// its callers' records: the type it asks for, its system-log lines, the buffers it reads, a
// failure that is tried again, concurrent first callers, and the staged library itself.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../support/BillingLog.h"
#include "../support/TableKindAccount.h"
#include "entity/cloud/SystemInfoLibrary.h"
#include "platform/codec.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace terminalinfo_test {

using accounttest::BillingLog;
using accounttest::TableKindAccount;
using Veko::Account::SetSystemInfoFunction;
using Veko::Account::SystemInfoFunction;
using Veko::Utility::Handle;

Json::Value Json(const wchar_t* text) { return ParseJsonText(text); }

// The counting shim in place of the library: what it was asked and what it answers.
struct Shim {
    std::atomic<int> calls { 0 };
    std::atomic<int> result { 0 };
    std::atomic<int> lastType { -100 };
    // The sizes it was given and whether every buffer came cleared.
    std::vector<int> sizes;
    bool cleared { true };
    // The fourth buffer filled to its end, with no zero byte.
    std::atomic<bool> fillWithoutZero { false };
    std::mutex lock;
};
Shim* g_shim = nullptr;

void Put(char* buffer, const std::string& text) { std::memcpy(buffer, text.c_str(), text.size() + 1); }

int Counting(int type, char* b1, int* l1, char* b2, int* l2, char* b3, int* l3, char* b4, int* l4, char* b5, int* l5)
{
    Shim& shim = *g_shim;
    ++shim.calls;
    shim.lastType = type;
    {
        std::lock_guard guard(shim.lock);
        shim.sizes = { *l1, *l2, *l3, *l4, *l5 };
        const std::pair<char*, int*> buffers[] = { { b1, l1 }, { b2, l2 }, { b3, l3 }, { b4, l4 }, { b5, l5 } };
        for (const auto& [bytes, length] : buffers)
            for (int i = 0; i < *length; ++i)
                if (bytes[i] != '\0') shim.cleared = false;
    }
    // Gives the other first callers time to pile up on the collection.
    std::this_thread::yield();
    if (shim.result < 0) return shim.result;
    Put(b1, "00155D010203");
    Put(b2, platform::WideToGbk(L"交易主机"));
    Put(b3, "Debian (Linux 6.1)");
    if (shim.fillWithoutZero)
        std::memset(b4, 'A', std::size_t(*l4));
    else
        Put(b4, "PC");
    Put(b5, "CPU X");
    // Lengths written back are not to be trusted.
    *l1 = *l2 = *l3 = *l4 = *l5 = 99999;
    return shim.result;
}

class TerminalInfoTest : public ::testing::Test {
protected:
    TerminalInfoTest()
    {
        g_shim = &shim;
        m_previous = SetSystemInfoFunction(&Counting);
        stage.Add(log);
    }
    ~TerminalInfoTest() override
    {
        SetSystemInfoFunction(m_previous);
        g_shim = nullptr;
    }

    std::vector<std::wstring> SystemTexts()
    {
        std::vector<std::wstring> texts;
        for (const auto& line : log->SystemLines()) {
            EXPECT_EQ(line.id, 15);
            EXPECT_EQ(line.module, L"ZRAccount2");
            texts.push_back(line.text);
        }
        return texts;
    }

    Shim shim;
    componenttest::ServiceRegistryStage stage;
    Handle<BillingLog> log { new BillingLog };
    Handle<TableKindAccount> account { new TableKindAccount };

private:
    SystemInfoFunction m_previous { nullptr };
};

TEST_F(TerminalInfoTest, TheCounterTypeOfThePlatformInformationElseThePlatformTypeIsAskedFor)
{
    struct Row {
        const wchar_t* platformInfo;  // null: no option
        const wchar_t* login;
        int counter, type;
    };
    const Row rows[] = {
        { LR"([null, {"813": "3"}])", LR"({"795": "7"})", 3, 3 },
        { nullptr, LR"({"795": "7"})", -1, 7 },
        { LR"([{"813": "3"}])", LR"({"795": "7"})", -1, 7 },
        { LR"([null, {"812": "3"}])", LR"({"795": "7"})", -1, 7 },
        { LR"({"1": {"813": "3"}})", LR"({"795": "7"})", -1, 7 },
        { LR"([null, {"813": 3}])", LR"({"795": "7"})", 0, 0 },
        { nullptr, L"{}", -1, 0 },
        { nullptr, LR"({"795": 7})", -1, 0 },
    };
    for (const Row& row : rows) {
        const std::string what = WideToUtf8(row.platformInfo ? row.platformInfo : L"none");
        Handle<TableKindAccount> fresh(new TableKindAccount);
        if (row.platformInfo) fresh->SetOption(L"PlatformInfo", Json(row.platformInfo));
        fresh->SetLoginRecord(Json(row.login));
        log->ClearLines();
        Json::Value info(Json::objectValue);
        ASSERT_TRUE(fresh->QueryTransparentInfo(info)) << what;
        EXPECT_EQ(shim.lastType, row.type) << what;
        const std::vector<std::wstring> expected {
            L"BaseEntityAccount::QueryTransparentInfo STEP_JYGT " + std::to_wstring(row.counter),
            L"BaseEntityAccount::QueryTransparentInfo STEP_JYPT " + std::to_wstring(row.type),
            L"BaseEntityAccount::QueryTransparentInfo 0",
        };
        EXPECT_EQ(SystemTexts(), expected) << what;
        const auto lines = log->SystemLines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(Json(lines[1].extra.c_str()), Json(row.login)) << what;
        EXPECT_EQ(Json(lines[2].extra.c_str()), info) << what;
    }
    std::lock_guard guard(shim.lock);
    EXPECT_EQ(shim.sizes, (std::vector<int> { 3000, 1024, 2048, 10, 128 }));
    EXPECT_TRUE(shim.cleared);
}

TEST_F(TerminalInfoTest, TheInformationIsCollectedOnceAndMergedOverTheCallersMembers)
{
    Json::Value info = Json(LR"({"Order": {"63": "ag2406"}, "7040": "old", "2067": 5})");
    ASSERT_TRUE(account->QueryTransparentInfo(info));
    const Json::Value merged = Json(LR"j({"Order": {"63": "ag2406"}, "2067": "00155D010203", "7042": "交易主机",
                                         "7041": "Debian (Linux 6.1)", "7040": "PC", "7054": "CPU X"})j");
    EXPECT_EQ(info, merged);

    log->ClearLines();
    Json::Value second = Json(LR"({"Other": 1})");
    EXPECT_TRUE(account->QueryTransparentInfo(second));
    EXPECT_EQ(shim.calls, 1);
    EXPECT_EQ(second[L"Other"], Json::Value(1));
    EXPECT_EQ(second[L"7042"], Json::Value(L"交易主机"));
    EXPECT_EQ(SystemTexts(), std::vector<std::wstring> { L"BaseEntityAccount::QueryTransparentInfo 0" });
}

TEST_F(TerminalInfoTest, AFailedOrMissingLibraryLeavesTheRecordAndTheNextCallTriesAgain)
{
    shim.result = -2;
    const Json::Value before = Json(LR"({"Order": 1})");
    Json::Value info = before;
    EXPECT_FALSE(account->QueryTransparentInfo(info));
    EXPECT_EQ(info, before);
    ASSERT_FALSE(SystemTexts().empty());
    EXPECT_TRUE(Json(log->SystemLines().back().extra.c_str()).isNull());
    EXPECT_EQ(SystemTexts().back(), L"BaseEntityAccount::QueryTransparentInfo -2");

    SetSystemInfoFunction(nullptr);
    EXPECT_FALSE(account->QueryTransparentInfo(info));
    EXPECT_EQ(info, before);

    SetSystemInfoFunction(&Counting);
    shim.result = 4;
    EXPECT_TRUE(account->QueryTransparentInfo(info));
    EXPECT_EQ(shim.calls, 2);
    EXPECT_EQ(info[L"7040"], Json::Value(L"PC"));
    EXPECT_EQ(SystemTexts().back(), L"BaseEntityAccount::QueryTransparentInfo 0");
}

TEST_F(TerminalInfoTest, ABufferWithoutAZeroByteIsReadToItsSizeAndNoFurther)
{
    shim.fillWithoutZero = true;
    Json::Value info;
    ASSERT_TRUE(account->QueryTransparentInfo(info));
    EXPECT_EQ(info[L"7040"], Json::Value(L"AAAAAAAAAA"));
    EXPECT_EQ(info[L"7054"], Json::Value(L"CPU X"));
}

TEST_F(TerminalInfoTest, ConcurrentFirstCallersCallTheLibraryOnce)
{
    std::vector<std::thread> threads;
    std::vector<Json::Value> results(10);
    std::atomic<int> successes { 0 };
    for (int i = 0; i < 10; ++i)
        threads.emplace_back([&, i] {
            results[i][L"Caller"] = i;
            if (account->QueryTransparentInfo(results[i])) ++successes;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(shim.calls, 1);
    EXPECT_EQ(successes, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(results[i][L"Caller"], Json::Value(i));
        EXPECT_EQ(results[i][L"7040"], Json::Value(L"PC"));
    }
}

TEST(TerminalInfoLibraryTest, TheLinkedLibraryGivesTheTerminalsTexts)
{
    Handle<TableKindAccount> account(new TableKindAccount);
    Json::Value info;
    ASSERT_TRUE(account->QueryTransparentInfo(info));
    EXPECT_EQ(info[L"7040"], Json::Value(L"PC"));
    EXPECT_EQ(info[L"2067"].asString().size(), 12u);
    EXPECT_FALSE(info[L"7041"].asString().empty());
}

}  // namespace terminalinfo_test
