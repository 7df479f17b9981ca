// The strategy templates of "OptionStrategyCfg/OptionsStrategyTemplate.ini" in the
// configuration folder, read once at the component's start into one process-wide list.
//
// The file is ANSI (GBK) text of templates: a "{" line, sections opened by a keyword line
// ("分类", "合约", "日期", "条件", "图标", "说明") and closed by "#END", and a "}" line. Lines are
// read in binary, at most 1023 bytes each (a longer one reads as several). A template whose
// legs are not A, B, C, D in sequence is left out with a log line, as generation keeps four
// legs by letter. Filled on the start's thread before any window; read on the user-interface
// thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "options/strategy/engine/StrategyRecords.h"

namespace zrfunc::stgy {

inline constexpr std::size_t MaxTemplateLineBytes = 1023;
inline constexpr std::size_t MaxTemplateWordBytes = 31;
inline constexpr std::size_t MaxLegWordBytes = 254;
inline constexpr std::size_t MaxDescriptionBytes = 512;

// The list, in file order; empty before loading and when the file is missing.
std::vector<StrategyTemplate>& StrategyTemplates();

// The shipped file's place: the configuration folder's "OptionStrategyCfg/OptionsStrategyTemplate.ini".
std::wstring StrategyTemplateFilePath();
// Reads the shipped file into the list, which starts empty.
void LoadStrategyTemplates();
void LoadStrategyTemplatesFrom(const std::wstring& path);

// Leading and trailing spaces, tabs, CR and LF removed.
std::string_view TrimLine(std::string_view line);

// The first template of that category and name; null when there is none.
const StrategyTemplate* FindStrategyTemplate(const std::wstring& category, const std::wstring& name);

}  // namespace zrfunc::stgy
