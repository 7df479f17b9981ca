// The compiler of indicator files (LANGUAGE.md): UTF-8 text in, an `Indicator` or the first
// error with its line and column out. It checks every limit, name and built-in arity, so that
// the evaluator only meets programs it can run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Indicator.h"

namespace qrcalc {

inline constexpr std::size_t MaxSourceBytes = 64 * 1024;
inline constexpr int MaxStatements = 1000;
inline constexpr int MaxDepth = 64;
inline constexpr int MaxOutputs = 32;
inline constexpr std::size_t MaxStringBytes = 255;
inline constexpr std::size_t MaxIndicatorNameBytes = 16;
inline constexpr std::size_t MaxOutputNameBytes = 15;
inline constexpr std::size_t MaxParamNameBytes = 15;
inline constexpr std::size_t MaxTitleBytes = 50;
inline constexpr std::size_t MaxCodeBytes = 8;
inline constexpr int MaxParams = 16;
inline constexpr int MaxRefLines = 11;
inline constexpr int PeriodCodes = 20;

struct CompileError {
    SourcePos pos;
    std::wstring message;
};

struct CompileOptions {
    // The file's stem, which `#name` must equal (ignoring case).
    std::wstring stem;
    // Group names of groups.txt, for `#group` given by name.
    std::vector<std::wstring> groups;
};

struct CompileResult {
    bool ok { false };
    Indicator indicator;
    CompileError error;
};

CompileResult Compile(std::string_view utf8, const CompileOptions& options);

}  // namespace qrcalc
