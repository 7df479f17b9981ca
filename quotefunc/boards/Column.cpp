#include "boards/Column.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "boards/ColumnValues.h"
#include "boards/OptionTQuoteRow.h"
#include "boards/QuoteItem.h"
#include "platform/wingdi.h"
#include "sdk/util/TextFormat.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

Column::~Column() { ReleaseImages(); }

void Column::ReleaseImages()
{
    for (HBITMAP image : m_images) {
        if (image) DeleteObject(image);
    }
    m_images.clear();
}

int Column::SetImageFiles(const std::vector<std::wstring>& files)
{
    m_imageFiles = files;
    ReleaseImages();
    for (const std::wstring& file : m_imageFiles) {
        const HBITMAP image = LoadImageW(HINSTANCE(), file.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
        m_images.push_back(image);
    }
    return static_cast<int>(m_imageFiles.size());
}

int Column::SetFilter(int op, double low, double high)
{
    m_filterOp = op;
    m_filterLow = low;
    m_filterHigh = high;
    return op;
}

void Column::GetFilter(int& op, double& low, double& high)
{
    op = m_filterOp;
    low = m_filterLow;
    high = m_filterHigh;
}

std::wstring Column::TextOf(const ColumnServices& services, int rowIndex, const QuoteItem& row)
{
    if (m_id == 0) return IntToWString(rowIndex + 1);
    if (IsIntegerKind()) {
        const std::int64_t value = GetColumnIntValue(row, m_id);
        return value == NoColumnIntValue ? std::wstring(L"--") : std::to_wstring(value);
    }
    if (m_valueKind == 1) return FormatColumnNumber(services, row, m_id, GetColumnValue(services, row, m_id));
    if (m_valueKind == 2) return GetColumnTextValue(services, row, m_id);
    return {};
}

bool Column::TextNumberOf(const ColumnServices& services, const QuoteItem& row, double& value, int& decimals)
{
    // Column 71 is written with the decimals of the option's subject, looked up each time.
    if (m_id == 0 || m_id == 71 || IsIntegerKind() || m_valueKind != 1) return false;
    value = GetColumnValue(services, row, m_id);
    decimals = row.item.Deci;
    return true;
}

void Column::GetText(std::wstring& out, int rowIndex, const QuoteItem& row)
{
    out = TextOf(ColumnServices::Find(), rowIndex, row);
}

void Column::GetPlainText(std::wstring& out, int rowIndex, const Veko::STKPTR& key)
{
    out.clear();
    if (m_id == 0) out = IntToWString(rowIndex + 1);
    else if (IsIntegerKind()) out = L"0";
    else if (m_valueKind == 1) out = DoubleToWString(m_decimals, 0);
    else if (m_valueKind == 2) out = GetKeyText(key, m_id);
}

namespace {

// A number's bits as an unsigned key in the number's order, the two zeros as one.
std::uint64_t OrderedBits(double value)
{
    value += 0.0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits >> 63 ? ~bits : bits | (std::uint64_t { 1 } << 63);
}

std::uint64_t OrderedBits(std::int64_t value) { return static_cast<std::uint64_t>(value) ^ (std::uint64_t { 1 } << 63); }

// Puts `order` in the order of its entries' keys, ties in the order they stand. The entries go
// into about as many buckets as there are of them, by where their keys lie between the least
// and the greatest, in one counting pass; then each bucket, mostly of one or two, is put in
// order by itself. No comparison is made across buckets, so that the work stays linear for keys
// spread over their range and the comparisons left are few.
void SortByOrderedKeys(std::vector<int>& order, const std::vector<std::uint64_t>& keys)
{
    struct Entry {
        std::uint64_t key;
        int place;
    };
    const std::size_t count = order.size();
    if (count < 2) return;
    const auto [least, greatest] = std::minmax_element(keys.begin(), keys.end());
    const std::uint64_t low = *least;
    const std::uint64_t span = *greatest - low;
    if (span == 0) return;
    int bucketBits = 1;
    while ((std::size_t { 1 } << bucketBits) < count && bucketBits < 20) ++bucketBits;
    int spanBits = 64 - __builtin_clzll(span);
    const int shift = std::max(spanBits - bucketBits, 0);
    const std::size_t buckets = static_cast<std::size_t>((span >> shift) + 1);
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    for (const std::uint64_t key : keys) ++starts[((key - low) >> shift) + 1];
    for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
    std::vector<Entry> entries(count);
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t i = 0; i < count; ++i)
            entries[next[(keys[i] - low) >> shift]++] = { keys[i], order[i] };
    }
    const auto before = [](const Entry& a, const Entry& b) { return a.key < b.key; };
    for (std::size_t b = 0; b < buckets; ++b) {
        Entry* first = entries.data() + starts[b];
        Entry* last = entries.data() + starts[b + 1];
        if (last - first < 2) continue;
        if (last - first <= 16) {
            // Insertion keeps ties in the order they came.
            for (Entry* at = first + 1; at < last; ++at) {
                const Entry moving = *at;
                Entry* to = at;
                for (; to > first && moving.key < (to - 1)->key; --to) *to = *(to - 1);
                *to = moving;
            }
        } else {
            std::stable_sort(first, last, before);
        }
    }
    for (std::size_t i = 0; i < count; ++i) order[i] = entries[i].place;
}

}  // namespace

template <class RowOf>
void Column::SortByKeys(std::vector<int>& order, bool ascending, RowOf rowOf)
{
    if (m_id == 0) {
        if (!ascending) std::reverse(order.begin(), order.end());
        return;
    }
    // Each key is worked out once; rows without a value go last whichever the direction. A
    // descending key is the ascending one's complement.
    const std::uint64_t flip = ascending ? 0 : ~std::uint64_t { 0 };
    std::vector<const QuoteItem*> rows;
    if (m_valueKind == 1 || m_valueKind == 2) {
        rows.reserve(order.size());
        for (int entry : order) rows.push_back(rowOf(entry));
    }
    if (m_valueKind == 1) {
        std::vector<double> values;
        GetColumnValues(ColumnServices::Find(), m_id, rows, values);
        std::vector<std::uint64_t> keys(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const double value = values[i];
            keys[i] = OrderedBits(value != NoColumnValue ? value : ascending ? DBL_MAX : -DBL_MAX) ^ flip;
        }
        SortByOrderedKeys(order, keys);
    } else if (m_valueKind == 2) {
        // The texts' bytes stand in one buffer; the keys are views of it.
        std::string bytes;
        std::vector<std::size_t> ends;
        GetColumnAnsiTexts(ColumnServices::Find(), m_id, rows, bytes, ends);
        std::vector<std::pair<std::string_view, int>> pairs;
        pairs.reserve(order.size());
        std::size_t begin = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            pairs.emplace_back(std::string_view(bytes).substr(begin, ends[i] - begin), order[i]);
            begin = ends[i];
        }
        if (ascending) {
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        } else {
            std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return b.first < a.first; });
        }
        for (std::size_t i = 0; i < pairs.size(); ++i) order[i] = pairs[i].second;
    } else if (IsIntegerKind()) {
        std::vector<std::uint64_t> keys;
        keys.reserve(order.size());
        for (int entry : order) {
            const QuoteItem* row = rowOf(entry);
            std::int64_t value = row ? GetColumnIntValue(*row, m_id) : NoColumnIntValue;
            if (value == NoColumnIntValue) {
                value = ascending ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
            }
            keys.push_back(OrderedBits(value) ^ flip);
        }
        SortByOrderedKeys(order, keys);
    }
}

void Column::SortRows(const Rows& rows, std::vector<int>& order, bool ascending)
{
    if (rows.empty() || rows.size() != order.size()) return;
    const int count = static_cast<int>(rows.size());
    // An index outside the rows would read past them.
    if (std::any_of(order.begin(), order.end(), [count](int index) { return index < 0 || index >= count; })) return;
    SortByKeys(order, ascending, [&rows](int index) { return &rows[static_cast<std::size_t>(index)]; });
}

void Column::SortPairedRows(const PairedRows& rows, std::vector<int>& order, bool ascending, int side)
{
    if (rows.empty() || rows.size() != order.size()) return;
    // The chosen sides found in one walk of the map, in its key order: each entry then searches
    // a short array instead of the map's far-apart nodes.
    std::vector<std::pair<int, const QuoteItem*>> sides;
    sides.reserve(rows.size());
    for (const auto& [key, pair] : rows) {
        const bool present = side == 0 ? pair.hasPut : pair.hasCall;
        sides.emplace_back(key, present ? (side == 0 ? &pair.put.row : &pair.call.row) : nullptr);
    }
    SortByKeys(order, ascending, [&sides](int key) -> const QuoteItem* {
        // The last side whose key is not above the wanted one, without a branch to mispredict
        // at each step; the map is not empty.
        const std::pair<int, const QuoteItem*>* at = sides.data();
        for (std::size_t length = sides.size(); length > 1;) {
            const std::size_t half = length / 2;
            at = at[half].first <= key ? at + half : at;
            length -= half;
        }
        return at->first == key ? at->second : nullptr;
    });
}

void Column::SortKeysByText(Keys& keys, bool ascending)
{
    if (m_valueKind != 2 || keys.size() < 2) return;
    std::vector<std::pair<std::wstring, Veko::STKPTR>> pairs;
    pairs.reserve(keys.size());
    for (Veko::STKPTR& key : keys) {
        std::wstring text = GetKeyText(key, m_id);
        pairs.emplace_back(std::move(text), std::move(key));
    }
    const Utf16Less less;
    std::sort(pairs.begin(), pairs.end(), [&less, ascending](const auto& a, const auto& b) {
        return ascending ? less(a.first, b.first) : less(b.first, a.first);
    });
    for (std::size_t i = 0; i < pairs.size(); ++i) keys[i] = std::move(pairs[i].second);
}

namespace {

template <class T>
bool ColumnFilterKeeps(int op, T v, T low, T high)
{
    switch (op) {
    case 1: return v > low;
    case 2: return v >= low;
    case 3: return v < low;
    case 4: return v <= low;
    case 5: return low < v && v < high;
    case 6: return low < v && v <= high;
    case 7: return low <= v && v < high;
    case 8: return low <= v && v <= high;
    case 9: return v < low || v > high;
    case 10: return v < low || v >= high;
    case 11: return v <= low || v > high;
    case 12: return v <= low || v >= high;
    default: return true;
    }
}

}  // namespace

void Column::FilterKeys(Keys& keys)
{
    if (!m_filterEnabled || (m_valueKind != 0 && m_valueKind != 1)) return;
    // No quote data is read here: every key compares the value 0, so all stay or all go.
    bool keeps = true;
    if (m_valueKind == 0) {
        auto whole = [](double bound) {
            if (std::isnan(bound)) return std::int64_t { 0 };
            return static_cast<std::int64_t>(std::clamp(std::trunc(bound), -9.2e18, 9.2e18));
        };
        keeps = ColumnFilterKeeps<std::int64_t>(m_filterOp, 0, whole(m_filterLow), whole(m_filterHigh));
    } else {
        keeps = ColumnFilterKeeps<double>(m_filterOp, 0.0, m_filterLow, m_filterHigh);
    }
    if (!keeps) keys.clear();
}

void Column::GetSummaryText(std::wstring& out, const Rows& rows, int mode)
{
    out.clear();
    if ((mode != 0 && mode != 1) || (mode == 1 && rows.empty())) return;
    if (m_id == 0) {
        out = mode == 0 ? L"总值" : L"平均";
        return;
    }
    if (m_valueKind == 0) {
        std::int64_t sum = 0;
        for (const QuoteItem& row : rows) sum += GetColumnIntValue(row, m_id);
        if (mode == 1) sum /= static_cast<std::int64_t>(rows.size());
        out = std::to_wstring(sum);
        return;
    }
    if (m_valueKind != 1) {
        out = L"--";
        return;
    }
    std::vector<const QuoteItem*> list;
    list.reserve(rows.size());
    for (const QuoteItem& row : rows) list.push_back(&row);
    std::vector<double> values;
    GetColumnValues(ColumnServices::Find(), m_id, list, values);
    double sum = 0;
    for (const double value : values) {
        if (value == NoColumnValue) {
            out = L"--";
            return;
        }
        sum += value;
    }
    if (mode == 1) sum /= static_cast<double>(rows.size());
    out = DoubleToWString(m_decimals, sum);
}

void Column::GetKeySummaryText(std::wstring& out, const Keys& keys, int mode)
{
    out.clear();
    if ((mode != 0 && mode != 1) || (mode == 1 && keys.empty())) return;
    if (m_id == 0) out = mode == 0 ? L"总值" : L"平均";
    else if (m_valueKind == 0) out = L"0";
    else if (m_valueKind == 1) out = DoubleToWString(m_decimals, 0);
    else out = L"--";
}

}  // namespace zrfunc
