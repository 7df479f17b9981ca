// A small market table behind the base quote data service: markets with their groups and
// items, the resumes, cached ticks and series information, with a record of the item calls.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../support/base_data_service.h"

namespace answertest {

using namespace Veko;
using Veko::Utility::Handle;

// Keeps its tables in public members, so a test can fill them beforehand and inspect them
// afterwards. The market list comes from the base class; groups, name table resumes and added
// items are accepted only for markets in it.
class MarketTableFake : public quotetest::DataServiceFake {
public:
    // Markets AddMarket may create; others stay absent.
    std::vector<int> creatable;
    bool createAny { false };
    std::map<int, std::map<int, MarketGroup>> groups;
    std::map<int, std::vector<BaseItemData>> items;
    // Item calls in order, each recorded before it is checked, so refused ones appear too. The
    // market id is not part of the text.
    std::vector<std::wstring> itemCalls;
    Json::Value infoResume;
    // Counted last, so a thread that sees the count sees the tables written before it.
    std::atomic<int> infoResumeWrites { 0 };
    // Cached tick positions and series information, by the data key's text.
    std::map<std::wstring, std::vector<std::int32_t>> ticks;
    std::map<std::wstring, std::wstring> seriesInfo;

    std::int32_t AddMarket(std::int32_t marketId) override
    {
        // The refusal leaves the table as it was, and applies to a market already present as well.
        if (!createAny && std::find(creatable.begin(), creatable.end(), marketId) == creatable.end()) return -1;
        // Adding a market again finds the existing record and keeps its other fields.
        markets[marketId].MarketID = marketId;
        return marketId;
    }
    bool AssignGroup(std::int32_t marketId, std::int32_t groupId, const MarketGroup& group) override
    {
        if (!markets.count(marketId)) return false;
        groups[marketId][groupId] = group;
        return true;
    }
    void SetMarketInfoResume(Json::Value resume) override
    {
        infoResume = std::move(resume);
        ++infoResumeWrites;
    }
    void SetNameTableResume(std::int32_t marketId, Json::Value resume) override
    {
        // A resume for an absent market is dropped without a sign to the caller.
        if (markets.count(marketId)) resumes[marketId] = std::move(resume);
    }

    STKPTR AddItem(BaseItemData item) override
    {
        itemCalls.push_back(L"Add " + item.VKCode);
        if (!markets.count(item.MarketID)) return {};
        // Codes are not checked for duplicates: one added twice counts as two items, Find returns
        // the first and RemoveItemByCode erases both.
        items[item.MarketID].push_back(item);
        return STKPTR(item.MarketID, item.VKCode);
    }
    bool SetItemDataByCode(std::int32_t marketId, std::wstring code, BaseItemData item) override
    {
        itemCalls.push_back(L"Set " + code);
        BaseItemData* found = Find(marketId, code);
        // On a match the whole record is replaced, its code included, so the item may answer to
        // another code afterwards.
        if (!found) return false;
        *found = item;
        return true;
    }
    bool RemoveItemByCode(std::int32_t marketId, std::wstring code) override
    {
        itemCalls.push_back(L"Remove " + code);
        auto& list = items[marketId];
        return std::erase_if(list, [&](const BaseItemData& i) { return i.VKCode == code; }) > 0;
    }
    bool ClearItems(std::int32_t marketId) override
    {
        itemCalls.push_back(L"Clear");
        items[marketId].clear();
        // Tells whether the market exists, not whether there was anything to clear.
        return markets.count(marketId) > 0;
    }
    void ReserveItems(std::int32_t, std::int32_t count) override { itemCalls.push_back(L"Reserve " + std::to_wstring(count)); }
    std::int32_t GetItemCount(std::int32_t marketId) override
    {
        const auto found = items.find(marketId);
        return found == items.end() ? 0 : static_cast<std::int32_t>(found->second.size());
    }
    // The pointer goes into the market's vector, so adding or removing items there can invalidate
    // it. Looking in an unknown market leaves an empty list behind, which still counts as 0 items.
    BaseItemData* Find(int marketId, const std::wstring& code)
    {
        for (BaseItemData& i : items[marketId])
            if (i.VKCode == code) return &i;
        return nullptr;
    }

    // 64-byte tick records whose first field is the position.
    std::int32_t GetCachedSeriesData(const DataKey& key, void* buf, std::uint32_t len, std::int32_t* count) override
    {
        const auto found = ticks.find(key.ToText());
        const std::size_t have = found == ticks.end() ? 0 : found->second.size();
        // A null buffer asks only for the number of ticks and returns 0 bytes.
        if (!buf) {
            if (count) *count = static_cast<std::int32_t>(have);
            return 0;
        }
        // Only whole records are written, from the first tick on: with 3 ticks and a length of
        // 150, n is 2, count becomes 2 and 128 is returned. Without an entry n is 0, so the loop
        // never dereferences found.
        const std::size_t n = std::min<std::size_t>(have, len / 64);
        auto* out = static_cast<std::uint8_t*>(buf);
        for (std::size_t i = 0; i < n; ++i) {
            std::memset(out + 64 * i, 0, 64);
            std::memcpy(out + 64 * i, &found->second[i], 4);
        }
        if (count) *count = static_cast<std::int32_t>(n);
        return static_cast<std::int32_t>(n * 64);
    }
    std::wstring GetSeriesInfo(const DataKey& key) override
    {
        const auto found = seriesInfo.find(key.ToText());
        return found == seriesInfo.end() ? std::wstring() : found->second;
    }
};

}  // namespace answertest
