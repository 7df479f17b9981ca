// What the option strategy module's tests share: a log service that keeps the system log's
// lines, template files written in the ANSI code page, and a template made in code.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameFakes.h"
#include "log_fakes.h"
#include "options/strategy/engine/ConditionExpressions.h"
#include "options/strategy/engine/StrategyRecords.h"
#include "platform/codec.h"

namespace strategystage {

// The control tests' log, keeping also the lines of the system log.
class RecordingLogSvc : public logtest::RecordingLog {
public:
    std::vector<std::wstring> systemLines;

    void WriteToSystemLog(int, const std::wstring& text, const std::wstring&, const std::wstring&) override
    {
        systemLines.push_back(text);
    }
};

// `text` in the ANSI code page with CR LF line ends, as the shipped file is kept.
inline void WriteAnsiFile(const std::filesystem::path& path, const std::wstring& text)
{
    std::wstring crlf;
    for (const wchar_t c : text) {
        if (c == L'\n') crlf += L'\r';
        crlf += c;
    }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << platform::WideToAnsi(crlf);
}

// A template of option legs in code: each leg as (letter, kind, buy, call or put), quantity 1.
struct LegPlan {
    char letter;
    const wchar_t* kind;
    bool buy;
    char callPut;
    bool monthBound;
};
inline zrfunc::stgy::StrategyTemplate MakeTemplate(const std::wstring& category, const std::wstring& name,
                                                  const std::vector<LegPlan>& legs, const std::wstring& condition)
{
    zrfunc::stgy::InitConditionCharClasses();
    zrfunc::stgy::StrategyTemplate made;
    made.Category = category;
    made.Name = name;
    for (const LegPlan& plan : legs) {
        zrfunc::stgy::TemplateLeg leg;
        leg.Kind = plan.kind;
        leg.BS = plan.buy ? '0' : '1';
        leg.Volume = 1;
        leg.CallPut = plan.callPut;
        made.Legs[plan.letter] = leg;
        if (plan.monthBound) made.MonthLegs.insert(plan.letter);
    }
    zrfunc::stgy::CompileCondition(platform::WideToAnsi(condition), made.Condition);
    return made;
}

}  // namespace strategystage
