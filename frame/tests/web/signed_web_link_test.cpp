// Signed web links: the time, the access digest with the installation's salt, the product's
// identity and version, and only web addresses handed to the opener.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFakes.h"
#include "frame/app/FrameLog.h"
#include "frame/web/SignedWebLink.h"
#include "platform/process.h"
#include "sdk/codec/base64.h"
#include "sdk/codec/md5.h"
#include "sdk/util/CodePage.h"

namespace {

using frametest::FakeSysMgrSvc;
using frametest::Handle;

std::uint64_t At1700000000() { return 1700000000; }

// Puts a fixed clock, a recorder of opened addresses and a recording logger in place for each
// test. These hooks outlive the fixture unless they are undone, so the destructor takes back each
// one.
class SignedLink : public testing::Test {
protected:
    SignedLink()
    {
        root.Write("Cfg/Frame.ini", "[WebLink]\nAccessSalt=0123456789abcdef\n");
        SetWebLinkClockForTesting(&At1700000000);
        platform::RecordDocumentOpens(true);
        SetFrameLoggerMgr(&log);
    }
    ~SignedLink() override
    {
        // `log` is destroyed after this body, so the logger pointer has to be cleared first.
        SetFrameLoggerMgr(nullptr);
        // The result is dropped on purpose: opens a test did not read must not show up in the next
        // one.
        platform::TakeRecordedOpens();
        platform::RecordDocumentOpens(false);
        SetWebLinkClockForTesting(nullptr);
    }

    std::vector<std::wstring> Opened(const std::wstring& address)
    {
        OpenSignedWebLink(address);
        return platform::TakeRecordedOpens();
    }

    frametest::InstallRoot root { "frame_link" };
    frametest::ServiceStage stage;
    Handle<FakeSysMgrSvc> system { stage.Add<FakeSysMgrSvc>() };
    frametest::RecordingLoggerMgr log;
};

// The digest depends on both the fixed clock and the salt written by the fixture, so changing
// either one calls for a new value here.
const std::wstring Signed = L"t=1700000000&access=573F5161CA5F2C23D6C2D668A85B2EB9";

TEST_F(SignedLink, CarriesTimeDigestAndTheDefaultIdentityAndVersion)
{
    EXPECT_EQ(Opened(L"http://h/p?"), (std::vector<std::wstring> { L"http://h/p?" + Signed + L"&ver_str=VkVLTyAyLjEuNw==" }));
}

TEST_F(SignedLink, WithoutTheSystemServiceItEndsAfterTheDigest)
{
    stage.Remove(system);
    EXPECT_EQ(Opened(L"https://h/p?a=1&"), (std::vector<std::wstring> { L"https://h/p?a=1&" + Signed }));
}

TEST_F(SignedLink, TheProductsOwnIdentityAndVersionGoInTheAnsiCodePageAndWhole)
{
    system->product[L"Identity"] = L"汀澜";
    system->product[L"Version"] = L"3.0";
    // Identity and version are joined by one space and converted to the ANSI code page before the
    // Base64 step, so the expected text is built from those bytes.
    const std::string bytes = WideToAnsi(L"汀澜 3.0");
    EXPECT_EQ(SignedWebLinkQuery(1700000000), Signed + L"&ver_str=" + Veko::Utility::Base64EncodeW(
                                                          reinterpret_cast<const unsigned char*>(bytes.data()),
                                                          static_cast<int>(bytes.size())));

    // 300 letters, a space and 280 digits make 581 bytes, which need at least 776 Base64
    // characters, so a result cut at 259 would fail.
    const std::wstring identity(300, L'I');
    const std::wstring version(280, L'9');
    system->product[L"Identity"] = identity;
    system->product[L"Version"] = version;
    const std::wstring query = SignedWebLinkQuery(1700000000);
    // 9 is the length of "&ver_str=", so only the encoded value is left.
    const std::wstring encoded = query.substr(query.find(L"&ver_str=") + 9);
    EXPECT_GT(encoded.size(), 259u);
    EXPECT_EQ(Veko::Utility::Base64DecodeString(WideToAnsi(encoded.c_str())), WideToAnsi((identity + L" " + version).c_str()));
}

TEST_F(SignedLink, TheDigestTakesTheLowThirtyTwoBitsAsASignedNumber)
{
    stage.Remove(system);
    // 3000000000 does not fit a signed 32-bit number: less 4294967296 it is -1294967296. Only the
    // digest text uses this form; the t parameter keeps the full number.
    const std::string text = "-1294967296|0123456789abcdef";
    const std::string digest = Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    EXPECT_EQ(SignedWebLinkQuery(3000000000ull), L"t=3000000000&access=" + AnsiToWide(digest));
}

TEST_F(SignedLink, OnlyWebAddressesAreOpened)
{
    for (const wchar_t* address : { L"file:///etc/passwd", L"/usr/bin/xterm", L"calc.exe", L"javascript:alert(1)",
                                    L"ftp://h/f", L"", L"-x http://h", L" http://h", L"httpx://h" }) {
        EXPECT_TRUE(Opened(address).empty()) << address;
    }
    // One line for each of the nine refused addresses, the empty one included.
    ASSERT_EQ(log.lines.size(), 9u);
    EXPECT_EQ(log.lines[0].level, FrameLogWarning);
    EXPECT_EQ(log.lines[0].text, L"网页|不是网页地址，未打开|file:///etc/passwd");
    EXPECT_EQ(Opened(L"HTTPS://H/p?").size(), 1u) << "the scheme compares ignoring case";
    // Still nine, since an address that is opened logs nothing.
    EXPECT_EQ(log.lines.size(), 9u);
}

}  // namespace
