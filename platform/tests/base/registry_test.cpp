/*
 * Exercises the registry calls against a store kept in a text file under the user's configuration
 * folder. The fixture points XDG_CONFIG_HOME at a scratch folder before each test, so the real
 * store is not touched, and a test either seeds the file by hand or lets the calls create keys.
 * Values are then read back through newly opened handles, and the error codes for missing names,
 * short buffers and dead handles are checked as well.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/codec.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_saved = old ? old : "";
        // Kept apart from the text so that TearDown can tell a variable that was unset from one
        // that was set but empty.
        m_hadValue = old != nullptr;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name together give each test in each running process its
        // own store.
        m_dir = fs::temp_directory_path() / ("veko_reg_" + std::to_string(::getpid()) + "_" + info->name());
        // The folder is only removed, not made: a test that seeds the store makes it, and the
        // others start with no store at all.
        fs::remove_all(m_dir);
        ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    }
    void TearDown() override
    {
        if (m_hadValue) ::setenv("XDG_CONFIG_HOME", m_saved.c_str(), 1);
        else ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(m_dir);
    }
    // Reads a text value of up to 255 characters plus its terminator. A failed query gives the
    // marker text "<error>", so a comparison in the caller fails with something readable.
    static std::wstring QueryText(HKEY key, const wchar_t* name)
    {
        wchar_t buf[256];
        DWORD size = sizeof(buf), type = 0;
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS)
            return L"<error>";
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(size % sizeof(wchar_t), 0u);
        return std::wstring(buf, size / sizeof(wchar_t) - 1);
    }
    fs::path m_dir;
    std::string m_saved;
    bool m_hadValue { false };
};

}  // namespace

TEST_F(RegistryTest, SeededStoreAnswersProxyQuestions)
{
    fs::create_directories(m_dir / "veko");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the first registry call needs it.
    std::ofstream(m_dir / "veko" / "registry.ini")
        << "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\r\n"
           "ProxyEnable=dword:00000001\r\nProxyServer=sz:127.0.0.1:8080\r\n";
    EXPECT_EQ(RegistryStorePath(), m_dir / "veko" / "registry.ini");

    HKEY key;
    // The path differs in case from the seeded section, and must still match it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"software\\microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD enable = 0, size = sizeof(enable), type = 0;
    ASSERT_EQ(RegQueryValueExW(key, L"ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enable), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(enable, 1u);
    EXPECT_EQ(QueryText(key, L"proxyserver"), L"127.0.0.1:8080");
    // Without a data buffer the call only asks whether the value exists and how large it is.
    EXPECT_EQ(RegQueryValueExW(key, L"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key, L"ProxyEnable", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

    HKEY parent;
    // The file names only the deepest key, yet its ancestors can be opened too. Matching goes by
    // whole path components: Software\Micro is a prefix of the text but not a key.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft", 0, KEY_READ, &parent), ERROR_SUCCESS);
    RegCloseKey(parent);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Micro", 0, KEY_READ, &parent), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft", 0, KEY_READ, &parent), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryTest, ValuesOfEachTypeRoundTrip)
{
    HKEY key;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Veko\\Test", 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));

    // Outer spaces, backslashes, a line break, an equals sign and a non-ASCII character would each
    // be at risk in a line-based file if written raw.
    const std::wstring tricky = L"  C:\\Program Files\\x\r\nline2 =\u4E2D ";
    ASSERT_EQ(RegSetValueExW(key, L"Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(tricky.c_str()),
                             static_cast<DWORD>((tricky.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    const DWORD number = 0xDEADBEEF;
    ASSERT_EQ(RegSetValueExW(key, L"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number)),
              ERROR_SUCCESS);
    const BYTE blob[] = { 0, 1, 0xFE, 0xFF };
    // The equals sign in the name must not be taken for the separator between name and data.
    ASSERT_EQ(RegSetValueExW(key, L"a=b", 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);
    const wchar_t def[] = L"default";
    // A null name addresses the key's default value, which is read back below through an empty
    // name.
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(def), sizeof(def)), ERROR_SUCCESS);
    RegCloseKey(key);

    // Creating the same path in another case opens the existing key, as the disposition shows.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\veko\\test", 0, nullptr, 0, KEY_READ, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    EXPECT_EQ(QueryText(key, L"Path"), tricky);
    EXPECT_EQ(QueryText(key, L""), L"default");

    DWORD got = 0, size = sizeof(got);
    ASSERT_EQ(RegQueryValueExW(key, L"Count", nullptr, nullptr, reinterpret_cast<BYTE*>(&got), &size), ERROR_SUCCESS);
    EXPECT_EQ(got, number);

    BYTE out[8] = {};
    DWORD type = 0;
    // Two bytes are too few for the four-byte blob: the call fails but reports the size needed.
    // With a null buffer the same question succeeds, even from a size of zero.
    size = 2;
    EXPECT_EQ(RegQueryValueExW(key, L"a=b", nullptr, &type, out, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    size = 0;
    EXPECT_EQ(RegQueryValueExW(key, L"a=b", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    size = sizeof(out);
    ASSERT_EQ(RegQueryValueExW(key, L"a=b", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(std::vector<BYTE>(out, out + size), std::vector<BYTE>(blob, blob + 4));

    EXPECT_EQ(RegDeleteValueW(key, L"Count"), ERROR_SUCCESS);
    // A second delete finds nothing, and the neighbouring value must survive the first.
    EXPECT_EQ(RegDeleteValueW(key, L"Count"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegQueryValueExW(key, L"Count", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(QueryText(key, L"Path"), tricky);
    // A DWORD needs four bytes, so two are refused.
    EXPECT_EQ(RegSetValueExW(key, L"bad", 0, REG_DWORD, blob, 2), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, StaleAndForeignHandlesAreRejected)
{
    HKEY first;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &first, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(first);
    HKEY second;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"A", 0, KEY_READ, &second), ERROR_SUCCESS);
    EXPECT_NE(first, second);  // the slot is reused under a new generation
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(first, L"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    // Numbers that no open call returned are refused, both as the key to query and, below, as the
    // parent to open from.
    EXPECT_EQ(RegQueryValueExW(HKEY(12345u), L"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    HKEY none;
    EXPECT_EQ(RegOpenKeyExW(HKEY(777u), L"A", 0, KEY_READ, &none), ERROR_INVALID_HANDLE);
    RegCloseKey(second);
}
