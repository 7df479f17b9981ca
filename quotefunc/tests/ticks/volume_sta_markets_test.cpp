// The markets whose tick volume counts one side, from the installation's mktcfgex.ini.
#include <gtest/gtest.h>

#include <string>

#include "ShellStage.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "ticks/VolumeStaMarkets.h"

namespace volumestamarketstest {

using Markets = std::set<std::int32_t>;

// Expected when the file, the section or the key is missing. It is compared as a set, so the order
// here does not matter.
const Markets BuiltIn { 2000, 2001, 2002, 2010, 2011, 2012, 2090, 2100, 2101, 2102, 2110, 2111, 2112, 2190, 2200,
                        2201, 2202, 2210, 2211, 2212, 2290, 2400, 2490, 21001, 21005, 21002, 21006, 21003, 21007, 21008 };

class VolumeStaMarkets : public testing::Test {
protected:
    // Returns the path of the file just written. Each call reuses the same path, so a new text has
    // to replace the one before.
    std::wstring Write(const std::string& text)
    {
        folder.Write("Cfg/mktcfgex.ini", text);
        return platform::Utf8ToWide((folder.Path() / "Cfg" / "mktcfgex.ini").string());
    }

    frametest::ScratchFolder folder { "volume_sta_markets" };
};

TEST_F(VolumeStaMarkets, TheFilesListOrTheBuiltInOne)
{
    // A key that is present wins over the built-in list even when its value is empty. In
    // "abc,12x,,3" the fields read as 0, 12, 0 and 3, and the set folds the two zeros into one.
    const struct {
        const char* what;
        std::string text;
        Markets expected;
    } cases[] = {
        { "a list", "[VolumeSta]\r\nMarketIDs=2300, 7,21004\r\n", { 2300, 7, 21004 } },
        { "non-numbers count as 0", "[VolumeSta]\r\nMarketIDs=abc,12x,,3\r\n", { 0, 12, 3 } },
        { "an empty value", "[VolumeSta]\r\nMarketIDs=\r\n", { 0 } },
        { "another key", "[VolumeSta]\r\nMarkets=1,2\r\n", BuiltIn },
        { "another section", "[Volume]\r\nMarketIDs=1,2\r\n", BuiltIn },
    };
    for (const auto& c : cases) EXPECT_EQ(zrfunc::LoadVolumeStaMarkets(Write(c.text)), c.expected) << c.what;
    // Nothing writes none.ini, so this is the case of a missing file.
    EXPECT_EQ(zrfunc::LoadVolumeStaMarkets(platform::Utf8ToWide((folder.Path() / "none.ini").string())), BuiltIn);
}

TEST_F(VolumeStaMarkets, ALineLongerThanTheBufferIsCutThere)
{
    // 1,1,1,... then far past 1023 characters a market that is not read.
    std::string list;
    while (list.size() < 1100) list += "1,";
    // The loop stops at 550 pairs, so 777 starts at offset 1100 of the value.
    list += "777";
    const Markets read = zrfunc::LoadVolumeStaMarkets(Write("[VolumeSta]\r\nMarketIDs=" + list + "\r\n"));
    EXPECT_FALSE(read.contains(777));
    EXPECT_TRUE(read.contains(1));
}

TEST_F(VolumeStaMarkets, TheFileIsTheInstallationsCfgBesideTheProgramFolder)
{
    // The folder bin is a sibling of Cfg, so the path has to go up one level from the program
    // folder. The override is not part of the fixture, hence the reset to empty at the end.
    platform::SetProgramFolderForTesting(platform::Utf8ToWide((folder.Path() / "bin").string()));
    Write("[VolumeSta]\r\nMarketIDs=42\r\n");
    EXPECT_EQ(zrfunc::LoadVolumeStaMarkets(zrfunc::VolumeStaMarketsFile()), (Markets { 42 }));
    platform::SetProgramFolderForTesting(L"");
}

}  // namespace volumestamarketstest
