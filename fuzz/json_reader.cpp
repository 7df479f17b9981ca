// The JSON reader over any bytes, and the writer's round trip: what a document reads as is
// written and read back to the same document. Numbers compare by value: the writer's "%.17g"
// gives an integral real without its point ("1", "-0"), which reads back as an integer, and a
// lone surrogate a text holds has no UTF-8 form, so it is written as U+FFFD. Past
// the nesting limit the reader throws its runtime error, which its callers catch.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/value.h"
#include "sdk/json/writer.h"

namespace {

// The text as UTF-8 can carry it.
std::wstring Encodable(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
    return text;
}

bool IsNumber(const Json::Value& v)
{
    return v.type() == Json::intValue || v.type() == Json::uintValue || v.type() == Json::realValue;
}

bool SameDocument(const Json::Value& a, const Json::Value& b)
{
    if (IsNumber(a) && IsNumber(b)) {
        if (a.type() != Json::realValue && b.type() != Json::realValue && a.type() == b.type())
            return a.type() == Json::intValue ? a.asInt64() == b.asInt64() : a.asUInt64() == b.asUInt64();
        return a.asDouble() == b.asDouble();
    }
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case Json::nullValue: return true;
    case Json::booleanValue: return a.asBool() == b.asBool();
    case Json::stringValue: return Encodable(a.asString()) == b.asString();
    case Json::arrayValue:
        if (a.size() != b.size()) return false;
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!SameDocument(a[i], b[i])) return false;
        return true;
    case Json::objectValue: {
        const std::vector<std::wstring> names = a.getMemberNames();
        if (names.size() != b.size()) return false;
        for (const std::wstring& name : names)
            if (!b.isMember(Encodable(name)) || !SameDocument(a[name], b[Encodable(name)])) return false;
        return true;
    }
    default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    Json::Reader reader;
    Json::Value root;
    try {
        if (!reader.parseUtf8(begin, begin + size, root)) return 0;
    } catch (const Json::RuntimeError&) {
        // The nesting limit: the callers' file readers take it as no document.
        return 0;
    }
    const std::string once = Json::FastWriter().writeUtf8(root);
    Json::Value again;
    if (!Json::Reader().parseUtf8(once, again) || !SameDocument(root, again)) std::abort();
    Json::StyledWriter().writeUtf8(root);
    return 0;
}
