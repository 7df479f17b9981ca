// The strategy lists' filter settings: whether, and from which volume and open interest on, a
// generated strategy is kept. Stored as four integers in the member "期权策略配置" of the global
// options, each key with its dot as part of its name. A plain record.
#pragma once

#include <cstdint>

namespace zrfunc::stgy {

inline constexpr const wchar_t* FilterOptionsMember = L"期权策略配置";
inline constexpr const wchar_t* VolumeFilterKey = L"策略筛选.过滤成交量";
inline constexpr const wchar_t* OpenInterestFilterKey = L"策略筛选.过滤持仓量";
inline constexpr const wchar_t* MinVolumeKey = L"策略筛选.成交量";
inline constexpr const wchar_t* MinOpenInterestKey = L"策略筛选.持仓量";

struct _tagOptStgyFilterInfo {
    std::int32_t volumeFilterOn { 0 };
    std::int32_t openInterestFilterOn { 0 };
    std::int32_t minVolume { 0 };
    std::int32_t minOpenInterest { 0 };

    // From the global options; a key that is missing or no number reads 0. Without the option
    // service the record keeps its values.
    void Load();
};

}  // namespace zrfunc::stgy
