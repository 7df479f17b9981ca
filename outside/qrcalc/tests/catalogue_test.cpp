// The catalogue: folders, numbers across reloads, groups and refused files.
#include "Catalogue.h"
#include "QRCalcTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/codec.h"

using namespace qrcalc;
using qrcalctest::IndicatorFile;
using qrcalctest::ScratchFolder;

namespace catalogue_test {

// Writes indicator files into scratch folders, loads them through a Catalogue and checks the
// records, numbers, origins and errors that come back. The fixture lays down a base set of files
// in the system folder, and a test adds its own before Init. Later changes on disk are followed by
// Reload, and the test then looks at what kept its number. The group tests make a folder of their
// own or point at folders that do not exist.
std::string Name(const tag_INDEXINFO* record) { return record ? std::string(record->name) : std::string("<null>"); }

// The file name must match exactly and the text only has to occur in the message, both in the same
// entry, so a message may be reworded around the checked phrase.
bool HasError(const Catalogue& catalogue, const std::wstring& file, const std::wstring& text)
{
    for (const FileError& error : catalogue.Errors())
        if (error.file == file && error.message.find(text) != std::wstring::npos) return true;
    return false;
}

// Six indicator files of which five compile, so the counts of 5 in the tests below come from here.
// Adding a file to SetUp shifts the numbers they expect.
class CatalogueFolders : public testing::Test {
protected:
    void SetUp() override
    {
        // Line order gives the group index: 主图 is 0 and 指标 is 1, which is what the second argument
        // of IndicatorFile refers to.
        ScratchFolder::Write(system, "groups.txt", "主图\n指标\n");
        ScratchFolder::Write(system, "K.vkf", IndicatorFile("K", "0", "3", "", "K: CANDLES(H, O, L, C);\n"));
        ScratchFolder::Write(system, "MA.vkf", IndicatorFile("MA", "0", "2", "#title 均线\n#code JX\n#param N 5 1 100\n"));
        ScratchFolder::Write(system, "MACD.vkf", IndicatorFile("MACD", "1", "1"));
        ScratchFolder::Write(system, "套利分析.vkf", IndicatorFile("套利分析", "1", "1"));
        // The flags do not keep this file out of the numbering: it sorts first and takes number 1.
        ScratchFolder::Write(system, "HIDE.vkf", IndicatorFile("HIDE", "1", "1", "#flags 0x10\n"));
        // MA needs two arguments and gets one, so this file is refused while the others load.
        ScratchFolder::Write(system, "BROKEN.vkf", IndicatorFile("BROKEN", "1", "1", "", "X: MA(C);\n"));
    }
    CatalogueSettings Settings() const { return { 30000, system, user, 0, 4 }; }

    // Must stay declared before the two paths: members are initialised in declaration order, and
    // both paths are made by calling Folder on this object.
    ScratchFolder scratch;
    std::string system { scratch.Folder("Cfg/Index") };
    std::string user { scratch.Folder("User/Index") };
};

TEST_F(CatalogueFolders, NumbersAreDenseAndTheBrokenFileIsKeptAsAnError)
{
    Catalogue catalogue;
    catalogue.Init(Settings());
    // In name order: HIDE, K, MA, MACD, 套利分析.
    ASSERT_EQ(catalogue.GetIndexCount(), 5);
    // Numbers start at 1, so 0 is as much out of range as 6 or -1, and each gives null instead of
    // a neighbouring record.
    EXPECT_EQ(catalogue.GetIndexInfo(0), nullptr);
    EXPECT_EQ(catalogue.GetIndexInfo(6), nullptr);
    EXPECT_EQ(catalogue.GetIndexInfo(-1), nullptr);
    EXPECT_EQ(Name(catalogue.GetIndexInfo(1)), "HIDE");
    EXPECT_EQ(Name(catalogue.GetIndexInfo(2)), "K");
    EXPECT_EQ(Name(catalogue.GetIndexInfo(3)), "MA");
    EXPECT_EQ(Name(catalogue.GetIndexInfo(4)), "MACD");
    // Record names are held in GBK, so a Chinese name is decoded before it is compared with wide
    // text.
    EXPECT_EQ(platform::GbkToWide(catalogue.GetIndexInfo(5)->name), L"套利分析");
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(catalogue.GetIndexInfo(n)->id, n);

    const auto errors = catalogue.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, L"BROKEN.vkf");
    // The position is that of the call MA in "X: MA(C);", the fourth line of the file, where MA
    // begins in column 4 after "X: ".
    EXPECT_EQ(errors[0].pos.line, 4);
    EXPECT_EQ(errors[0].pos.column, 4);

    // Lookup by name ignores case and returns the same record pointer as lookup by number, not a
    // second copy.
    EXPECT_EQ(catalogue.GetIndexInfo(L"ma"), catalogue.GetIndexInfo(3));
    EXPECT_EQ(catalogue.GetIndexInfo(L"套利分析"), catalogue.GetIndexInfo(5));
    EXPECT_EQ(catalogue.GetIndexInfo(L"BROKEN"), nullptr);
}

// Reads the record as raw bytes, so moving or resizing a field fails here even if all code using
// the struct still compiles.
TEST_F(CatalogueFolders, TheRecordHoldsTheDirectivesAtTheirOffsets)
{
    ScratchFolder::Write(system, "R.vkf", IndicatorFile("R", "1", "5",
                                                        "#title 平滑\n#code PH\n#listed 0\n#flags 4\n#param A 2 1 9\n"
                                                        "#param B 0.5 0 1 hidden\n#refline 20 80\n#noperiod 7\n",
                                                        "X: C;\nY: O;\n"));
    Catalogue catalogue;
    catalogue.Init(Settings());
    const auto* record = reinterpret_cast<const unsigned char*>(catalogue.GetIndexInfo(L"R"));
    ASSERT_NE(record, nullptr);
    // Low byte first: the bytes 5 and 0 read as 5.
    auto u16 = [&](int at) { return record[at] | (record[at + 1] << 8); };
    // Copies the bytes out because the doubles sit at odd offsets, such as 88 + 17 = 105, where
    // reading through a double pointer would be misaligned.
    auto f64 = [&](int at) {
        double v;
        std::memcpy(&v, record + at, 8);
        return v;
    };
    EXPECT_EQ(u16(2), 0);
    EXPECT_EQ(u16(6), 1);
    // The name starts at 8 and the next checked field at 25, which leaves 17 bytes: 16 for the
    // name and one for the terminator.
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 8), "R");
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 25), "PH");
    EXPECT_EQ(platform::GbkToWide(reinterpret_cast<const char*>(record + 34)), L"平滑");
    EXPECT_EQ(u16(85), 5);
    EXPECT_EQ(record[87], 2);
    // Parameter entries are 50 bytes apart, so A is at 88 and B at 138. Within an entry, byte 16
    // is the hidden mark and the default value follows at 17.
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 88), "A");
    EXPECT_EQ(record[88 + 16], 0);
    EXPECT_DOUBLE_EQ(f64(88 + 17), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 138), "B");
    EXPECT_EQ(record[138 + 16], 1);
    // Joins the four bytes with OR, so the check passes for any value other than zero and does not
    // depend on which one is given.
    EXPECT_NE(record[888] | record[889] | record[890] | record[891], 0) << "a parameter table";
    EXPECT_EQ(record[892], 2);
    EXPECT_EQ(record[1182], 2);
    // Reference lines are doubles 8 bytes apart. Eleven of them from 1183 end at 1271, where the
    // period bytes begin.
    EXPECT_DOUBLE_EQ(f64(1183), 20);
    EXPECT_DOUBLE_EQ(f64(1191), 80);
    // One byte per period code: code 7, named by #noperiod, reads 2, and its neighbour 8 reads 0.
    EXPECT_EQ(record[1271 + 7], 2);
    EXPECT_EQ(record[1271 + 8], 0);
    EXPECT_EQ(u16(1293), 4);
}

TEST_F(CatalogueFolders, AReloadKeepsNumbersAndOldRecords)
{
    Catalogue catalogue;
    catalogue.Init(Settings());
    // Kept across both reloads on purpose, to show that a pointer handed out earlier can still be
    // read.
    const tag_INDEXINFO* oldMa = catalogue.GetIndexInfo(3);
    ASSERT_EQ(Name(oldMa), "MA");
    const int count = catalogue.GetIndexCount();

    std::remove((system + "/MA.vkf").c_str());
    ScratchFolder::Write(system, "ADD.vkf", IndicatorFile("ADD", "1", "1"));
    catalogue.Reload();
    EXPECT_EQ(Name(catalogue.GetIndexInfo(4)), "MACD") << "a surviving name keeps its number";
    EXPECT_EQ(catalogue.GetIndexInfo(3), nullptr) << "a removed name leaves its number empty";
    EXPECT_EQ(catalogue.GetIndexInfo(L"MA"), nullptr);
    // MA's number 3 is free, yet ADD gets 6. The count follows the highest number in use, not the
    // number of files: five indicators are served here and the count is 6.
    EXPECT_EQ(Name(catalogue.GetIndexInfo(count + 1)), "ADD");
    EXPECT_EQ(catalogue.GetIndexCount(), count + 1);
    EXPECT_EQ(Name(oldMa), "MA") << "the old generation stays readable";

    // The removed file comes back under its old number.
    ScratchFolder::Write(system, "MA.vkf", IndicatorFile("MA", "0", "2"));
    catalogue.Reload();
    EXPECT_EQ(Name(catalogue.GetIndexInfo(3)), "MA");

    // Numbers are remembered per Catalogue object. A new one starts over in name order, so the six
    // files take 1 to 6 without a gap.
    Catalogue fresh;
    fresh.Init(Settings());
    EXPECT_EQ(fresh.GetIndexCount(), 6);
    for (int n = 1; n <= 6; ++n) EXPECT_NE(fresh.GetIndexInfo(n), nullptr) << n;
}

// 套利分析 holds 5, the highest. With it gone the count drops to 4, but ADD then gets 6, so the next
// number cannot be derived from the count.
TEST_F(CatalogueFolders, RemovingTheHighestLowersTheCountButNotTheNextNumber)
{
    Catalogue catalogue;
    catalogue.Init(Settings());
    std::remove((system + "/套利分析.vkf").c_str());
    catalogue.Reload();
    EXPECT_EQ(catalogue.GetIndexCount(), 4);
    ScratchFolder::Write(system, "ADD.vkf", IndicatorFile("ADD", "1", "1"));
    catalogue.Reload();
    EXPECT_EQ(catalogue.GetIndexCount(), 6);
    EXPECT_EQ(catalogue.GetIndexInfo(5), nullptr) << "a number once given never goes to another name";
    EXPECT_EQ(Name(catalogue.GetIndexInfo(6)), "ADD");
}

// The two folders are matched without regard to case: ma.vkf replaces MA.vkf, the total stays 5,
// and the record carries the user's spelling.
TEST_F(CatalogueFolders, AUserFileOverridesTheSystemFileOfItsName)
{
    ScratchFolder::Write(user, "ma.vkf", IndicatorFile("ma", "0", "2", "#title 我的均线\n"));
    ScratchFolder::Write(user, "MACD.vkf", IndicatorFile("MACD", "1", "1", "", "X: FOO;\n"));
    Catalogue catalogue;
    catalogue.Init(Settings());
    EXPECT_EQ(catalogue.GetIndexCount(), 5);
    EXPECT_EQ(platform::GbkToWide(catalogue.GetIndexInfo(L"MA")->desc), L"我的均线");
    EXPECT_EQ(Name(catalogue.GetIndexInfo(L"MA")), "ma");
    // A user file that does not compile leaves the system one in place.
    EXPECT_NE(catalogue.GetIndexInfo(L"MACD"), nullptr);
    EXPECT_TRUE(HasError(catalogue, L"MACD.vkf", L"unknown name FOO"));
}

TEST_F(CatalogueFolders, OriginsSayWhichFolderServesEachIndicator)
{
    ScratchFolder::Write(user, "ma.vkf", IndicatorFile("ma", "0", "2"));
    ScratchFolder::Write(user, "MACD.vkf", IndicatorFile("MACD", "1", "1", "", "X: FOO;\n"));
    ScratchFolder::Write(user, "MINE.vkf", IndicatorFile("MINE", "1", "1"));
    Catalogue catalogue;
    catalogue.Init(Settings());
    // Goes from name to record to number to origin, and gives an empty optional when the name is
    // not served.
    auto origin = [&](const wchar_t* name) {
        const tag_INDEXINFO* info = catalogue.GetIndexInfo(name);
        return info ? catalogue.Origin(info->id) : std::nullopt;
    };
    // systemFile is true only where a user file is served over a system file of the same name. K
    // comes from the system folder and still has false.
    const struct {
        const wchar_t* name;
        std::string folder;
        std::string file;
        bool user;
        bool systemFile;
    } cases[] = {
        { L"MA", user, "ma.vkf", true, true },
        { L"MACD", system, "MACD.vkf", false, false },  // the user's copy did not compile
        { L"MINE", user, "MINE.vkf", true, false },
        { L"K", system, "K.vkf", false, false },
    };
    for (const auto& c : cases) {
        const auto found = origin(c.name);
        // Has to stop the test, since the lines below dereference the optional.
        ASSERT_TRUE(found) << platform::WideToUtf8(c.name);
        EXPECT_EQ(found->folder, c.folder) << platform::WideToUtf8(c.name);
        EXPECT_EQ(found->file, c.file) << platform::WideToUtf8(c.name);
        EXPECT_EQ(found->user, c.user) << platform::WideToUtf8(c.name);
        EXPECT_EQ(found->systemFile, c.systemFile) << platform::WideToUtf8(c.name);
    }
    EXPECT_FALSE(catalogue.Origin(0));
    EXPECT_FALSE(catalogue.Origin(catalogue.GetIndexCount() + 1));
    // A number whose file went has no origin after the reload.
    const int mine = catalogue.GetIndexInfo(L"MINE")->id;
    std::filesystem::remove(user + "/MINE.vkf");
    catalogue.Reload();
    EXPECT_FALSE(catalogue.Origin(mine));
}

// Upper case sorts before lower case in bytes, so MA.vkf wins and ma.vkf is reported. Needs a file
// system that tells case apart, otherwise the write would replace MA.vkf.
TEST_F(CatalogueFolders, NamesDifferingOnlyInCaseKeepTheFirstInByteOrder)
{
    ScratchFolder::Write(system, "ma.vkf", IndicatorFile("ma", "0", "2", "#title lower\n"));
    Catalogue catalogue;
    catalogue.Init(Settings());
    EXPECT_EQ(Name(catalogue.GetIndexInfo(L"MA")), "MA");
    EXPECT_TRUE(HasError(catalogue, L"ma.vkf", L"differs only in case from MA.vkf"));
    EXPECT_EQ(catalogue.GetIndexCount(), 5);
}

TEST_F(CatalogueFolders, UnsafeNamesAndLargeFilesAreRefused)
{
    const std::string body = IndicatorFile("X", "1", "1");
    ScratchFolder::Write(system, "a..b.vkf", body);
    // The literal is split because a hex escape takes every hex digit that follows, and the A
    // would become part of it.
    ScratchFolder::Write(system, "\x01" "A.vkf", body);
    ScratchFolder::Write(system, "a\\b.vkf", body);
    // Nine characters make 18 GBK bytes, over the 16 the name field holds. The eight-character
    // name below makes exactly 16 and is accepted.
    ScratchFolder::Write(system, "一二三四五六七八九.vkf", body);
    ScratchFolder::Write(system, "\xFF\xFE.vkf", body);
    ScratchFolder::Write(system, "一二三四五六七八.vkf", IndicatorFile("一二三四五六七八", "1", "1"));
    std::string big = IndicatorFile("BIG", "1", "1");
    // The padding is a comment, so the size alone is what gets this file refused.
    big += "//" + std::string(64 * 1024, 'x');
    ScratchFolder::Write(system, "BIG.vkf", big);
    Catalogue catalogue;
    catalogue.Init(Settings());
    // The five base files plus the eight-character name. The file whose name is not valid UTF-8 is
    // covered by this count alone.
    EXPECT_EQ(catalogue.GetIndexCount(), 6) << "16 GBK bytes fit the name field";
    EXPECT_NE(catalogue.GetIndexInfo(L"一二三四五六七八"), nullptr);
    for (const std::wstring file : { L"a..b.vkf", L"\x01" L"A.vkf", L"a\\b.vkf", L"一二三四五六七八九.vkf" })
        EXPECT_TRUE(HasError(catalogue, file, L"not an indicator name")) << platform::WideToUtf8(file);
    EXPECT_TRUE(HasError(catalogue, L"BIG.vkf", L"larger than 64 KiB"));
    EXPECT_EQ(catalogue.GetIndexInfo(L"BIG"), nullptr);
}

// Three readers query without pause while this thread reloads 30 times. Whatever generation a
// reader sees, a record found under n must carry the id n.
TEST_F(CatalogueFolders, ReadersRunWhileTheCatalogueReloads)
{
    Catalogue catalogue;
    catalogue.Init(Settings());
    std::atomic<bool> done { false };
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                // Runs from 0 to one past the count, so both empty ends are read too, and the
                // count is asked again on each pass because a reload may happen in between.
                for (int n = 0; n <= catalogue.GetIndexCount() + 1; ++n)
                    if (const tag_INDEXINFO* record = catalogue.GetIndexInfo(n)) { ASSERT_EQ(record->id, n); }
                for (int g = 0; g < catalogue.GetGroupNum(1); ++g) ASSERT_NE(catalogue.GetGroupName(1, g), nullptr);
                // A reload can fall between these two calls, so the table taken from an older
                // record has to remain usable.
                if (const tag_INDEXINFO* ma = catalogue.GetIndexInfo(L"MA"))
                    (void)catalogue.GetParamPeriod(ma->paramTable, 0, 7);
            }
        });
    }
    for (int round = 0; round < 30; ++round) catalogue.Reload();
    // Set only after the last reload, and the readers are joined before the catalogue they refer
    // to goes out of scope.
    done = true;
    for (std::thread& reader : readers) reader.join();
    EXPECT_EQ(catalogue.GetIndexCount(), 5);
}

// Lines end in CR LF, and the name compared below has no CR left. Indexes run from 0 to 999; past
// the end the ID is -1 and the name null.
TEST(CatalogueGroups, GroupsAreTheLinesOfGroupsTxt)
{
    ScratchFolder scratch;
    const std::string system = scratch.Folder("Index");
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "组" + std::to_string(i) + "\r\n";
    ScratchFolder::Write(system, "groups.txt", lines);
    Catalogue catalogue;
    catalogue.Init({ 30000, system, "", 0, 4 });
    EXPECT_EQ(catalogue.GetGroupNum(1), 1000);
    EXPECT_EQ(catalogue.GetGroupID(1, 0), 0);
    EXPECT_EQ(catalogue.GetGroupID(1, 999), 999);
    EXPECT_EQ(catalogue.GetGroupID(1, 1000), -1);
    EXPECT_EQ(platform::GbkToWide(catalogue.GetGroupName(1, 999)), L"组999");
    EXPECT_EQ(catalogue.GetGroupName(1, 1000), nullptr);
    EXPECT_EQ(catalogue.GetGroupName(1, -1), nullptr);
    EXPECT_EQ(catalogue.GetGroupNum(2), 0);
    // Kind 2 has no groups, yet index 0 gives the ID 0 and not -1, while its name is null.
    EXPECT_EQ(catalogue.GetGroupID(2, 0), 0);
    EXPECT_EQ(catalogue.GetGroupName(2, 0), nullptr);
}

// The 51-byte line becomes an empty name instead of being dropped. Otherwise 三 would slide from
// index 2 to 1, and indicators naming their group by number would land in the wrong one.
TEST(CatalogueGroups, ABadGroupLineKeepsItsPlace)
{
    ScratchFolder scratch;
    const std::string system = scratch.Folder("Index");
    ScratchFolder::Write(system, "groups.txt", "一\n" + std::string(51, 'x') + "\n三\n");
    Catalogue catalogue;
    catalogue.Init({ 30000, system, "", 0, 4 });
    ASSERT_EQ(catalogue.GetGroupNum(1), 3);
    EXPECT_STREQ(catalogue.GetGroupName(1, 1), "");
    EXPECT_EQ(platform::GbkToWide(catalogue.GetGroupName(1, 2)), L"三");
    EXPECT_TRUE(HasError(catalogue, L"groups.txt", L"at most 50"));
}

// A folder that cannot be found is not fatal: Init returns, and every query gives zero or null
// just as it does before any load.
TEST(CatalogueGroups, MissingFoldersGiveAnEmptyCatalogue)
{
    Catalogue catalogue;
    EXPECT_EQ(catalogue.GetIndexCount(), 0) << "before any load";
    EXPECT_EQ(catalogue.GetIndexInfo(1), nullptr);
    catalogue.Init({ 30000, "/nonexistent/qrcalc/Index", "/nonexistent/qrcalc/User", 0, 4 });
    EXPECT_EQ(catalogue.GetIndexCount(), 0);
    EXPECT_EQ(catalogue.GetGroupNum(1), 0);
    EXPECT_EQ(catalogue.GetIndexInfo(1), nullptr);
    EXPECT_EQ(catalogue.GetIndexInfo(L"MA"), nullptr);
    EXPECT_EQ(catalogue.GetGroupName(1, 0), nullptr);
}

}  // namespace catalogue_test
