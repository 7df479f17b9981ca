// StrategyList: the strategy catalogue, read once from stgyCfg.json at start-up and read-only
// afterwards. Items keep the file's order; the first item of a name wins.
//
// Threads: Load runs on the starting thread before others see the list; every operation takes
// m_lock for its whole run.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "sdk/component/StrategyListI.h"

namespace Veko::Strategy {

class StrategyList : public StrategyListI {
public:
    // False, the list unchanged, when the file is missing or does not parse.
    bool Load(const std::wstring& path);
    // Appends the item unless one of that name is listed.
    void AddItem(const StrategyItem& item);

    bool FindItem(const std::wstring& name, StrategyItem& item) override;
    void GetGroupNames(std::vector<std::wstring>& names, bool includeBuiltin) override;
    void GetItemsOfGroup(const std::wstring& group, std::vector<StrategyItem>& items) override;
    void GetItemsOfType(std::int32_t type, std::vector<StrategyItem>& items) override;
    std::int32_t GetItemId(const std::wstring& name) override;
    std::wstring GetItemName(std::int32_t id) override;

    // Added to the file's "Index".
    static constexpr std::int32_t ItemIdBase = 65536;

private:
    std::mutex m_lock;
    std::vector<StrategyItem> m_items;
};

}  // namespace Veko::Strategy
