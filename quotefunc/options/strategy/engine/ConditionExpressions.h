// The strategy conditions: a small infix language of integer arithmetic, comparisons and
// logic over the legs' values ("A.行权价<B.行权价"), compiled once into a postfix list of
// `exper` elements and evaluated for every candidate combination.
//
// Texts are in the ANSI code page, so field names after a leg letter are GBK bytes. Arithmetic
// is on signed 32-bit integers and wraps; a division or remainder by zero fails the condition.
// The character classes are process-wide, filled once at the component's start; the rest runs
// on the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "options/strategy/engine/CombinationWork.h"
#include "options/strategy/engine/StrategyRecords.h"

namespace zrfunc::stgy {

// Token classes, as NextConditionToken reports them.
inline constexpr int TokenOperand = 1;
inline constexpr int TokenOperator = 2;
inline constexpr int TokenComma = 3;
inline constexpr int TokenSemicolon = 4;

// Longest texts: a token the tokenizer reads, a token a compiled element holds, an operand
// the evaluation reads, a bracketed composite.
inline constexpr std::size_t MaxTokenBytes = 1023;
inline constexpr std::size_t MaxElementTokenBytes = 511;
inline constexpr std::size_t MaxOperandBytes = 63;
inline constexpr std::size_t MaxCompositeBytes = 1000;

void InitConditionCharClasses();
// The class of a byte: 1 name, 2 operator, 3 ",", 4 ";", 5 CR and LF, 6 space, 0 the rest.
int ConditionCharClass(unsigned char byte);

// Reads one token of `text` from `position`: the position after it, 0 at the end of the text,
// -1 on a lexical error.
int NextConditionToken(std::string_view text, int position, std::string& token, int& tokenClass);

// Compiles a condition line and appends its postfix elements to `condition`: 1 on success;
// 0 on failure, leaving `condition` as it was.
int CompileCondition(std::string_view line, std::vector<exper>& condition);

// One expression's elements, infix, into postfix; false on failure.
bool ToPostfix(std::vector<exper> elements, std::vector<exper>& output);

// The condition's value for one candidate: non-zero passes.
std::int32_t EvaluateCondition(const StrategyTemplate& strategy, const CombinationWork& work);

}  // namespace zrfunc::stgy
