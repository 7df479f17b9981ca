// The category file: its text routines, its line types, and files that are damaged or odd.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SearchFixture.h"
#include "manage/search/SearchCategoryFile.h"

namespace categoryfiletest {

using namespace zrmanage;
using managetest::CategoryBytes;

// A category without a list is shown as {-999}, which keeps it apart from one whose list is
// present but empty. The tables below must therefore not use -999 as a real number.
std::vector<std::int32_t> NumbersOf(const SearchCategory& category)
{
    return category.Numbers ? *category.Numbers : std::vector<std::int32_t> { -999 };
}

TEST(CategoryText, TokensFieldsAndNumbersAreReadAsTheFileMeansThem)
{
    std::wstring out = L"old";
    // The result is the text after the separator. Behind the last token it is present but empty,
    // and a call on empty text gives no result, so a loop over the tokens ends there.
    auto rest = SplitNextToken(L"1,2000", out, 127, L',');
    ASSERT_TRUE(rest);
    EXPECT_EQ(out, L"1");
    EXPECT_EQ(*rest, L"2000");
    rest = SplitNextToken(L"2000", out, 127, L',');
    ASSERT_TRUE(rest);
    EXPECT_EQ(out, L"2000");
    EXPECT_TRUE(rest->empty());
    EXPECT_FALSE(SplitNextToken(L"", out, 127, L','));
    EXPECT_TRUE(out.empty());
    // The limit of 127 leaves room for 126 characters. One more and the token is refused, not cut,
    // and the old content of out is cleared.
    EXPECT_TRUE(SplitNextToken(std::wstring(126, L'x') + L",1", out, 127, L','));
    out = L"old";
    EXPECT_FALSE(SplitNextToken(std::wstring(127, L'x') + L",1", out, 127, L','));
    EXPECT_TRUE(out.empty());
    // An empty token before a separator is a success with empty text, unlike the call on empty
    // text above.
    rest = SplitNextToken(L",1", out, 127, L',');
    ASSERT_TRUE(rest);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(*rest, L"1");

    // Fields are counted from 1; number 0 and numbers past the end give empty text. A long field
    // is cut to 63 characters here, where SplitNextToken would refuse it.
    const struct {
        std::wstring text;
        std::size_t n;
        std::wstring field;
    } fields[] = {
        { L"1,2000,2100", 2, L"2000" }, { L"1,2000,2100", 3, L"2100" }, { L"1,2000,2100", 4, L"" },
        { L",2000", 1, L"" },           { L"a,,b", 2, L"" },            { std::wstring(70, L'z'), 1, std::wstring(63, L'z') },
        { L"a", 0, L"" },
    };
    for (const auto& c : fields) {
        std::wstring field = L"old";
        GetCsvField(c.text, field, c.n);
        EXPECT_EQ(field, c.field) << c.text << " " << c.n;
    }

    // Empty fields between others count, but an empty one at the start or end does not.
    // GetCsvField does count a leading one: in ",2000" the count is 1, yet 2000 is field 2.
    const struct {
        std::wstring text;
        std::size_t count;
    } counts[] = { { L"", 0 }, { L"a", 1 }, { L"a,b", 2 }, { L",a", 1 }, { L"a,", 1 }, { L",", 0 }, { L"a,,b", 3 } };
    for (const auto& c : counts) EXPECT_EQ(CountCsvFields(c.text), c.count) << c.text;

    // Leading blanks and a sign are accepted and reading stops at the first other character. Text
    // without digits gives 0, and a value too large is held at 2147483647.
    const struct {
        std::wstring text;
        std::int32_t number;
    } numbers[] = { { L"2000", 2000 },          { L"  -12x", -12 },           { L"-", 0 },         { L"", 0 },
                    { L"2147483648", 2147483647 }, { L"2100\r\n", 2100 },     { L"+7", 7 },        { L"x1", 0 } };
    for (const auto& c : numbers) EXPECT_EQ(ReadCategoryNumber(c.text), c.number) << c.text;
}

TEST(CategoryLines, EachTypeSetsItsCategoryKeyTextAndNumbers)
{
    const struct {
        std::wstring line;
        std::wstring category;
        std::wstring keyText;
        std::vector<std::int32_t> numbers;  // {-999}: none
        // Each entry is a position in the numbers, namely how many were read before the word
        // "other". In "2000,,2100,other" the empty field is skipped, so the word stands at 2 and
        // not at 3.
        std::vector<std::size_t> others;
    } cases[] = {
        { L"最近选中", L"最近选中", L"Code", { -999 }, {} },
        { L"热点排名-5,Rank", L"热点排名", L"Rank", { 5 }, {} },
        { L"热点排名", L"热点排名", L"", { 0 }, {} },
        { L"指标-9", L"QueryIndex", L"Index", { -999 }, {} },
        { L"合约-2000,,2100,other", L"合约", L"Code", { 2000, 2100 }, { 2 } },
        { L"合约-other,2", L"合约", L"Code", { 2 }, { 0 } },
        { L"合约-1,2,other\r\n", L"合约", L"Code", { 1, 2 }, { 2 } },  // also as the last field
        { L"合约-Other,x", L"合约", L"Code", { 0, 0 }, {} },
        { L"合约-2000," + std::wstring(127, L'9') + L",2100", L"合约", L"Code", { 2000 }, {} },
        { L"交易合约-1,2000,,2100", L"交易合约", L"1", { 2000, 2100 }, {} },
        { L"交易合约-,2000,2100", L"交易合约", L"", { 2000 }, {} },
        { L"交易合约-" + std::wstring(40, L'7') + L",2000", L"交易合约", std::wstring(31, L'7'), { 2000 }, {} },
        { L"板块", L"板块", L"", { -999 }, {} },
        { L"页面-1", L"页面", L"", { -999 }, {} },
        { L"快捷键\r\n", L"快捷键", L"Shortcut", { -999 }, {} },
    };
    for (const auto& c : cases) {
        const auto category = ReadCategoryLine(c.line);
        ASSERT_TRUE(category) << c.line;
        EXPECT_EQ(category->Category, c.category) << c.line;
        EXPECT_EQ(category->KeyText, c.keyText) << c.line;
        EXPECT_EQ(NumbersOf(*category), c.numbers) << c.line;
        EXPECT_EQ(category->OtherMarkets, c.others) << c.line;
    }

    // A label of 62 characters is accepted but stored cut to 31, here the two of 合约 and 29 x. With
    // 63 characters the whole line is refused, as are unknown and empty labels.
    const auto longLabel = ReadCategoryLine(L"合约" + std::wstring(60, L'x') + L"-2000");
    ASSERT_TRUE(longLabel) << "62 characters";
    EXPECT_EQ(longLabel->Label, L"合约" + std::wstring(29, L'x'));
    for (const std::wstring& line : { L"合约" + std::wstring(61, L'x') + L"-2000", std::wstring(L"未知-1"),
                                      std::wstring(L"-合约"), std::wstring(L"Recent-1") })
        EXPECT_FALSE(ReadCategoryLine(line)) << line;
}

TEST(CategoryFile, TheShippedFileListsRecentPicksShortcutsTwoContractLinesIndicatorsBlocksAndPages)
{
    const SearchCategories categories = LoadCategoryFile(platform::Utf8ToWide(
        (std::filesystem::path(VEKO_STAGE_CFG_DIR) / "UICfg" / "SearchSvc.ini").string()));
    std::vector<std::wstring> labels;
    for (const auto& category : categories) labels.push_back(category.Category);
    EXPECT_EQ(labels, (std::vector<std::wstring> { L"最近选中", L"快捷键", L"合约", L"合约", L"QueryIndex", L"板块", L"页面" }));
    // The comparison above lets the test go on after a mismatch, so the size is asserted before
    // the categories are indexed.
    ASSERT_EQ(categories.size(), 7u);
    EXPECT_EQ(NumbersOf(categories[2]), (std::vector<std::int32_t> { 2000, 2100, 2200, 2300, 2400 }));
    EXPECT_EQ(NumbersOf(categories[3]), (std::vector<std::int32_t> { 2 }));
    EXPECT_EQ(categories[3].OtherMarkets, (std::vector<std::size_t> { 0 }));
}

TEST(CategoryFile, DamagedFilesKeepWhatCanBeRead)
{
    const std::string lines = CategoryBytes({ L"快捷键", L"板块" });
    const auto categoriesOf = [](const std::string& bytes) {
        std::vector<std::wstring> found;
        for (const auto& category : ReadCategoryBytes(bytes)) found.push_back(category.Category);
        return found;
    };
    // A byte-order mark stays part of the first line, which is then never recognised.
    EXPECT_EQ(categoriesOf("\xFF\xFE" + lines), (std::vector<std::wstring> { L"板块" }));
    EXPECT_EQ(categoriesOf(lines + "A"), (std::vector<std::wstring> { L"快捷键", L"板块" })) << "odd byte count";
    // The explicit length is needed because a plain literal would end at its first NUL. The two
    // bytes form one NUL unit in front of 合约-1, which hides that line's text but not the lines
    // after it.
    EXPECT_EQ(categoriesOf(std::string("\0\0", 2) + platform::WideToUtf16LE(L"合约-1\r\n") + lines),
              (std::vector<std::wstring> { L"快捷键", L"板块" }))
        << "a line that starts with NUL";
    // The six units are 页, 面, NUL, x, CR and LF. The text ends at the NUL, so 页面 is still
    // recognised, and the next line starts after the LF as usual.
    EXPECT_EQ(categoriesOf(platform::WideToUtf16LE(std::wstring(L"页面\0x\r\n", 6)) + lines),
              (std::vector<std::wstring> { L"页面", L"快捷键", L"板块" }));
    EXPECT_TRUE(ReadCategoryBytes("").empty());
    EXPECT_TRUE(LoadCategoryFile(L"/nonexistent/SearchSvc.ini").empty());

    // A line of 5,000 units is read in parts of 1023, each part a line of its own: the first
    // keeps its numbers, the others have no label.
    std::wstring longLine = L"合约-";
    while (longLine.size() < 5000) longLine += L"2000,";
    // The loop stops at 3 + 1000 * 5 = 5003 units, or 5005 with the line end. That makes four
    // parts of 1023 and one of 913, and 板块 is the sixth.
    const auto parts = SplitCategoryLines(CategoryBytes({ longLine, L"板块" }));
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[0].size(), 1023u);
    const SearchCategories categories = ReadCategoryBytes(CategoryBytes({ longLine, L"板块" }));
    ASSERT_EQ(categories.size(), 2u);
    ASSERT_TRUE(categories[0].Numbers);
    // The label and dash take 3 of the first part's 1023 units; the other 1020 hold 204 groups of
    // "2000,". The cut falls between two groups, so no number is split.
    EXPECT_EQ(categories[0].Numbers->size(), 204u);
    EXPECT_EQ(categories[0].Numbers->front(), 2000);
    EXPECT_EQ(categories[1].Category, L"板块");
}

TEST(CategoryFile, APartNeverEndsInsideASurrogatePair)
{
    // The first 1022 units are plain, so the pair would fill units 1023 and 1024 and the limit
    // would fall between its halves. The first part therefore ends one unit early and the whole
    // pair opens the second, which also keeps the line end.
    const std::wstring line = L"板块" + std::wstring(1020, L'x') + L"\U00020000y";
    const auto parts = SplitCategoryLines(CategoryBytes({ line }));
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0], L"板块" + std::wstring(1020, L'x'));
    EXPECT_EQ(parts[1], L"\U00020000y\r\n");
}

}  // namespace categoryfiletest
