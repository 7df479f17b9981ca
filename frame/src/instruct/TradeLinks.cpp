#include "frame/instruct/TradeLinks.h"

#include <cctype>
#include <chrono>
#include <mutex>
#include <random>

#include "frame/util/FrameUtility.h"
#include "platform/codec.h"
#include "sdk/util/CodePage.h"

namespace {

std::mutex g_randomLock;
std::function<unsigned()> g_source;

std::wstring LowerChecksum(const std::wstring& mobile, const std::wstring& salt, unsigned n)
{
    const std::wstring text = mobile + salt + std::to_wstring(n);
    const std::string bytes = WideToAnsi(text.c_str(), static_cast<int>(text.size()));
    std::string digest = Md5HexString(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return AnsiToWide(digest.substr(4, 8));
}

}  // namespace

std::wstring EncodeQueryValue(const std::wstring& value)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::wstring encoded;
    for (const unsigned char c : platform::WideToUtf8(value)) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += static_cast<wchar_t>(c);
        } else {
            encoded += L'%';
            encoded += static_cast<wchar_t>(Hex[c >> 4]);
            encoded += static_cast<wchar_t>(Hex[c & 15]);
        }
    }
    return encoded;
}

std::wstring TransferMoneyLink(const std::wstring& base, const std::wstring& mobile, unsigned n,
                               const std::wstring& salt)
{
    return base + L"?mobile=" + EncodeQueryValue(mobile) + L"&timestamp=" + std::to_wstring(n) +
           L"&checksum=" + LowerChecksum(mobile, salt, n);
}

unsigned TransferRandomNumber()
{
    std::lock_guard guard(g_randomLock);
    if (g_source) return g_source() % 10000;
    static std::mt19937 generator(static_cast<unsigned>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count()));
    return std::uniform_int_distribution<unsigned>(0, 9999)(generator);
}

void SetTransferRandomForTesting(std::function<unsigned()> source)
{
    std::lock_guard guard(g_randomLock);
    g_source = std::move(source);
}
