// The condition language: the tokenizer's classes and composites, the postfix conversion's
// grouping, bracket repair and operator codes, the compile's all-or-nothing failures, and the
// evaluation of leg variables, integer arithmetic and the operators it does not know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "options/strategy/engine/ConditionExpressions.h"
#include "platform/codec.h"
#include "support/StrategyStage.h"

namespace conditionexpressionstest {

using zrfunc::stgy::CombinationWork;
using zrfunc::stgy::StrategyTemplate;

// The tokenizer and the compile work on ANSI bytes, so a Chinese name takes several bytes and the
// length limits tested below count bytes, not characters.
std::string Ansi(const std::wstring& text) { return platform::WideToAnsi(text); }

std::vector<std::wstring> Texts(const std::vector<zrfunc::stgy::exper>& condition)
{
    std::vector<std::wstring> texts;
    for (const auto& e : condition) texts.push_back(platform::AnsiToWide(std::string(e.Text)));
    return texts;
}

// Both legs are calls on options, the first flagged true and the second false. The template
// carries the condition already compiled, which Compiled and Evaluate rely on.
StrategyTemplate TwoLegs(const std::wstring& condition)
{
    return strategystage::MakeTemplate(L"测试", L"两腿", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } },
                                       condition);
}

// Leg A: strike 100, price 7, underlying 105, expiry 2027-03; leg B: strike 120, price 3,
// underlying 105, expiry 2027-05; legs C and D carry values a two-leg template never reads.
CombinationWork Work()
{
    // The index is the leg's letter counted from A. Strike[2] and Price[3] belong to C and D: two
    // legs must not see them, four legs add them up to 5 + 9 = 14.
    CombinationWork work;
    work.Strike[0] = 100;
    work.Strike[1] = 120;
    work.Strike[2] = 5;
    work.Price[0] = 7;
    work.Price[1] = 3;
    work.Price[3] = 9;
    work.UnderlyingPrice[0] = work.UnderlyingPrice[1] = 105;
    // A month variable reads as year * 100 + month, so this date gives 202703 and the day plays no
    // part in the comparisons below.
    work.Expiry[0] = Veko::Utility::VirDate(2027, 3, 25);
    work.Expiry[1] = Veko::Utility::VirDate(2027, 5, 25);
    return work;
}

class ConditionExpressions : public testing::Test {
protected:
    // Fills the character table that the tokenizer looks up. It runs anew for each test, so
    // repeating it must do no harm.
    ConditionExpressions() { zrfunc::stgy::InitConditionCharClasses(); }

    static std::int32_t Evaluate(const std::wstring& condition) { return Evaluate(condition, Work()); }
    static std::int32_t Evaluate(const std::wstring& condition, const CombinationWork& work)
    {
        return zrfunc::stgy::EvaluateCondition(TwoLegs(condition), work);
    }
    static std::vector<std::wstring> Compiled(const std::wstring& condition) { return Texts(TwoLegs(condition).Condition); }
};

TEST_F(ConditionExpressions, TheCharacterClassesOfTheTable)
{
    const std::pair<const char*, int> classes[] = {
        { "._09AZaz", 1 }, { "!\"%&'()*+-/<=>[]{|}", 2 }, { ",", 3 }, { ";", 4 }, { "\r\n", 5 }, { " ", 6 }, { "\t#$?@\\^`~:", 0 },
    };
    // The loop stops at the terminating zero, which is why byte 0 has its own check below. The
    // cast keeps bytes above 127 from turning negative where char is signed.
    for (const auto& [bytes, expected] : classes)
        for (const char* b = bytes; *b; ++b) EXPECT_EQ(zrfunc::stgy::ConditionCharClass(static_cast<unsigned char>(*b)), expected) << *b;
    // High bytes have class 0 and cannot start a token, yet they continue one: "A.行权价" is read as
    // a single name.
    EXPECT_EQ(zrfunc::stgy::ConditionCharClass(0xB0), 0);
    EXPECT_EQ(zrfunc::stgy::ConditionCharClass(0), 0);
}

TEST_F(ConditionExpressions, TheTokenizerReadsNamesOperatorsCompositesAndSeparators)
{
    struct Case {
        std::wstring text;
        std::vector<std::pair<std::wstring, int>> tokens;  // then the end, or an error when `fails`
        bool fails;
    };
    // A name takes a following bracket group with it, nested brackets and the space before it
    // included, but just one subscript: in "x[1][2]" the second one falls apart into three tokens.
    // A "!" with nothing after it and a group left open are errors.
    const Case cases[] = {
        { L"  A.行权价\t< B.价格", { { L"A.行权价", 1 }, { L"<", 2 }, { L"B.价格", 1 } }, false },
        { L"a>=b!=c->d<<e==f>>g||h&&i++--", { { L"a", 1 }, { L">=", 2 }, { L"b", 1 }, { L"!=", 2 }, { L"c", 1 }, { L"->", 2 },
                                              { L"d", 1 }, { L"<<", 2 }, { L"e", 1 }, { L"==", 2 }, { L"f", 1 }, { L">>", 2 },
                                              { L"g", 1 }, { L"||", 2 }, { L"h", 1 }, { L"&&", 2 }, { L"i", 1 }, { L"++", 2 }, { L"--", 2 } },
          false },
        { L"max (a,(b)) ;c", { { L"max (a,(b))", 1 }, { L";", 4 }, { L"c", 1 } }, false },
        { L"x[1][2]", { { L"x[1]", 1 }, { L"[", 2 }, { L"2", 1 }, { L"]", 2 } }, false },
        { L"1,2", { { L"1", 1 }, { L",", 3 }, { L"2", 1 } }, false },
        { L"中a", { { L"a", 1 } }, false },  // high bytes are skipped where a token would start
        { L"a!", { { L"a", 1 } }, true },
        { L"f(1", {}, true },
    };
    for (const Case& c : cases) {
        const std::string text = Ansi(c.text);
        int position = 0;
        std::string token;
        int tokenClass = 0;
        for (const auto& [expected, expectedClass] : c.tokens) {
            // The returned offset is fed back in to reach the next token. Above 0 a token was
            // read, 0 is the end of the text and -1 an error, so the call after the loop tells the
            // last two apart.
            position = zrfunc::stgy::NextConditionToken(text, position, token, tokenClass);
            ASSERT_GT(position, 0) << platform::WideToUtf8(c.text);
            EXPECT_EQ(platform::AnsiToWide(token), expected) << platform::WideToUtf8(c.text);
            EXPECT_EQ(tokenClass, expectedClass) << platform::WideToUtf8(c.text);
        }
        EXPECT_EQ(zrfunc::stgy::NextConditionToken(text, position, token, tokenClass), c.fails ? -1 : 0)
            << platform::WideToUtf8(c.text);
    }
    std::string token;
    int tokenClass = 0;
    // With its brackets this token is 1003 bytes long, and the next is a plain name of 1024. Both
    // fail instead of being cut to fit.
    EXPECT_EQ(zrfunc::stgy::NextConditionToken("f(" + std::string(1000, '1') + ")", 0, token, tokenClass), -1);
    EXPECT_EQ(zrfunc::stgy::NextConditionToken(std::string(1024, 'a'), 0, token, tokenClass), -1);
}

TEST_F(ConditionExpressions, AStrikeComparisonCompilesToTwoOperandsAndItsOperator)
{
    EXPECT_EQ(Compiled(L"A.行权价<B.行权价"), (std::vector<std::wstring> { L"A.行权价", L"B.行权价", L"<" }));
    const StrategyTemplate t = TwoLegs(L"A.行权价<B.行权价");
    // Type is the token's class, 1 for a name and 2 for an operator. Operands carry priority -1,
    // which no operator's rank such as the 3 of "<" can be confused with.
    EXPECT_EQ(t.Condition[0].Type, 1);
    EXPECT_EQ(t.Condition[0].Priority, -1);
    EXPECT_EQ(t.Condition[2].Type, 2);
    EXPECT_EQ(t.Condition[2].Priority, 3);
    EXPECT_EQ(Evaluate(L"A.行权价<B.行权价"), 1);
    CombinationWork lower = Work();
    // With B's strike at 90 the comparison 100 < 90 fails, which shows that the values come from
    // the work record at evaluation and not from the compile.
    lower.Strike[1] = 90;
    EXPECT_EQ(Evaluate(L"A.行权价<B.行权价", lower), 0);
}

TEST_F(ConditionExpressions, OperatorsGroupByPriorityAndBrackets)
{
    struct Case {
        const wchar_t* condition;
        std::vector<std::wstring> postfix;
        std::int32_t value;
    };
    // Two-character operators shrink to one-letter codes in the postfix: d is ==, a is &&, b is
    // ||, j is >=, k is <= and l is !=; % becomes m. Equal priorities group from the left, so
    // 10-3-2 is (10-3)-2 = 5 and not 9. Values are 32-bit integers: 7/2 gives 3, 1.9 counts as 1,
    // and 2147483647+1 wraps to a negative number, which makes its comparison true.
    const Case cases[] = {
        { L"10-3-2", { L"10", L"3", L"-", L"2", L"-" }, 5 },
        { L"2+3*4", { L"2", L"3", L"4", L"*", L"+" }, 14 },
        { L"(2+3)*4", { L"2", L"3", L"+", L"4", L"*" }, 20 },
        { L"((2+3))*4", { L"2", L"3", L"+", L"4", L"*" }, 20 },
        { L"7/2", { L"7", L"2", L"/" }, 3 },
        { L"7%2", { L"7", L"2", L"m" }, 1 },
        { L"1.9+0", { L"1.9", L"0", L"+" }, 1 },
        { L"0-7/2", { L"0", L"7", L"2", L"/", L"-" }, -3 },
        { L"A.行权价-B.行权价<0", { L"A.行权价", L"B.行权价", L"-", L"0", L"<" }, 1 },
        { L"(A.行权价-B.行权价)*2==0-40", { L"A.行权价", L"B.行权价", L"-", L"2", L"*", L"0", L"40", L"-", L"d" }, 1 },
        { L"A.月份<B.月份&&A.月份==202703", { L"A.月份", L"B.月份", L"<", L"A.月份", L"202703", L"d", L"a" }, 1 },
        { L"1>2||B.价格<=3", { L"1", L"2", L">", L"B.价格", L"3", L"k", L"b" }, 1 },
        { L"A.标的价格>=105&&A.价格!=B.价格", { L"A.标的价格", L"105", L"j", L"A.价格", L"B.价格", L"l", L"a" }, 1 },
        { L"2147483647+1<0", { L"2147483647", L"1", L"+", L"0", L"<" }, 1 },
        { L"3", { L"3" }, 3 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compiled(c.condition), c.postfix) << platform::WideToUtf8(c.condition);
        EXPECT_EQ(Evaluate(c.condition), c.value) << platform::WideToUtf8(c.condition);
    }
}

TEST_F(ConditionExpressions, BracketsAreRepairedOrTheCompileFails)
{
    // A ")" without its "(" goes, and one "(" left open goes.
    EXPECT_EQ(Compiled(L"A.行权价<B.行权价)"), (std::vector<std::wstring> { L"A.行权价", L"B.行权价", L"<" }));
    EXPECT_EQ(Compiled(L"(A.行权价<B.行权价"), (std::vector<std::wstring> { L"A.行权价", L"B.行权价", L"<" }));
    std::vector<zrfunc::stgy::exper> condition;
    // One open bracket is forgiven, two are not. The vector was empty before the failure and stays
    // so, and a template with such a condition evaluates to 0.
    EXPECT_EQ(zrfunc::stgy::CompileCondition(Ansi(L"((A.行权价<B.行权价"), condition), 0);
    EXPECT_TRUE(condition.empty());
    EXPECT_EQ(Evaluate(L"((A.行权价<B.行权价"), 0);
}

TEST_F(ConditionExpressions, AFailedCompileLeavesTheConditionAsItWas)
{
    std::vector<zrfunc::stgy::exper> condition;
    // Starts from a compiled condition of three entries, so that a failure that cleared or partly
    // overwrote it would show.
    ASSERT_EQ(zrfunc::stgy::CompileCondition("1<2", condition), 1);
    // The lengths sit just or well past the limits: 64 bytes against 63 for an operand, 603
    // against 511 for a token. In "1<2,3!" the first expression is sound, but nothing of it may be
    // kept.
    const std::string failing[] = {
        Ansi(L"!A.行权价"),                             // "!" alone is a lexical error
        "1<2,3!",                                       // also in a later expression
        "a+b c",                                        // two operands without an operator
        std::string(64, 'a') + "<1",                    // an operand over 63 bytes
        "f(" + std::string(600, '1') + ")<1",           // a token over 511 bytes
        std::string(130, '(') + "1" + std::string(130, ')'),  // brackets deeper than a depth holds
    };
    for (const std::string& line : failing) {
        EXPECT_EQ(zrfunc::stgy::CompileCondition(line, condition), 0) << line;
        EXPECT_EQ(Texts(condition), (std::vector<std::wstring> { L"1", L"2", L"<" })) << line;
    }
    // Empty lines and separators alone compile to nothing, which no candidate passes.
    EXPECT_EQ(zrfunc::stgy::CompileCondition(";;", condition), 1);
    // Success with nothing compiled leaves the three earlier entries in place, so a return of 1
    // does not prove that the line added anything.
    EXPECT_EQ(condition.size(), 3u);
    EXPECT_EQ(Evaluate(L""), 0);
}

TEST_F(ConditionExpressions, ASecondExpressionAfterACommaLeavesTheFirstResult)
{
    // The postfix of both expressions stands in one list with no mark between them. Evaluating it
    // leaves two results, and the first one counts: "1>2" in front gives 0 although the strike
    // comparison after it holds.
    EXPECT_EQ(Compiled(L"A.行权价<B.行权价,1>2"),
              (std::vector<std::wstring> { L"A.行权价", L"B.行权价", L"<", L"1", L"2", L">" }));
    EXPECT_EQ(Evaluate(L"A.行权价<B.行权价,1>2"), 1);
    EXPECT_EQ(Evaluate(L"1>2,A.行权价<B.行权价"), 0);
    EXPECT_EQ(Evaluate(L"A.行权价<B.行权价;"), 1);
}

TEST_F(ConditionExpressions, LegVariablesOutsideTheTemplatesLegsReadZero)
{
    // C and D carry values in the work record, but the template has two legs.
    EXPECT_EQ(Evaluate(L"C.行权价==0"), 1);
    // An unknown leg, a lower-case letter, an unknown variable and a bare leg letter read as 0
    // too; none of them makes the condition fail.
    EXPECT_EQ(Evaluate(L"D.价格==0"), 1);
    EXPECT_EQ(Evaluate(L"E.价格==0"), 1);
    EXPECT_EQ(Evaluate(L"a.价格==0"), 1);
    EXPECT_EQ(Evaluate(L"A.未知==0"), 1);
    EXPECT_EQ(Evaluate(L"AB.行权价==100"), 1);  // only the first character names the leg
    EXPECT_EQ(Evaluate(L"A==0"), 1);
    // The same work record under four legs yields 5 + 9 = 14, so the zeros above come from the
    // template's leg count and not from absent values.
    const StrategyTemplate four = strategystage::MakeTemplate(
        L"测试", L"四腿",
        { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", true, 'C', true }, { 'C', L"期权", true, 'C', true }, { 'D', L"期权", true, 'C', true } },
        L"C.行权价+D.价格==14");
    EXPECT_EQ(zrfunc::stgy::EvaluateCondition(four, Work()), 1);
}

TEST_F(ConditionExpressions, OperatorsTheEvaluationDoesNotKnowFailTheCondition)
{
    // Failing gives 0 for the whole condition, even where arithmetic would say otherwise: -7 < 0
    // is true, yet "-A.价格<0" gives 0. Division and remainder by zero end the same way. A variable
    // on its own gives 0 although A's strike is 100, while the lone number "3" above gives 3.
    const wchar_t* failing[] = { L"10/0+1>0", L"7%0==0", L"A.行权价=1", L"1<<2", L"3>>1", L"1&1", L"1|1",
                                 L"-A.价格<0", L"A.价格++", L"f(1+2)<3", L"A.行权价" };
    for (const wchar_t* condition : failing) EXPECT_EQ(Evaluate(condition), 0) << platform::WideToUtf8(condition);
    // A composite operand is compiled from inside out, then named and bracketed.
    EXPECT_EQ(Compiled(L"f(1+2)<3"), (std::vector<std::wstring> { L"1", L"2", L"+", L"f", L"(", L"3", L"<" }));
    // These compile, with n for the leading minus and # for ++, and fail later in the evaluation,
    // so a successful compile does not mean that a condition can be evaluated.
    EXPECT_EQ(Compiled(L"-A.价格"), (std::vector<std::wstring> { L"A.价格", L"n" }));
    EXPECT_EQ(Compiled(L"A.价格++"), (std::vector<std::wstring> { L"A.价格", L"#" }));
}

}  // namespace conditionexpressionstest
