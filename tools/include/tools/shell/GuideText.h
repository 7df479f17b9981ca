// The texts, colours and show limits of the user-guide tips, read from the guide file's tip
// entries. Tips come from a file the user can edit, so the format is never handed to a printf:
// only "%s" and "%%" are understood, and anything else gives an empty text, so that the tip's
// "html" shows instead.
//
// Threads: pure functions; GuideShowCounts belongs to the user-interface thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

namespace zrtools {

inline constexpr std::size_t GuideTextLimit = 1024;

// `format` with each "%s" replaced by the next of `texts` and "%%" by "%". Empty when the
// format holds any other conversion, a lone "%" at its end, more "%s" than texts, or the result
// would pass GuideTextLimit characters.
std::wstring SubstituteGuideTexts(const std::wstring& format, const std::vector<std::wstring>& texts);

// The text of tip entry `entry` of guide file `guide` with argument `argument`: its template
// applied to its one to four params (one param follows the argument), else its "html".
std::wstring FormatGuideText(const Json::Value& guide, const Json::Value& entry, const std::wstring& argument);

// The entry's "BKColor"; none when absent or empty.
std::optional<COLORREF> GuideTipColor(const Json::Value& entry);
// The entry's "MAX_SHOW": 1 when absent or not a whole number.
int GuideMaxShow(const Json::Value& entry);

// How often each named tip was shown in this run.
class GuideShowCounts {
public:
    // Whether the tip `name` is shown now: never with "MAX_SHOW" 0 or while its window is
    // visible, nor once it was shown `maxShow` times (a negative limit allows the first only).
    bool Admit(const std::wstring& name, int maxShow, bool windowVisible);
    int Count(const std::wstring& name) const;

private:
    std::map<std::wstring, int> m_counts;
};

}  // namespace zrtools
