// The JSON reader over any bytes, and the writer's round trip: what a document reads as is
// written, read back and written again to the same text. Past the nesting limit the reader
// throws its runtime error, which its callers catch.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sdk/json/exceptions.h"
#include "sdk/json/reader.h"
#include "sdk/json/value.h"
#include "sdk/json/writer.h"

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
    Json::FastWriter writer;
    const std::string once = writer.writeUtf8(root);
    Json::Value again;
    if (!Json::Reader().parseUtf8(once, again)) std::abort();
    if (Json::FastWriter().writeUtf8(again) != once) std::abort();
    Json::StyledWriter().writeUtf8(root);
    return 0;
}
