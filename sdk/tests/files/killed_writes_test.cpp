// Writers killed at random instants: a JSON file, an encrypted JSON file and an INI file are
// afterwards absent, old or new, never empty or torn, and the next write clears what the
// killed writers left behind.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "TempFolder.h"
#include "platform/codec.h"
#include "platform/ini.h"
#include "sdk/files/JsonFile.h"
#include "veko_killed_child.h"

using Veko::Utility::JsonFileOptions;
using Veko::Utility::WriteJsonFile;

namespace {

// Enough kills per case to land many in the middle of a write, few enough for a quick run.
constexpr int kKills = 60;

// Large enough that a write takes a while, so kills land inside it.
Json::Value Content(wchar_t mark)
{
    Json::Value value(Json::objectValue);
    for (int i = 0; i < 400; ++i) value[L"k" + std::to_wstring(i)] = std::wstring(100, mark);
    return value;
}

struct Writer {
    const char* name;
    std::function<bool(const std::wstring& path, wchar_t mark)> write;
};

const Writer kWriters[] = {
    { "JSON",
      [](const std::wstring& path, wchar_t mark) {
          return WriteJsonFile(path, Content(mark), JsonFileOptions { { L"NoFileCache", L"" } });
      } },
    { "encrypted JSON",
      [](const std::wstring& path, wchar_t mark) {
          return WriteJsonFile(path, Content(mark), JsonFileOptions { { L"LocalSecret", L"k" }, { L"NoFileCache", L"" } });
      } },
    { "INI",
      [](const std::wstring& path, wchar_t mark) {
          const std::wstring value(4000, mark);
          return WritePrivateProfileStringW(L"S", L"k", value.c_str(), path.c_str()) != FALSE;
      } },
};

class KilledWrites : public testing::TestWithParam<int> {
protected:
    const Writer& W() const { return kWriters[GetParam()]; }

    std::optional<std::string> Target() const
    {
        if (!std::filesystem::exists(m_folder.Native("target"))) return std::nullopt;
        return m_folder.Read("target");
    }

    // The file each mark gives, as a complete write leaves it.
    std::string Snapshot(wchar_t mark, bool first)
    {
        if (first) std::filesystem::remove(m_folder.Native("target"));
        EXPECT_TRUE(W().write(m_folder.Path("target"), mark));
        return m_folder.Read("target");
    }

    // A child writing for ever (from scratch each time for first writes), killed after a random
    // pause; the file is checked after each kill.
    void KillLoop(bool first, const std::vector<std::string>& allowed)
    {
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> pauseUs(0, 4000);
        int torn = 0, gone = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            ASSERT_TRUE(vekotest::KillChildAfter(static_cast<useconds_t>(pauseUs(random)), [&] {
                for (int round = 0;; ++round) {
                    if (first) ::unlink(m_folder.Native("target").c_str());
                    W().write(m_folder.Path("target"), round % 2 ? L'b' : L'a');
                }
            }));
            const std::optional<std::string> file = Target();
            if (!file) {
                gone += 1;
                continue;
            }
            bool known = false;
            for (const std::string& content : allowed) known = known || *file == content;
            torn += known ? 0 : 1;
        }
        EXPECT_EQ(torn, 0) << "files neither old nor new (" << gone << " absent)";
        if (!first) {
            EXPECT_EQ(gone, 0);
        }
    }

    // After one more write only the target is left.
    void ExpectCleanAfterNextWrite()
    {
        ASSERT_TRUE(W().write(m_folder.Path("target"), L'c'));
        EXPECT_EQ(m_folder.EntryCount(), 1u);
    }

    TempFolder m_folder;
};

TEST_P(KilledWrites, FirstWritesLeaveTheFileAbsentOrWhole)
{
    SCOPED_TRACE(W().name);
    const std::string a = Snapshot(L'a', true);
    const std::string b = Snapshot(L'b', true);
    ASSERT_FALSE(a.empty());
    KillLoop(true, { a, b });
    ExpectCleanAfterNextWrite();
}

TEST_P(KilledWrites, RewritesLeaveTheOldOrTheNewFile)
{
    SCOPED_TRACE(W().name);
    const std::string a = Snapshot(L'a', false);
    const std::string b = Snapshot(L'b', false);
    ASSERT_FALSE(b.empty());
    KillLoop(false, { a, b });
    ExpectCleanAfterNextWrite();
}

INSTANTIATE_TEST_SUITE_P(Files, KilledWrites, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Json" : info.param == 1 ? "EncryptedJson" : "Ini");
                         });

}  // namespace
