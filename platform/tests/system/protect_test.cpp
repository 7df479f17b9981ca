/*
 * Checks that data sealed with a per-user key file opens again with the same key, and that a
 * changed blob, another key or an exposed key file is refused. Each test gets its own key folder,
 * and sealing creates the key there on first use. Setting the folder again drops the cached key,
 * so the next call reads the file anew.
 */
#include "platform/protect.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ProtectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key folder is one level below the folder named by process id, and neither is created
        // here. TearDown removes the upper one.
        m_folder = fs::temp_directory_path() / ("protect_" + std::to_string(::getpid())) / "veko";
        platform::SetProtectionKeyFolder(m_folder);
    }
    void TearDown() override
    {
        platform::SetProtectionKeyFolder({});
        fs::remove_all(m_folder.parent_path());
    }
    fs::path m_folder;
};

}  // namespace

TEST_F(ProtectTest, RoundTripsAndMakesAKeyOnlyTheUserCanRead)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero byte and what follows it; a plain C string would end after 17
    // bytes less one. The 24 bytes also hold non-ASCII text.
    const std::string secret = "pass\xE5\xAF\x86\xE7\xA0\x81 with \0 inside"s;
    ASSERT_EQ(secret.size(), 24u);
    std::string blob;
    ASSERT_TRUE(platform::ProtectData(secret, blob));
    EXPECT_EQ(blob.find("pass"), std::string::npos);
    std::string back;
    ASSERT_TRUE(platform::UnprotectData(blob, back));
    EXPECT_EQ(back, secret);

    struct stat st {};
    ASSERT_EQ(::stat((m_folder / "protect.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);

    std::string other;
    ASSERT_TRUE(platform::ProtectData(secret, other));
    EXPECT_NE(other, blob) << "each blob has its own nonce";

    std::string empty;
    // Empty data still makes a blob that opens, unlike the empty blob refused in the next test.
    ASSERT_TRUE(platform::ProtectData("", empty));
    EXPECT_TRUE(platform::UnprotectData(empty, back));
    EXPECT_EQ(back, "");
}

TEST_F(ProtectTest, TamperedOrForeignBlobsFailCleanly)
{
    std::string blob;
    ASSERT_TRUE(platform::ProtectData("secret", blob));
    std::string out = "unchanged";
    // One flipped bit in any position must be noticed, be it in the header, nonce, data or check
    // value.
    for (size_t i = 0; i < blob.size(); ++i) {
        std::string changed = blob;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_FALSE(platform::UnprotectData(changed, out)) << "byte " << i;
    }
    EXPECT_FALSE(platform::UnprotectData(blob.substr(0, blob.size() - 1), out));
    EXPECT_FALSE(platform::UnprotectData("", out));
    EXPECT_FALSE(platform::UnprotectData("plain text password", out));
    // Failed calls leave the output as it was.
    EXPECT_EQ(out, "unchanged");

    // Another user's key (here: a fresh folder) cannot open it.
    platform::SetProtectionKeyFolder(m_folder / "other");
    std::string foreign;
    // Sealing makes a key in the new folder, so the refusal below comes from a wrong key and not
    // from a missing one.
    ASSERT_TRUE(platform::ProtectData("x", foreign));
    EXPECT_FALSE(platform::UnprotectData(blob, out));
}

TEST_F(ProtectTest, KeyReadableByOthersIsRefused)
{
    std::string blob;
    ASSERT_TRUE(platform::ProtectData("secret", blob));
    ::chmod((m_folder / "protect.key").c_str(), 0644);
    platform::SetProtectionKeyFolder(m_folder);  // forget the cached key
    std::string out;
    EXPECT_FALSE(platform::UnprotectData(blob, out));
    EXPECT_FALSE(platform::ProtectData("secret", blob)) << "an exposed key is never replaced or used";
}

TEST_F(ProtectTest, NoKeyYetMeansNothingToUnprotect)
{
    std::string out;
    EXPECT_FALSE(platform::UnprotectData(std::string("VKP1") + std::string(40, 'x'), out));
    // A failed opening must not create a key as a side effect.
    EXPECT_FALSE(fs::exists(m_folder / "protect.key"));
}
