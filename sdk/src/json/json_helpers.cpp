#include "sdk/json/json_helpers.h"

#include "json_text.h"
#include "names.h"
#include "sdk/json/value_text.h"
#include "texts.h"
#include "value_access.h"

std::wstring JsonValueToString(const Json::Value& value)
{
    if (value.isString()) return value.asString();
    return value.toFastString();
}

bool Json::AssignString(const Value& value, std::wstring& out)
{
    if (!value.isString()) return false;
    out.clear();
    detail::appendWide(out, detail::viewText(detail::ValueAccess::text(value)));
    return true;
}

bool Json::ViewString(const Value& value, HeldText& out)
{
    if (!value.isString()) return false;
    const detail::TextView view = detail::viewText(detail::ValueAccess::text(value));
    out.bytes = view.wide ? nullptr : view.bytes;
    out.wide = view.wide;
    out.length = view.length;
    return true;
}

void Json::PrefetchMembers(const Value& value)
{
    if (!value.isObject() && !value.isArray()) return;
    // The map's head and the first members after it.
    const char* block = static_cast<const char*>(detail::ValueAccess::members(value));
    __builtin_prefetch(block);
    __builtin_prefetch(block + 64);
    __builtin_prefetch(block + 128);
}

void Json::ViewMembers(const Value& object, std::wstring_view firstName, std::wstring_view secondName, MemberView& first,
                       MemberView& second)
{
    first = second = MemberView {};
    if (!object.isObject()) return;
    const auto& map = *static_cast<const Value::ObjectValues*>(detail::ValueAccess::members(object));
    // Records of a few members are read front to back once; larger ones searched by name.
    constexpr std::size_t kWalked = 8;
    if (map.size() > kWalked) {
        first.value = object.find(firstName.data(), firstName.data() + firstName.size());
        second.value = object.find(secondName.data(), secondName.data() + secondName.size());
    } else {
        const auto named = [](const Value::CZString& key, std::wstring_view name) {
            if (!key.isName() || key.length() != name.size()) return false;
            const wchar_t* text = key.data();
            for (std::size_t i = 0; i < name.size(); ++i)
                if (text[i] != name[i]) return false;
            return true;
        };
        for (auto it = map.begin(), end = map.end(); it != end && !(first.value && second.value); ++it) {
            if (!first.value && named(it->first, firstName))
                first.value = &it->second;
            else if (!second.value && named(it->first, secondName))
                second.value = &it->second;
        }
    }
    for (MemberView* member : { &first, &second })
        if (member->value) member->isString = ViewString(*member->value, member->text);
}

bool JsonHasMember(const Json::Value& object, const Json::Value& name)
{
    const std::wstring text = JsonValueToString(name);
    return object.find(text.data(), text.data() + text.size()) != nullptr;
}

const Json::Value& JsonGetMember(const Json::Value& object, const std::wstring& name)
{
    if (!object.isObject() || !JsonHasMember(object, Json::Value(name))) return Json::Value::null;
    return *object.find(name.data(), name.data() + name.size());
}

const Json::Value* JsonFindMember(const Json::Value& record, const wchar_t* name)
{
    return record.isObject() ? record.find(name, Json::detail::nameEnd(name)) : nullptr;
}

void JsonObjectToStringMap(const Json::Value& object, std::map<std::wstring, std::wstring>& map)
{
    if (!object.isObject()) return;
    map.clear();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it->isString()) map[it.name()] = it->asString();
    }
}

std::wstring TextBeforeFirstDigit(const std::wstring& text)
{
    const auto digit = text.find_first_of(L"0123456789");
    if (digit == std::wstring::npos) return {};
    return text.substr(0, digit);
}

std::wstring Int64ToWString(std::int64_t value)
{
    std::wstring text;
    Json::detail::appendInteger(text, value);
    return text;
}

std::wstring Utf8ToWide(const std::string& bytes)
{
    std::wstring out;
    Utf8ToWide(bytes, out);
    return out;
}

void Utf8ToWide(std::string_view bytes, std::wstring& out)
{
    out.resize(bytes.size());
    wchar_t* into = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    auto continuation = [&](std::size_t i) { return i < n && p[i] >= 0x80 && p[i] <= 0xBF; };
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *into++ = static_cast<wchar_t>(b);
            i += 1;
        } else if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
            *into++ = static_cast<wchar_t>(((b & 0x1F) << 6) | (p[i + 1] & 0x3F));
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2)) {
            *into++ = static_cast<wchar_t>(((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F));
            i += 3;
        } else if (b >= 0xF0 && b <= 0xF4 && continuation(i + 1) && continuation(i + 2) && continuation(i + 3)) {
            // One code point: wide texts hold whole characters, not UTF-16 units.
            *into++ = static_cast<wchar_t>(((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) |
                                           (p[i + 3] & 0x3F));
            i += 4;
        } else {
            i += 1;
        }
    }
    out.resize(static_cast<std::size_t>(into - out.data()));
}
