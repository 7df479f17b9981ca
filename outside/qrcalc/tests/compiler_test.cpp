// The compiler: the shipped files, what a program looks like, and every refusal with its place.
#include "Compiler.h"
#include "QRCalcTestFolder.h"
#include "Text.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/codec.h"

using namespace qrcalc;

namespace compiler_test {

CompileResult CompileText(const std::string& source, const std::wstring& stem = L"T")
{
    return Compile(source, { stem, { L"主图", L"指标" } });
}

// The name has to agree with the default stem T. Adding a line here would shift the expected line
// numbers in the tests that build on it.
std::string Header() { return "#name T\n#group 1\n"; }

// VEKO_SOURCE_DIR has to be defined by the build as the root of the source tree, so the files are
// read from there and not from the working directory.
std::string IndexFolder() { return std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index"; }

// Compiles each .vkf file with its own stem and the folder's real groups, so a wrong #name or
// #group in a file fails here as well as a bad formula.
TEST(Compiler, EveryShippedFileCompilesAndNoneIsExcluded)
{
    std::vector<std::wstring> groups;
    {
        const std::string text = qrcalctest::ScratchFolder::Read(IndexFolder() + "/groups.txt");
        std::wstring wide = platform::Utf8ToWide(text);
        std::size_t start = 0;
        while (start < wide.size()) {
            // Without a further newline, find gives npos, which min turns into the text's length.
            // The last line is then still taken, and start moves past the end and stops the loop.
            // A newline at the very end adds no empty group.
            const std::size_t end = std::min(wide.find(L'\n', start), wide.size());
            groups.push_back(wide.substr(start, end - start));
            start = end + 1;
        }
    }
    ASSERT_GE(groups.size(), 2u);
    std::vector<std::wstring> names;
    for (const auto& entry : std::filesystem::directory_iterator(IndexFolder())) {
        if (entry.path().extension() != ".vkf") continue;
        const std::wstring stem = platform::Utf8ToWide(entry.path().stem().string());
        const CompileResult result = Compile(qrcalctest::ScratchFolder::Read(entry.path().string()), { stem, groups });
        EXPECT_TRUE(result.ok) << entry.path() << ":" << result.error.pos.line << ":" << result.error.pos.column << " "
                               << platform::WideToUtf8(result.error.message);
        EXPECT_FALSE(result.indicator.program.outputs.empty()) << entry.path();
        names.push_back(stem);
    }
    // Only these names are required; further files may be added without touching the list.
    for (const wchar_t* needed : { L"K", L"BAR", L"CLOSE", L"MA", L"BBI", L"BBIBOLL", L"BOLL", L"DKX", L"VOL", L"AMOUNT",
                                   L"MACD", L"KDJ", L"RSI", L"WR", L"DMA", L"DMI", L"ASI" })
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << platform::WideToUtf8(needed);
    for (const wchar_t* excluded : { L"TWR", L"套利分析" })
        EXPECT_EQ(std::find(names.begin(), names.end(), excluded), names.end()) << platform::WideToUtf8(excluded);
}

// Comments may come before the directives, even a block over several lines. The source says "#name
// t" for the stem T: the comparison ignores case, the name keeps its own spelling and the key is
// T.
TEST(Compiler, DirectivesFillTheIndicator)
{
    const CompileResult result = CompileText(
        "// a header comment\n/* and a block\n   of two lines */\n"
        "#name t\n#title 平滑\n#code PH\n#group 指标\n#place 5\n#flags 0x14\n#listed 0\n"
        "#param SHORT 12 2 200\n#param Rate 0.25 0 1.5 hidden\n#refline 20 80\n#refline -1.5\n#noperiod 0 19\n"
        "#help line one\n#help line two\nX: SHORT * RATE;\n",
        L"T");
    ASSERT_TRUE(result.ok) << platform::WideToUtf8(result.error.message);
    const Indicator& ind = result.indicator;
    EXPECT_EQ(ind.name, "t");
    EXPECT_EQ(ind.key, L"T");
    EXPECT_EQ(platform::GbkToWide(ind.title), L"平滑");
    EXPECT_EQ(ind.code, "PH");
    // The group is given by name here and stored as its index in the list: 指标 is the second, so 1.
    EXPECT_EQ(ind.group, 1);
    EXPECT_EQ(ind.place, 5);
    EXPECT_EQ(ind.flags, 0x14);
    EXPECT_FALSE(ind.listed);
    ASSERT_EQ(ind.params.size(), 2u);
    EXPECT_EQ(ind.params[0].name, "SHORT");
    // The step follows from the decimals written. SHORT has whole numbers and steps by 1; Rate is
    // written with up to two decimals, as in 0.25, and steps by 0.01.
    EXPECT_DOUBLE_EQ(ind.params[0].step, 1);
    EXPECT_EQ(ind.params[1].decimals, 2);
    EXPECT_DOUBLE_EQ(ind.params[1].step, 0.01);
    EXPECT_TRUE(ind.params[1].hidden);
    // Repeated #refline directives add up in the order written, unlike directives such as #name,
    // which may be given once.
    EXPECT_EQ(ind.refLines, (std::vector<double> { 20, 80, -1.5 }));
    EXPECT_EQ(ind.noPeriods, (std::vector<int> { 0, 19 }));
    // Help lines are joined with a newline between them and none after the last.
    EXPECT_EQ(ind.help, L"line one\nline two");
}

// One source that uses parameters, an assignment, lines, texts and a drawing, to check how names
// turn into nodes and attributes into output fields.
TEST(Compiler, TheProgramListsOperandsBeforeTheirUsers)
{
    const CompileResult result = CompileText(Header() +
                                     "#param N 5 1 100\n"
                                     "a := c + 1; // names ignore case\n"
                                     "MA5: MA(A, n), color #FF8000, width 2, style dash, decimals 3;\n"
                                     "!HIDDEN: A > 2 AND NOT O < 1, halign center, valign above, font 12;\n"
                                     "#VALUE: -A * 2;\n"
                                     "UPARROW(CROSS(C, MA5), L), style outline;\n"
                                     "CLOSE: CLOSE;\n"
                                     "Y: CLOSE + 1;\n");
    ASSERT_TRUE(result.ok) << result.error.pos.line << ":" << result.error.pos.column << " "
                           << platform::WideToUtf8(result.error.message);
    const Program& program = result.indicator.program;
    // The rule whoever walks the program relies on: each operand has a smaller index than the node
    // using it, so one pass from the front finds every operand already worked out.
    for (std::size_t i = 0; i < program.nodes.size(); ++i) {
        const Node& node = program.nodes[i];
        for (int k = 0; k < node.operandCount; ++k) EXPECT_LT(program.OperandIndex(node, k), static_cast<int>(i));
    }
    // The assignment to a yields no output. The six are MA5, !HIDDEN, #VALUE, the arrow, CLOSE and
    // Y, in source order, and the indexes below depend on that.
    ASSERT_EQ(program.outputs.size(), 6u);
    const Output& ma = program.outputs[0];
    EXPECT_EQ(ma.name, "MA5");
    // Red goes to the low byte and blue to the high one, so #FF8000 in the source is stored as
    // 0x0080FF.
    EXPECT_EQ(ma.colour, 0x0080FF);
    EXPECT_EQ(ma.width, 2);
    EXPECT_EQ(ma.kind, 30);
    EXPECT_EQ(ma.decimals, 3);
    // The assigned name a leaves no node of its own: the first operand of MA is directly the sum
    // it stands for.
    const Node& call = program.nodes[ma.node];
    EXPECT_EQ(call.kind, NodeKind::Call);
    EXPECT_EQ(call.builtin, Builtin::Ma);
    EXPECT_EQ(program.Operand(call, 0).kind, NodeKind::Binary);  // A is C + 1
    EXPECT_EQ(program.Operand(call, 1).kind, NodeKind::Param);
    EXPECT_EQ(program.Operand(call, 1).pos.line, 5);
    EXPECT_EQ(program.Operand(call, 1).pos.column, 12);

    // The leading ! or # stays part of the stored name.
    EXPECT_EQ(program.outputs[1].name, "!HIDDEN");
    EXPECT_EQ(program.outputs[1].halign, 1);
    EXPECT_EQ(program.outputs[1].valign, 2);
    EXPECT_EQ(program.outputs[1].font, 12);
    // AND ends up at the root because it binds more loosely than the comparisons and NOT beside
    // it.
    EXPECT_EQ(program.nodes[program.outputs[1].node].binary, BinaryOp::And);
    EXPECT_EQ(program.outputs[2].name, "#VALUE");

    const Output& arrow = program.outputs[3];
    EXPECT_TRUE(arrow.drawing);
    EXPECT_TRUE(arrow.name.empty());
    EXPECT_EQ(arrow.kind, 10) << "an outlined up arrow";
    const Node& cross = program.Operand(program.nodes[arrow.node], 0);
    EXPECT_EQ(cross.builtin, Builtin::Cross);
    // Equal indexes mean that MA5 inside CROSS reuses the node already built for that line, so the
    // average is not calculated twice.
    EXPECT_EQ(program.OperandIndex(cross, 1), ma.node) << "a line's name stands for its value";

    // A line named like a built-in leaves the built-in as it was.
    const Node& y = program.nodes[program.outputs[5].node];
    EXPECT_EQ(program.Operand(y, 0).kind, NodeKind::Field);
    EXPECT_EQ(program.Operand(y, 0).builtin, Builtin::Close);
}

TEST(Compiler, WindowsLineEndsAndAByteOrderMarkReadAsPlainLines)
{
    const CompileResult good = CompileText("\xEF\xBB\xBF#name T\r\n#title 标题\r\n#group 1\r\nX: C;\r\n");
    ASSERT_TRUE(good.ok) << platform::WideToUtf8(good.error.message);
    EXPECT_EQ(platform::GbkToWide(good.indicator.title), L"标题");
    const CompileResult bad = CompileText("\xEF\xBB\xBF#name T\r\n#group 1\r\nX: FOO;\r\n");
    EXPECT_EQ(bad.error.pos.line, 3);
    EXPECT_EQ(bad.error.pos.column, 4);
}

// Exactly 15 bytes each, counted in GBK: fifteen letters; seven characters at two bytes plus a
// letter; and a # prefix plus seven characters.
TEST(Compiler, OutputNamesHoldFifteenGbkBytes)
{
    EXPECT_TRUE(CompileText(Header() + "ABCDEFGHIJKLMNO: C;\n").ok);
    EXPECT_TRUE(CompileText(Header() + "一二三四五六七A: C;\n").ok);
    EXPECT_TRUE(CompileText(Header() + "#一二三四五六七: C;\n").ok);
}

// One row of the table below. The message is only a part that must occur in the real one, and the
// first field labels the row when a check fails.
struct Refusal {
    const char* what;
    std::string source;
    int line;
    int column;
    const wchar_t* message;
};

// Numbered names keep the parameters distinct, so the limit on their count is reached before a
// duplicate could be refused.
std::string Params(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "#param P" + std::to_string(i) + " 1 1 9\n";
    return text;
}

// For parts longer than one byte, such as 题 or "NOT ", which the std::string fill constructor
// cannot repeat.
std::string Repeat(const std::string& part, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += part;
    return text;
}

// Each source should break one rule first, since a result carries a single error. The place is the
// offending token where there is one; for something missing it is where the compiler noticed.
TEST(Compiler, RefusalsCarryTheirLineAndColumn)
{
    const std::vector<Refusal> cases = {
        { "output name of 16 bytes", Header() + "ABCDEFGHIJKLMNOP: C;\n", 3, 1, L"longer than 15 GBK bytes" },
        { "output name of 16 GBK bytes", Header() + "X: C;\n一二三四五六七八: C;\n", 4, 1, L"longer than 15 GBK bytes" },
        { "prefix counts", Header() + "!ABCDEFGHIJKLMNO: C;\n", 3, 1, L"longer than 15 GBK bytes" },
        { "17th parameter", Header() + Params(17) + "X: C;\n", 19, 1, L"more than 16 parameters" },
        { "name unlike the stem", "#name U\n#group 1\nX: C;\n", 1, 7, L"is not the file's name" },
        { "no name", "#group 1\nX: C;\n", 2, 1, L"#name is missing" },
        { "no group", "#name T\nX: C;\n", 2, 1, L"#group is missing" },
        { "unknown group", "#name T\n#group 其他\nX: C;\n", 2, 8, L"no group" },
        { "place out of range", "#name T\n#group 1\n#place 7\n", 3, 8, L"#place" },
        { "title too long", "#name T\n#title " + Repeat("题", 26) + "\n#group 1\n", 2, 8, L"longer than 50" },
        { "directive twice", "#name T\n#name T\n", 2, 1, L"given twice" },
        { "default outside", Header() + "#param N 0 1 9\n", 3, 10, L"default is outside" },
        { "bad hidden word", Header() + "#param N 1 1 9 shown\n", 3, 16, L"expected hidden" },
        { "12 reference lines", Header() + "#refline 1 2 3 4 5 6\n#refline 7 8 9 10 11 12\n", 4, 22, L"more than 11" },
        { "period code 20", Header() + "#noperiod 3 20\n", 3, 13, L"period code" },
        { "unknown function", Header() + "X: FOO(C);\n", 3, 4, L"unknown function FOO" },
        { "unknown name", Header() + "X: C + FOO;\n", 3, 8, L"unknown name FOO" },
        { "too few arguments", Header() + "X: MA(C);\n", 3, 4, L"MA takes 2 arguments" },
        { "too many arguments", Header() + "X: ABS(C, 1);\n", 3, 11, L"ABS takes 1 arguments" },
        { "fill takes 3 or 4", Header() + "FILL(C, O);\n", 3, 1, L"FILL takes 3 to 4 arguments" },
        { "window from a series", Header() + "X: MA(C, C);\n", 3, 10, L"a window" },
        { "window of a future bar", Header() + "X: REF(C, -1);\n", 3, 11, L"a window" },
        { "window of a fraction", Header() + "X: MA(C, 2.5);\n", 3, 10, L"a window" },
        { "parameter window from 0", Header() + "#param N 1 0 9\nX: MA(C, N);\n", 4, 10, L"used as a window" },
        { "drawing inside an expression", Header() + "X: 1 + CANDLES(H, O, L, C);\n", 3, 8, L"draws and has no value" },
        { "text as a value", Header() + "X: \"abc\";\n", 3, 4, L"a text is not a value" },
        { "value for a text", Header() + "SOUND(C, 1);\n", 3, 10, L"a text in quotes" },
        { "unknown bar field", Header() + "X: OTHERSTOCK(\"rb2705\", \"NAME\");\n", 3, 25, L"bar field" },
        { "text over 255 bytes", Header() + "SOUND(C, \"" + std::string(256, 'a') + "\");\n", 3, 10, L"longer than 255" },
        { "redefined", Header() + "X: C;\nx := O;\n", 4, 1, L"already defined" },
        { "built-in assigned", Header() + "HIGH := O;\n", 3, 1, L"built-in name" },
        { "missing semicolon", Header() + "X: C\n", 4, 1, L"expected ;" },
        { "value statement", Header() + "MA(C, 5);\n", 3, 3, L"expected := or :" },
        { "width 9", Header() + "X: C, width 9;\n", 3, 13, L"width" },
        { "bad colour", Header() + "X: C, color #12345;\n", 3, 13, L"#RRGGBB" },
        { "style on a drawing", Header() + "CANDLES(H, O, L, C), style dash;\n", 3, 28, L"takes no line style" },
        { "outline on a line", Header() + "X: C, style outline;\n", 3, 13, L"outline is for" },
        { "attribute twice", Header() + "X: C, width 1, width 2;\n", 3, 16, L"given twice" },
        { "unclosed comment", Header() + "X: C; /* open\n", 3, 7, L"closing */" },
        { "unclosed text", Header() + "SOUND(C, \"abc);\n", 3, 10, L"closing quote" },
        { "control character", Header() + "X: C;\x01\n", 3, 6, L"control character" },
        { "not UTF-8", Header() + "X: C;\n\xC3(\n", 4, 1, L"not UTF-8" },
        { "33 outputs", Header() + [] {
              std::string text;
              for (int i = 0; i < 33; ++i) text += "L" + std::to_string(i) + ": C;\n";
              return text;
          }(), 35, 1, L"more than 32 output lines" },
        { "1001 statements", Header() + [] {
              std::string text;
              for (int i = 0; i < 1001; ++i) text += "V" + std::to_string(i) + " := C;\n";
              return text;
          }(), 1003, 1, L"more than 1000 statements" },
    };
    // Uses EXPECT throughout, so one wrong row does not hide the results of the rows after it.
    for (const Refusal& refusal : cases) {
        const CompileResult result = CompileText(refusal.source);
        EXPECT_FALSE(result.ok) << refusal.what;
        EXPECT_EQ(result.error.pos.line, refusal.line) << refusal.what;
        EXPECT_EQ(result.error.pos.column, refusal.column) << refusal.what;
        EXPECT_NE(result.error.message.find(refusal.message), std::wstring::npos)
            << refusal.what << ": " << platform::WideToUtf8(result.error.message);
    }
}

TEST(Compiler, DeepNestingIsRefusedAtItsLimit)
{
    const std::string deep = Header() + "X: " + std::string(10000, '(') + "C" + std::string(10000, ')') + ";\n";
    const CompileResult result = CompileText(deep);
    ASSERT_FALSE(result.ok);
    EXPECT_EQ(result.error.pos.line, 3);
    // The first parenthesis is in column 4, after "X: ", so number 65 is in column 4 + 64 = 68.
    // The refusal comes at the first level over the limit, however many follow.
    EXPECT_EQ(result.error.pos.column, 4 + MaxDepth) << "the 65th parenthesis";
    EXPECT_NE(result.error.message.find(L"deeper than 64"), std::wstring::npos);

    // Signs and NOT nest without any parenthesis, so they need the limit as well. Only the refusal
    // is checked here, not its place.
    const std::string negations = Header() + "X: " + std::string(10000, '-') + "C;\n";
    EXPECT_FALSE(CompileText(negations).ok);
    const std::string nots = Header() + "X: " + Repeat("NOT ", 10000) + "C;\n";
    EXPECT_FALSE(CompileText(nots).ok);
    // Exactly 64 levels still compile, which pins the limit from the accepted side.
    const std::string allowed = Header() + "X: " + std::string(MaxDepth, '(') + "C" + std::string(MaxDepth, ')') + ";\n";
    EXPECT_TRUE(CompileText(allowed).ok);
}

TEST(Compiler, FilesOverTheLimitAreRefusedWhole)
{
    std::string big = Header() + "X: C;\n";
    // Pads with a comment so that size is the only thing changing. The 2 stands for the slashes:
    // existing text, slashes and filler add up to MaxSourceBytes exactly.
    big += "//" + std::string(MaxSourceBytes - big.size() - 2, 'x');
    EXPECT_TRUE(CompileText(big).ok) << "exactly 64 KiB";
    big.push_back('x');
    const CompileResult result = CompileText(big);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.pos.line, 1);
    EXPECT_NE(result.error.message.find(L"64 KiB"), std::wstring::npos);
}

}  // namespace compiler_test
