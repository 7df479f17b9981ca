// The terminal-information library "VekoGetSystemInfo" as its callers use it: the type and the
// five buffers come from the input (each present or null, with a size that may be 0 or below).
// A negative type leaves everything as it was; otherwise every usable buffer holds the start of
// the machine's text, cut at a character's edge only where the room ends, terminated, with its
// length written back, and nothing is written past a buffer or into a skipped one.
// Then an account collects the terminal information from a library that answers the rest of
// the input: its result, and the five buffers filled from the input's bytes (maybe to their ends,
// without a zero byte) with any lengths written back. Each member the account keeps is the
// decoded text within its buffer, and a failed collection adds nothing to the caller's record.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entity/cloud/SystemInfoLibrary.h"
#include "support/TableKindAccount.h"
#include "sysinfo/veko_system_info.h"

namespace {

constexpr int kBuffers = 5;
constexpr char kUntouched = 0x5a;

struct Buffers {
    std::vector<std::unique_ptr<char[]>> bytes;
    std::vector<int> sizes;
    std::vector<int> lengths;
    std::vector<bool> present;

    int Call(int type)
    {
        char* b[kBuffers];
        int* l[kBuffers];
        for (int i = 0; i < kBuffers; ++i) {
            b[i] = present[i] ? bytes[i].get() : nullptr;
            l[i] = present[i] ? &lengths[i] : nullptr;
        }
        return VekoGetSystemInfo(type, b[0], l[0], b[1], l[1], b[2], l[2], b[3], l[3], b[4], l[4]);
    }
};

Buffers Make(const std::vector<int>& sizes, const std::vector<bool>& present)
{
    Buffers buffers { {}, sizes, sizes, present };
    for (const int size : sizes) {
        const std::size_t room = size > 0 ? std::size_t(size) : 1;
        buffers.bytes.emplace_back(new char[room]);
        std::memset(buffers.bytes.back().get(), kUntouched, room);
    }
    return buffers;
}

// The machine's whole texts, asked with buffers larger than any of them.
const std::vector<std::string>& WholeTexts()
{
    static const std::vector<std::string> texts = [] {
        Buffers whole = Make(std::vector<int>(kBuffers, 8192), std::vector<bool>(kBuffers, true));
        if (whole.Call(0) != 0) std::abort();
        std::vector<std::string> out;
        for (int i = 0; i < kBuffers; ++i) out.emplace_back(whole.bytes[std::size_t(i)].get());
        return out;
    }();
    return texts;
}

// The byte width of the GBK character at `at`.
std::size_t WidthAt(const std::string& text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
}

// What the account's library answers: the result, then bytes to fill the buffers with.
std::string_view g_answer;

int AnswerFromInput(int, char* b1, int* l1, char* b2, int* l2, char* b3, int* l3, char* b4, int* l4, char* b5, int* l5)
{
    if (g_answer.empty()) return -1;
    const int result = static_cast<std::int8_t>(g_answer[0]);
    const std::string_view fill = g_answer.substr(1);
    const std::pair<char*, int*> buffers[] = { { b1, l1 }, { b2, l2 }, { b3, l3 }, { b4, l4 }, { b5, l5 } };
    std::size_t from = 0;
    for (const auto& [bytes, length] : buffers) {
        // Each buffer takes the next bytes, as many as the next byte says (wrapping round the input).
        const std::size_t count = fill.empty() ? 0 : std::min<std::size_t>(std::size_t(*length), std::uint8_t(fill[from % fill.size()]) * 16u);
        for (std::size_t i = 0; i < count; ++i) bytes[i] = fill[(from + 1 + i) % fill.size()];
        from += count + 1;
        *length = fill.empty() ? 0 : std::uint8_t(fill[from % fill.size()]) * 1000;
    }
    return result;
}

void CollectThroughAnAccount(std::string_view answer)
{
    static const Veko::Account::SystemInfoFunction linked = Veko::Account::SetSystemInfoFunction(&AnswerFromInput);
    (void)linked;
    g_answer = answer;
    Veko::Utility::Handle<accounttest::TableKindAccount> account(new accounttest::TableKindAccount);
    Json::Value info(Json::objectValue);
    info[L"caller"] = L"kept";
    const bool collected = account->QueryTransparentInfo(info);
    if (info[L"caller"] != Json::Value(L"kept")) std::abort();
    const int result = answer.empty() ? -1 : static_cast<std::int8_t>(answer[0]);
    if (collected != (result >= 0)) std::abort();
    const std::pair<const wchar_t*, std::size_t> members[] = { { L"2067", 3000 }, { L"7042", 1024 }, { L"7041", 2048 },
                                                               { L"7040", 10 },   { L"7054", 128 } };
    for (const auto& [member, room] : members) {
        if (!collected) {
            if (info.isMember(member)) std::abort();
            continue;
        }
        const Json::Value& text = info[member];
        if (!text.isString() || text.asString().size() > room || text.asString().find(L'\0') != std::wstring::npos) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + kBuffers * 3) return 0;
    const int type = static_cast<std::int8_t>(data[0]);
    std::vector<int> sizes;
    std::vector<bool> present;
    for (int i = 0; i < kBuffers; ++i) {
        const std::uint8_t* field = data + 1 + i * 3;
        present.push_back((field[0] & 1) == 0);
        sizes.push_back(static_cast<std::int16_t>(field[1] | (field[2] << 8)) % 4096);
    }
    Buffers buffers = Make(sizes, present);
    const int result = buffers.Call(type);
    const std::vector<std::string>& whole = WholeTexts();
    for (std::size_t i = 0; i < kBuffers; ++i) {
        const char* bytes = buffers.bytes[i].get();
        const bool skipped = type < 0 || !present[i] || sizes[i] <= 0;
        if (skipped) {
            if (buffers.lengths[i] != sizes[i] || bytes[0] != kUntouched) std::abort();
            continue;
        }
        const std::size_t length = std::size_t(buffers.lengths[i]);
        if (length >= std::size_t(sizes[i]) || bytes[length] != '\0' || std::strlen(bytes) != length) std::abort();
        const std::string& text = whole[i];
        if (text.compare(0, length, bytes, length) != 0) std::abort();
        // Cut only where the next whole character no longer fits, and never inside one.
        std::size_t edge = 0;
        while (edge < length) edge += WidthAt(text, edge);
        if (edge != length) std::abort();
        if (length < text.size() && length + WidthAt(text, length) <= std::size_t(sizes[i]) - 1) std::abort();
        for (std::size_t at = length + 1; at < std::size_t(sizes[i]); ++at)
            if (bytes[at] != kUntouched) std::abort();
    }
    if (result != (type < 0 ? -1 : 0)) std::abort();
    CollectThroughAnAccount(std::string_view(reinterpret_cast<const char*>(data), size).substr(1 + kBuffers * 3));
    return 0;
}
