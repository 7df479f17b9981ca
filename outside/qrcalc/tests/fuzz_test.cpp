// Short fuzz runs inside the suite: random, mutated and token-soup indicator files through the
// compiler, and mutated params.ini and groups.txt through the catalogue. Inputs sit in exactly
// sized heap blocks, so a sanitizer build catches any read past them. A compiled program must
// hold only operands that come before their users and outputs within their limits.
#include "Catalogue.h"
#include "Compiler.h"
#include "QRCalcTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

using namespace qrcalc;

namespace fuzz_test {

// VEKO_FUZZ_SCALE multiplies the rounds for a longer run by hand.
int FuzzRounds(int base)
{
    // An unset variable, text that is not a number, zero and negative values all leave the factor
    // at 1, because atoi gives 0 for text. A value of 10 turns 2000 rounds into 20000.
    const char* scale = std::getenv("VEKO_FUZZ_SCALE");
    const int factor = scale ? std::atoi(scale) : 1;
    return base * (factor > 0 ? factor : 1);
}

// Makes one to six edits in place, each on the result of the one before. The generator is passed
// by reference, so successive calls continue the same sequence.
void MutateBytes(std::string& bytes, std::mt19937& random)
{
    const int edits = 1 + static_cast<int>(random() % 6);
    // A cut at position 0 can empty the string, and the position below is taken modulo its size,
    // so the loop has to stop there.
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (random() % 5) {
        case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;
        case 1: bytes[at] = static_cast<char>(random()); break;
        case 2: bytes.resize(at); break;
        case 3: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<char>(random())); break;
        // Copies a piece of up to 39 bytes to another place, which repeats or nests parts of the
        // file. substr returns a string of its own, so inserting into the source is no problem.
        default: bytes.insert(at, bytes.substr(random() % bytes.size(), random() % 40)); break;
        }
    }
}

// Compiles from a private heap copy that is freed on return, so a result that still pointed into
// the source text would dangle when it is checked. The stem is T, which the generated and renamed
// sources use as their name.
CompileResult CompileExact(const std::string& source)
{
    const auto block = std::make_unique<char[]>(source.size() + 1);
    std::copy(source.begin(), source.end(), block.get());
    return Compile(std::string_view(block.get(), source.size()), { L"T", { L"主图", L"指标" } });
}

// Accepts either outcome of a compilation but holds each to its rules: a failure needs a position
// counted from 1 and a message, a success a well-formed program. A failed ASSERT leaves just this
// function, so the calling loop goes on to its next round.
void CheckResult(const CompileResult& result, const std::string& source)
{
    if (!result.ok) {
        EXPECT_GE(result.error.pos.line, 1) << source;
        EXPECT_GE(result.error.pos.column, 1) << source;
        EXPECT_FALSE(result.error.message.empty()) << source;
        return;
    }
    const Program& program = result.indicator.program;
    // Operands must have a lower index than the node that uses them, so node 4 may read nodes up
    // to 3. One pass from front to back can then evaluate the program, and no cycle is possible.
    for (std::size_t i = 0; i < program.nodes.size(); ++i) {
        const Node& node = program.nodes[i];
        ASSERT_GE(node.firstOperand, 0);
        // The node's slice of the operand list is checked first, because the loop below looks
        // operands up through it.
        ASSERT_LE(static_cast<std::size_t>(node.firstOperand + node.operandCount), program.operands.size());
        for (int k = 0; k < node.operandCount; ++k) ASSERT_LT(program.OperandIndex(node, k), static_cast<int>(i)) << source;
    }
    ASSERT_LE(program.outputs.size(), static_cast<std::size_t>(MaxOutputs));
    for (const Output& output : program.outputs) {
        ASSERT_LE(output.name.size(), MaxOutputNameBytes);
        ASSERT_GE(output.node, 0);
        // An output must name an existing node, so a program without nodes cannot have outputs.
        ASSERT_LT(output.node, static_cast<int>(program.nodes.size()));
    }
    ASSERT_LE(result.indicator.params.size(), static_cast<std::size_t>(MaxParams));
}

// Reads the shipped indicator files from the source tree and skips other file types. The order of
// a directory listing is not specified, so the same seed may pick different files on another file
// system.
std::vector<std::string> ShippedFiles()
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VEKO_SOURCE_DIR) + "/outside/qrcalc/index"))
        if (entry.path().extension() == ".vkf") files.push_back(qrcalctest::ScratchFolder::Read(entry.path().string()));
    return files;
}

TEST(FormulaFuzz, RandomBytesNeverCrashTheCompiler)
{
    // The fixed seed gives the same byte sequence in each run, so a failing round can be reached
    // again.
    std::mt19937 random(11);
    for (int round = 0; round < FuzzRounds(2000); ++round) {
        // Lengths run from 0 to 299, which includes the empty file.
        std::string bytes(random() % 300, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        CheckResult(CompileExact(bytes), "");
    }
}

TEST(FormulaFuzz, MutatedShippedFilesNeverCrashTheCompiler)
{
    std::mt19937 random(23);
    const std::vector<std::string> files = ShippedFiles();
    // The file is picked modulo the list's size, so an empty list has to end the test here.
    ASSERT_FALSE(files.empty());
    for (int round = 0; round < FuzzRounds(4000); ++round) {
        // Works on a copy, so mutations do not pile up from round to round.
        std::string source = files[random() % files.size()];
        // The stem check would refuse almost every mutant; give them all the same stem.
        const auto name = source.find("#name ");
        // If the name line is missing, this search starts at npos and finds nothing either. The
        // newline itself lies outside the replaced range and stays.
        const auto end = source.find('\n', name);
        if (name != std::string::npos && end != std::string::npos) source.replace(name, end - name, "#name T");
        MutateBytes(source, random);
        CheckResult(CompileExact(source), source);
    }
}

TEST(FormulaFuzz, TokenSoupNeverCrashesTheCompiler)
{
    // Tokens are joined without a separator, so neighbours can merge into new ones: "1" and "2.5"
    // read as 12.5, ":" and "=" as ":=", and "/" and "*" open a comment.
    static const char* const Tokens[] = { "X", "Y", ":", ":=", ";", ",", "(", ")", "+", "-", "*", "/", "<", ">=", "<>",
                                          "=", "!", "#", "#FF0000", "AND", "OR", "NOT", "1", "2.5", "1e3", "\"t\"",
                                          "MA", "REF", "IF", "SMA", "CANDLES", "FILL", "UPARROW", "C", "H", "N",
                                          "color", "width", "style", "dash", "outline", "\n", " ", "//x\n", "/*", "*/" };
    std::mt19937 random(37);
    for (int round = 0; round < FuzzRounds(3000); ++round) {
        // The header stays valid and declares N, so the random part is reached as formula text and
        // the token N can refer to a parameter.
        std::string source = "#name T\n#group 1\n#param N 5 1 9\n";
        const int count = static_cast<int>(random() % 60);
        for (int i = 0; i < count; ++i) source += Tokens[random() % (sizeof Tokens / sizeof *Tokens)];
        CheckResult(CompileExact(source), source);
    }
}

TEST(FormulaFuzz, MutatedSettingsFilesNeverCrashTheCatalogue)
{
    qrcalctest::ScratchFolder scratch;
    const std::string system = scratch.Folder("Index");
    const std::string user = scratch.Folder("User");
    qrcalctest::ScratchFolder::Write(system, "T.vkf", qrcalctest::IndicatorFile("T", "1", "1", "#param A 5 1 9\n"));
    std::mt19937 random(41);
    // One catalogue serves all rounds, so each Init also has to replace what the previous damaged
    // files left behind.
    Catalogue catalogue;
    for (int round = 0; round < FuzzRounds(200); ++round) {
        std::string groups = "主图\n指标\n其他\n";
        std::string params = "[T]\nA=3\nA.7=4\n[X]\nB=1\n";
        MutateBytes(groups, random);
        MutateBytes(params, random);
        qrcalctest::ScratchFolder::Write(system, "groups.txt", groups);
        qrcalctest::ScratchFolder::Write(user, "params.ini", params);
        catalogue.Init({ 30000, system, user, 0, 4 });
        // Runs from one below the first group to one past the last, so both ends ask for a group
        // that does not exist.
        for (int g = -1; g <= catalogue.GetGroupNum(1); ++g) (void)catalogue.GetGroupName(1, g);
        const tag_INDEXINFO* record = catalogue.GetIndexInfo(L"T");
        // The indicator file itself is intact, so T must be found however badly groups.txt is
        // damaged.
        ASSERT_NE(record, nullptr);
        for (int code = -1; code <= IndexPeriodCodes; ++code) {
            const tag_PARAMPERIOD value = catalogue.GetParamPeriod(record->paramTable, 0, code);
            // The value must stay within the declared range 1 to 9 wherever it comes from: a
            // stored 33 has to be clamped, and unreadable text has to give the default 5. The
            // codes at both ends of the loop lie outside the table.
            EXPECT_GE(value.value, 1);
            EXPECT_LE(value.value, 9);
        }
    }
}

}  // namespace fuzz_test
