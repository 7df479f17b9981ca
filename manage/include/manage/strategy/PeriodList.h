// The chart periods that the load-strategy dialog offers, from periodcfg.json: pairs of the
// period type (what an instance's data key carries, such as "KLine_Day") and the name shown.
// Written once at start-up, read afterwards without a lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Veko::Strategy {

using PeriodList = std::vector<std::pair<std::wstring, std::wstring>>;

// A file that does not parse leaves the list as it was; otherwise the list holds the entries
// whose "Type" and "Name" are both non-empty texts.
void ReadPeriodList(const std::wstring& path, PeriodList& list);

// The name shown for a period type; the type itself when the list has no such type.
std::wstring PeriodNameOf(const PeriodList& list, const std::wstring& type);
// The period type of a name shown; the name itself when the list has no such name.
std::wstring PeriodTypeOf(const PeriodList& list, const std::wstring& name);

}  // namespace Veko::Strategy
