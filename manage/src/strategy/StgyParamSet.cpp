#include "manage/strategy/StgyParamSet.h"

#include <iterator>

namespace Veko::Strategy {

namespace {

// The UTF-16 unit at which a code point's encoding starts, with the second unit of a pair.
struct Units {
    char32_t first;
    char32_t second;
};

Units Utf16UnitsOf(wchar_t character)
{
    const auto point = static_cast<char32_t>(character);
    if (point < 0x10000) return { point, 0 };
    const char32_t offset = point - 0x10000;
    return { 0xD800 + (offset >> 10), 0xDC00 + (offset & 0x3FF) };
}

}  // namespace

bool Utf16Less::operator()(const std::wstring& a, const std::wstring& b) const
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] == b[i]) continue;
        const Units left = Utf16UnitsOf(a[i]);
        const Units right = Utf16UnitsOf(b[i]);
        if (left.first != right.first) return left.first < right.first;
        // Same leading unit: a lone unit is the shorter sequence.
        return left.second < right.second;
    }
    return a.size() < b.size();
}

std::wstring StgyParamSet::KeyOf(const Json::Value& item)
{
    // find raises for anything but an object or null, asString for an array or an object.
    const Json::Value* id = item.find(L"Id", L"Id" + 2);
    return id ? id->asString() : std::wstring();
}

std::uint32_t StgyParamSet::Size()
{
    std::lock_guard lock(m_lock);
    return static_cast<std::uint32_t>(m_items.size());
}

Json::Value StgyParamSet::GetItem(std::uint32_t position)
{
    std::lock_guard lock(m_lock);
    if (position >= m_items.size()) return Json::Value();
    return std::next(m_items.begin(), position)->second;
}

Json::Value StgyParamSet::GetParam(const std::wstring& key)
{
    std::lock_guard lock(m_lock);
    const auto found = m_items.find(key);
    return found == m_items.end() ? Json::Value() : found->second;
}

void StgyParamSet::AddParam(const Json::Value& item)
{
    std::wstring key = KeyOf(item);
    std::lock_guard lock(m_lock);
    m_items.insert_or_assign(std::move(key), item);
}

void StgyParamSet::ModifyParam(const Json::Value& item)
{
    const std::wstring key = KeyOf(item);
    RemoveParam(key);
    std::lock_guard lock(m_lock);
    m_items.insert_or_assign(key, item);
}

void StgyParamSet::RemoveParam(const std::wstring& key)
{
    std::lock_guard lock(m_lock);
    m_items.erase(key);
}

Json::Value StgyParamSet::ToVekoVar()
{
    Json::Value result;
    for (std::uint32_t position = 0; position < Size(); ++position)
        result.append(GetItem(position));
    return result;
}

void StgyParamSet::FromVekoVar(const Json::Value& items)
{
    {
        std::lock_guard lock(m_lock);
        m_items.clear();
    }
    if (!items.isArray()) return;
    for (const Json::Value& item : items)
        AddParam(item);
}

}  // namespace Veko::Strategy
