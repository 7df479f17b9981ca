// The F10 server settings of the installation's Cfg/F10Info.ini.
#include <gtest/gtest.h>

#include "F10Stage.h"
#include "f10/F10Servers.h"
#include "platform/codec.h"

#include <set>

namespace f10settingstest {

using zrfunc::GetF10ServerSettings;
using zrfunc::LoadF10ServerSettings;

TEST(F10Settings, TheFileIsReadAsOneTable)
{
    struct Case {
        const char* what;
        std::string ini;
        std::wstring address;  // the only candidate, so the random choice has one answer
        std::map<std::uint16_t, std::uint16_t> markets;
    };
    // Each case is a complete ini file. In the second, Address0 is switched off and the empty
    // Address2 ends the list before c.example, leaving b.example. In the last, 65536 is 0x10000,
    // whose low 16 bits are 0, so market 1001 gets no entry.
    const Case cases[] = {
        { "Network1=0 skips Address1, and Address2 is still read",
          "[Server]\r\nAddress0=10.0.0.0\r\nNetwork0=0\r\nAddress1=10.0.0.1\r\nNetwork1=0\r\nAddress2=10.0.0.2\r\n",
          L"10.0.0.2", {} },
        { "reading stops at the first empty address", "[Server]\r\nAddress0=a.example\r\nNetwork0=0\r\nAddress1=b.example\r\nNetwork1=1\r\nAddress2=\r\nAddress3=c.example\r\n",
          L"b.example", {} },
        { "a 25-character address reads as its first 19", "[Server]\r\nAddress0=abcdefghijklmnopqrstuvwxy\r\n",
          L"abcdefghijklmnopqrs", {} },
        { "a later MktMap entry replaces an earlier one, and values whose low 16 bits are 0 are skipped",
          "[MktMap]\r\n2000=1\r\n1001=65536\r\n2000=3\r\n3000=4\r\n3001=0\r\n[Server]\r\nAddress0=127.0.0.1:8080\r\n",
          L"127.0.0.1:8080", { { 2000, 3 }, { 3000, 4 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a folder of its own, so no ini text is carried over from the case before.
        f10test::F10Folder folder("f10_settings_table");
        folder.WriteSettings(c.ini);
        ASSERT_TRUE(LoadF10ServerSettings());
        EXPECT_EQ(GetF10ServerSettings().address, c.address);
        EXPECT_EQ(GetF10ServerSettings().marketMap, c.markets);
    }

    // The first case again, with the second address a candidate: Address1 stays out.
    f10test::F10Folder folder("f10_settings_skip");
    // Address0 and Address2 have no Network key, which leaves them candidates; an explicit 0 is
    // what takes Address1 out.
    folder.WriteSettings("[Server]\r\nAddress0=10.0.0.0\r\nAddress1=10.0.0.1\r\nNetwork1=0\r\nAddress2=10.0.0.2\r\n");
    std::set<std::wstring> chosen;
    // The choice is random, so one load proves little. With an even choice between two, the chance
    // that 60 loads miss one of them is 2 in 2^60.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(LoadF10ServerSettings());
        chosen.insert(GetF10ServerSettings().address);
    }
    // Comparing whole sets catches a candidate that was not chosen as well as a skipped address
    // that was.
    EXPECT_EQ(chosen, (std::set<std::wstring> { L"10.0.0.0", L"10.0.0.2" }));
}

TEST(F10Settings, AnEmptyOrMissingFileReturnsFalseAndChangesNothing)
{
    f10test::F10Folder folder("f10_settings_empty");
    // A good load comes first, so that the failed loads below have values they could wrongly wipe.
    folder.WriteSettings("[MktMap]\r\n2000=5\r\n[Server]\r\nAddress0=f10.example\r\n[Request]\r\nuser=u1\r\nlicense=L-2\r\n");
    ASSERT_TRUE(LoadF10ServerSettings());
    EXPECT_EQ(GetF10ServerSettings().user, L"u1");
    EXPECT_EQ(GetF10ServerSettings().license, L"L-2");

    folder.WriteSettings("");
    EXPECT_FALSE(LoadF10ServerSettings());
    std::filesystem::remove(folder.Settings());
    EXPECT_FALSE(LoadF10ServerSettings());
    // These are still the values of the first load, after one failure on an empty file and one on
    // a missing file.
    EXPECT_EQ(GetF10ServerSettings().address, L"f10.example");
    EXPECT_EQ(GetF10ServerSettings().marketMap.at(2000), 5);
    EXPECT_EQ(GetF10ServerSettings().user, L"u1");

    // Found through the lower-case spelling of the path.
    folder.WriteSettings("[Server]\r\n");
    // The two paths may be spelled differently, so they are compared as files. equivalent needs an
    // existing file, which is why the removed settings were written again just before.
    EXPECT_TRUE(std::filesystem::equivalent(platform::ToFileSystemPath(zrfunc::F10ServerSettingsFile()), folder.Settings()));
}

}  // namespace f10settingstest
