// The template file's reader over fixture files in the ANSI code page: legs taken only with a
// kind, a direction and a quantity, the last line of a letter winning, sections that end a
// template early, descriptions within 512 bytes, many templates in file order, templates whose
// legs generation cannot address left out with a log line, and bad files that load nothing.
#include <gtest/gtest.h>

#include <string>

#include "FrameFakes.h"
#include "ShellStage.h"
#include "options/strategy/engine/StrategyTemplates.h"
#include "platform/format.h"
#include "support/StrategyStage.h"

namespace strategytemplatestest {

using zrfunc::stgy::StrategyTemplate;
using zrfunc::stgy::StrategyTemplates;

class StrategyTemplateFile : public testing::Test {
protected:
    StrategyTemplateFile() { zrfunc::stgy::InitConditionCharClasses(); }
    ~StrategyTemplateFile() override { StrategyTemplates().clear(); }

    const std::vector<StrategyTemplate>& Load(const std::wstring& text)
    {
        const auto path = folder.Path() / "OptionsStrategyTemplate.ini";
        strategystage::WriteAnsiFile(path, text);
        zrfunc::stgy::LoadStrategyTemplatesFrom(path.wstring());
        return StrategyTemplates();
    }
    static std::wstring Template(const std::wstring& name, const std::wstring& body)
    {
        return L"{\n分类\n测试 " + name + L"\n#END\n" + body + L"}\n";
    }

    frametest::ServiceStage services;
    frametest::Handle<strategystage::RecordingLogSvc> log { services.Add<strategystage::RecordingLogSvc>() };
    frametest::ScratchFolder folder { "strategy_templates" };
};

TEST_F(StrategyTemplateFile, ALegNeedsAKindADirectionAndAQuantity)
{
    const auto& list = Load(Template(L"无数量", L"合约\nA-期权 买 认购\n#END\n") +
                            Template(L"三张", L"合约\nA-期权 买 认购 数量:3\n#END\n") +
                            Template(L"各种", L"合约\nA-期权标的 卖 数量\nB-期权 卖 认沽 备兑 数量:2\nC-甲,乙 买 数量:1\n"
                                                L"D-期权 数量:1 认购\n#END\n"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Name, L"无数量");
    EXPECT_TRUE(list[0].Legs.empty());
    ASSERT_EQ(list[1].Legs.size(), 1u);
    const zrfunc::stgy::TemplateLeg& a = list[1].Legs.at('A');
    EXPECT_EQ(a.Kind, L"期权");
    EXPECT_EQ(a.BS, '0');
    EXPECT_EQ(a.CallPut, 'C');
    EXPECT_EQ(a.Volume, 3);
    EXPECT_EQ(a.BDFlag, 0);
    // A quantity word without ":" is quantity 0; a comma word is a kind; D had no direction.
    const auto& legs = list[2].Legs;
    ASSERT_EQ(legs.size(), 3u);
    EXPECT_EQ(legs.at('A').Kind, L"期权标的");
    EXPECT_EQ(legs.at('A').BS, '1');
    EXPECT_EQ(legs.at('A').Volume, 0);
    EXPECT_EQ(legs.at('A').CallPut, 0);
    EXPECT_EQ(legs.at('B').CallPut, 'P');
    EXPECT_EQ(legs.at('B').BDFlag, 1);
    EXPECT_EQ(legs.at('B').Volume, 2);
    EXPECT_EQ(legs.at('C').Kind, L"甲,乙");
}

TEST_F(StrategyTemplateFile, TheLastLineOfALetterWinsAndLongerLettersAreIgnored)
{
    const auto& list = Load(Template(L"两行", L"合约\nA-期权 买 认购 数量:1\nAB-期权 卖 认沽 数量:9\n甲-期权 卖 认沽 数量:9\n"
                                              L"-期权 卖 认沽 数量:9\nA 期权 卖 认沽 数量:9\nA-期权 卖 认沽 数量:2\n#END\n"
                                              L"日期\nA.月份\nB月份\n#END\n"));
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].Legs.size(), 1u);
    EXPECT_EQ(list[0].Legs.at('A').BS, '1');
    EXPECT_EQ(list[0].Legs.at('A').CallPut, 'P');
    EXPECT_EQ(list[0].Legs.at('A').Volume, 2);
    EXPECT_EQ(list[0].MonthLegs, (std::set<char> { 'A' }));
}

TEST_F(StrategyTemplateFile, AOneLineSectionWithoutItsEndEndsTheTemplate)
{
    const auto& list = Load(L"前言\n{\n分类\n测试 早结束\n不是结尾\n合约\nA-期权 买 认购 数量:1\n#END\n}\n"
                            L"{\n{\n分类\n测试 后一个\n#END\n图标\nicon=7\n#END\n条件\nA.行权价<B.行权价\n#END\n}\n");
    ASSERT_EQ(list.size(), 2u);
    // The category stays; the legs after the failed terminator were read as no template's.
    EXPECT_EQ(list[0].Category, L"测试");
    EXPECT_EQ(list[0].Name, L"早结束");
    EXPECT_TRUE(list[0].Legs.empty());
    // A "{" inside a template is an ignored line.
    EXPECT_EQ(list[1].Name, L"后一个");
    EXPECT_EQ(list[1].Icon, 7);
    EXPECT_EQ(list[1].Condition.size(), 3u);
}

TEST_F(StrategyTemplateFile, ADescriptionKeepsTheWholeLinesThatFitIn512Bytes)
{
    // Ten lines of 60 bytes with their CR LF: eight fit, the ninth ends the description and
    // the tenth is read as an ordinary line again ("图标" opens its section).
    std::wstring body = L"说明\n";
    for (int i = 0; i < 8; ++i) body += std::wstring(29, L'说') + L"\n";
    body += std::wstring(29, L'长') + L"\n图标\nicon=4\n#END\n#END\n";
    const auto& list = Load(Template(L"说明", body));
    ASSERT_EQ(list.size(), 1u);
    std::wstring expected;
    for (int i = 0; i < 8; ++i) expected += std::wstring(29, L'说') + L"\r\n";
    EXPECT_EQ(list[0].Description, expected);
    EXPECT_EQ(list[0].Icon, 4);
}

TEST_F(StrategyTemplateFile, ManyTemplatesStayInFileOrder)
{
    std::wstring text;
    for (int i = 0; i < 150; ++i)
        text += Template(platform::FormatW(L"策略%d", i), L"合约\nA-期权 买 认购 数量:1\n#END\n条件\nA.行权价>100\n#END\n");
    const auto& list = Load(text);
    ASSERT_EQ(list.size(), 150u);
    for (int i = 0; i < 150; ++i) {
        ASSERT_EQ(list[i].Name, platform::FormatW(L"策略%d", i));
        ASSERT_EQ(list[i].Legs.size(), 1u);
    }
}

TEST_F(StrategyTemplateFile, TemplatesWhoseLegsAreNotAToDInSequenceAreLeftOutWithALogLine)
{
    const auto& list = Load(Template(L"五腿", L"合约\nA-期权 买 认购 数量:1\nB-期权 买 认购 数量:1\nC-期权 买 认购 数量:1\n"
                                              L"D-期权 买 认购 数量:1\nE-期权 买 认购 数量:1\n#END\n") +
                            Template(L"跳字母", L"合约\nA-期权 买 认购 数量:1\nC-期权 卖 认购 数量:1\n#END\n") +
                            Template(L"从B起", L"合约\nB-期权 买 认购 数量:1\n#END\n") +
                            Template(L"四腿", L"合约\nA-期权 买 认购 数量:1\nB-期权 买 认购 数量:1\nC-期权 买 认购 数量:1\n"
                                              L"D-期权 买 认购 数量:1\n#END\n"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Name, L"四腿");
    ASSERT_EQ(log->systemLines.size(), 3u);
    EXPECT_NE(log->systemLines[0].find(L"五腿"), std::wstring::npos);
    EXPECT_NE(log->systemLines[1].find(L"跳字母"), std::wstring::npos);
    EXPECT_NE(log->systemLines[2].find(L"从B起"), std::wstring::npos);
}

TEST_F(StrategyTemplateFile, BadFilesLoadWhatTheyCanAndNeverRunAway)
{
    // A missing file: an empty list, also after an earlier load.
    Load(Template(L"有", L""));
    zrfunc::stgy::LoadStrategyTemplatesFrom((folder.Path() / "none.ini").wstring());
    EXPECT_TRUE(StrategyTemplates().empty());
    // A line of 3000 bytes reads as three lines; unknown words, high bytes and an empty
    // condition load; the file's end ends the open template and its open section.
    const std::wstring text = L"{\n分类\n测试 长行\n#END\n合约\nA-期权 买 认购 数量:1 " + std::wstring(1500, L'长') +
                              L"\n未知 词\n\x00ff\n#END\n条件\n\n#END\n}\n{\n分类\n测试 未完\n#END\n合约\nA-期权 买 认沽 数量:1\n";
    const auto& list = Load(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, L"长行");
    EXPECT_TRUE(list[0].Condition.empty());
    EXPECT_EQ(list[0].Legs.size(), 1u);
    EXPECT_EQ(list[1].Name, L"未完");
    ASSERT_EQ(list[1].Legs.count('A'), 1u);
    EXPECT_EQ(list[1].Legs.at('A').CallPut, 'P');
}

TEST_F(StrategyTemplateFile, WordsLongerThanTheirFieldsAreCutAtAWholeCharacter)
{
    // 16 GBK characters are 32 bytes: the category keeps 15 of them (30 bytes), never half one.
    const auto& list = Load(L"{\n分类\n" + std::wstring(16, L'类') + L" ab" + std::wstring(40, L'c') + L"\n#END\n}\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Category, std::wstring(15, L'类'));
    EXPECT_EQ(list[0].Name, L"ab" + std::wstring(29, L'c'));
}

TEST(ShippedStrategyTemplates, EveryTemplateHasLegsAndACompiledCondition)
{
    zrfunc::stgy::InitConditionCharClasses();
    zrfunc::stgy::LoadStrategyTemplatesFrom(platform::Utf8ToWide(VEKO_STAGE_CFG_DIR) +
                                            L"/OptionStrategyCfg/OptionsStrategyTemplate.ini");
    const auto& list = StrategyTemplates();
    std::vector<std::wstring> names;
    for (const StrategyTemplate& t : list) {
        names.push_back(t.Name);
        EXPECT_FALSE(t.Legs.empty()) << platform::WideToUtf8(t.Name);
        EXPECT_FALSE(t.Condition.empty()) << platform::WideToUtf8(t.Name);
        EXPECT_GT(t.Icon, 0) << platform::WideToUtf8(t.Name);
        EXPECT_FALSE(t.Description.empty()) << platform::WideToUtf8(t.Name);
    }
    EXPECT_EQ(names, (std::vector<std::wstring> { L"牛市认购价差", L"熊市认沽价差", L"买入认购蝶式", L"买入跨式", L"买入宽跨式", L"备兑认购", L"认购日历价差" }));
    const StrategyTemplate* covered = zrfunc::stgy::FindStrategyTemplate(L"备兑策略", L"备兑认购");
    ASSERT_NE(covered, nullptr);
    EXPECT_EQ(covered->Legs.at('A').Kind, L"期权标的");
    EXPECT_EQ(covered->Legs.at('B').BDFlag, 1);
    const StrategyTemplate* butterfly = zrfunc::stgy::FindStrategyTemplate(L"价差策略", L"买入认购蝶式");
    ASSERT_NE(butterfly, nullptr);
    EXPECT_EQ(butterfly->Legs.size(), 3u);
    EXPECT_EQ(butterfly->Legs.at('B').Volume, 2);
    const StrategyTemplate* calendar = zrfunc::stgy::FindStrategyTemplate(L"跨期策略", L"认购日历价差");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->MonthLegs, (std::set<char> { 'A' }));
    StrategyTemplates().clear();
}

}  // namespace strategytemplatestest
