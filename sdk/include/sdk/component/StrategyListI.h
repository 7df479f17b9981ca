// The strategy catalogue as other libraries read it. The strategy manager owns it; it is
// filled once at start-up and read-only afterwards. Any thread may call; each operation is
// serialised with the others. The slot order is shared by every library: never reorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/component/StrategyI.h"

namespace Veko::Strategy {

// The group of the platform's own strategies, started with the manager.
inline constexpr const wchar_t* BuiltinStrategyGroup = L"内置策略分组";

class StrategyListI {
public:
    // A copy of the first item of that name (exact, case-sensitive).
    virtual bool FindItem(const std::wstring& name, StrategyItem& item) = 0;
    // Each group once, in catalogue order; the built-in group only when asked for.
    virtual void GetGroupNames(std::vector<std::wstring>& names, bool includeBuiltin) = 0;
    virtual void GetItemsOfGroup(const std::wstring& group, std::vector<StrategyItem>& items) = 0;
    virtual void GetItemsOfType(std::int32_t type, std::vector<StrategyItem>& items) = 0;
    // 0 for a name the catalogue does not hold.
    virtual std::int32_t GetItemId(const std::wstring& name) = 0;
    // Empty for an id no item has.
    virtual std::wstring GetItemName(std::int32_t id) = 0;

protected:
    ~StrategyListI() = default;
};

}  // namespace Veko::Strategy
