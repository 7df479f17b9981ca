// The protected form of remembered passwords.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codec.h"
#include "platform/protect.h"
#include "sdk/codec/ProtectedText.h"
#include "sdk/codec/base64.h"
#include "veko_scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Veko::Utility::ProtectText;
using Veko::Utility::UnprotectText;

// Keys of the test's own, in a scratch folder.
class ProtectedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "keys");
        platform::SetProtectionKeyFolder((root / "keys").string());
    }
    void TearDown() override { platform::SetProtectionKeyFolder(""); }

    vekotest::ScratchFolder scratch { fs::temp_directory_path(), "sdk_protected_text" };
    fs::path root { scratch.Path() };
};

TEST_F(ProtectedText, SealsTheUtf16BytesAsBase64AndOpensThemAgain)
{
    const std::wstring plain = L"密码p@ss 1";
    const std::wstring sealed = ProtectText(plain);
    ASSERT_FALSE(sealed.empty());
    EXPECT_EQ(sealed.find(L"p@ss"), std::wstring::npos);
    EXPECT_EQ(UnprotectText(sealed), plain);
    // What is sealed is the text's UTF-16LE bytes, so the same bytes written elsewhere open too.
    std::string blob;
    ASSERT_TRUE(platform::ProtectData(platform::WideToUtf16LE(L"abc"), blob));
    const std::string base64 = Veko::Utility::Base64EncodeString(blob);
    EXPECT_EQ(UnprotectText(std::wstring(base64.begin(), base64.end())), L"abc");
    EXPECT_EQ(ProtectText(L""), L"");
    EXPECT_EQ(UnprotectText(L""), L"");
}

TEST_F(ProtectedText, PlainValuesAreTakenUnchanged)
{
    // Earlier versions stored the password as it was; Base64-looking text that is no sealed
    // blob stays as it is too.
    for (const wchar_t* plain : { L"123456", L"p1", L"abcd", L"QUJD", L"a b=", L"密码" })
        EXPECT_EQ(UnprotectText(plain), plain);
}

TEST_F(ProtectedText, ASealedValueThatNoLongerOpensReadsAsEmpty)
{
    const std::wstring sealed = ProtectText(L"secret");
    // The key is lost: another user's key folder.
    fs::create_directories(root / "other");
    platform::SetProtectionKeyFolder((root / "other").string());
    EXPECT_EQ(UnprotectText(sealed), L"");
    platform::SetProtectionKeyFolder((root / "keys").string());
    EXPECT_EQ(UnprotectText(sealed), L"secret");
    // A changed blob keeps its mark and does not open either.
    std::wstring changed = sealed;
    changed[changed.size() / 2] = changed[changed.size() / 2] == L'A' ? L'B' : L'A';
    EXPECT_EQ(UnprotectText(changed), L"");
}

}  // namespace
