// The version-1 key is a setting of the library, with the built-in key as its default.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "controls/VkPassEdit.h"
#include "inputs/Blowfish.h"
#include "inputs/PassEditKeySetting.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {

class KeySetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("passedit_key_" + std::to_string(::getpid()));
        fs::create_directories(m_root / "bin");
        fs::create_directories(m_root / "Cfg");
        platform::SetProgramFolderForTesting((m_root / "bin").wstring());
        zrctrls::ForgetVersionOneKeyForTesting();
    }
    void TearDown() override
    {
        platform::SetProgramFolderForTesting(L"");
        zrctrls::ForgetVersionOneKeyForTesting();
        fs::remove_all(m_root);
    }
    void WriteKey(const std::string& line)
    {
        std::ofstream(m_root / "Cfg" / "ZRCtrls.ini") << "[PassEdit]\r\n" << line << "\r\n";
        zrctrls::ForgetVersionOneKeyForTesting();
    }
    // The text the record of `edit` holds under `key`, read with a cipher of our own.
    static std::string StoredUnder(CVkPassEdit& edit, const std::string& key, const wchar_t* text)
    {
        unsigned char record[16] {};
        const std::uint32_t size = edit.DoEncryptBuffer(text, record);
        CBlowfish cipher(reinterpret_cast<const unsigned char*>(key.data()), static_cast<std::int16_t>(key.size()));
        cipher.Decrypt(record, size);
        return std::string(reinterpret_cast<const char*>(record + 4), record[0]);
    }
    fs::path m_root;
};

}  // namespace

TEST_F(KeySetting, TheSettingAndTheDefaultBothRoundTrip)
{
    CVkPassEdit byDefault;
    byDefault.SetSafeText(L"pw1", 0);
    wchar_t out[16] {};
    byDefault.GetSafeText(out, 16);
    EXPECT_STREQ(out, L"pw1");
    EXPECT_EQ(StoredUnder(byDefault, "zr7k2q9m", L"pw1"), "pw1");

    WriteKey("Key=abcd1234");
    CVkPassEdit configured;
    configured.SetSafeText(L"pw2", 0);
    configured.GetSafeText(out, 16);
    EXPECT_STREQ(out, L"pw2");
    EXPECT_EQ(StoredUnder(configured, "abcd1234", L"pw2"), "pw2");
}

TEST_F(KeySetting, MalformedValuesGiveTheDefault)
{
    for (const char* line : { "Key=short", "Key=ABCD1234", "Key=abcd12345", "Key=abcd-234", "Key=", "Other=abcd1234" }) {
        WriteKey(line);
        EXPECT_EQ(zrctrls::VersionOneKey(), L"zr7k2q9m") << line;
    }
    WriteKey("Key=0123abcd");
    EXPECT_EQ(zrctrls::VersionOneKey(), L"0123abcd");
}
