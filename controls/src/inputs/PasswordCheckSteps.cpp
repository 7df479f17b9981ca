#include "inputs/PasswordCheckSteps.h"

#include <openssl/crypto.h>

#include <cstring>
#include <string>
#include <string_view>

#include "common/SdkNames.h"
#include "inputs/PassEditLog.h"
#include "platform/codec.h"
#include "platform/winuser.h"
#include "sdk/codec/scramble_check.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VKTEngineI.h"
#include "theme/SharedHelpers.h"

namespace zrctrls::pwdcheck {
namespace {

constexpr wchar_t FailuresName[] = L"UnLockFailTimes";
constexpr wchar_t LockName[] = L"Lock";
constexpr wchar_t MainTradeName[] = L"HwndMainTrade";

// The count wrong entries reach when no trade engine keeps it.
int g_localFailures = 0;

// The option's text in place, without a copy; empty when it is missing or not a text.
std::wstring_view OptionText(const Json::Value& options, const wchar_t* name)
{
    const wchar_t* begin = nullptr;
    const wchar_t* end = nullptr;
    if (!options.isObject() || !options[name].getString(&begin, &end) || !begin) return {};
    return { begin, static_cast<std::size_t>(end - begin) };
}

// Equal texts, compared in time that depends on their lengths only.
bool SameText(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size() * sizeof(wchar_t)) == 0;
}

template <class Text>
void Wipe(Text& text)
{
    OPENSSL_cleanse(text.data(), (text.capacity() + 1) * sizeof(typename Text::value_type));
}

}  // namespace

Json::Value AccountOptions(const Json::Value& record)
{
    if (!record.isObject() || record[L"EAccountID"].isNull()) return {};
    const auto manager = GetEntityAccountMgr();
    if (!manager) return {};
    const auto account = manager->GetEntityAccount(record[L"EAccountID"]);
    if (!account) return {};
    return account->GetOption(L"");
}

bool ScrambledMatches(const SecretText& typed, const Json::Value& options)
{
    return Veko::Utility::ScrambledOptionsMatch(std::wstring_view(typed.c_str(), typed.size()), options);
}

bool DigestMatches(const SecretText& typed, const Json::Value& options)
{
    const std::wstring_view stored = OptionText(options, L"58");
    if (stored.empty()) return false;
    std::string ansi;
    if (!platform::WideToCodePage(platform::CP_ACP, std::wstring_view(typed.c_str(), typed.size()), ansi)) {
        Wipe(ansi);
        return false;
    }
    std::string digest = Md5HexString(ansi.c_str());
    Wipe(ansi);
    SecretText wide(digest.begin(), digest.end());
    Wipe(digest);
    return SameText(std::wstring_view(wide.c_str(), wide.size()), stored);
}

int FailureCounter::Read() const
{
    const auto engine = GetVKTEngine();
    if (!engine) {
        LogNoTradeEngine(m_className);
        return g_localFailures;
    }
    int count = 0;
    engine->GetProperty(FailuresName, &count);
    return count;
}

void FailureCounter::Write(int count) const
{
    if (const auto engine = GetVKTEngine()) {
        engine->SetProperty(FailuresName, count);
        return;
    }
    LogNoTradeEngine(m_className);
    g_localFailures = count;
}

void FailureCounter::Clear() const
{
    g_localFailures = 0;
    const auto engine = GetVKTEngine();
    if (!engine) return;
    engine->SetProperty(FailuresName, 0);
    engine->SetProperty(LockName, 0);
}

void FailureCounter::Reset() const
{
    if (const auto engine = GetVKTEngine()) {
        engine->ResetProperty(FailuresName, 0.0);
        return;
    }
    LogNoTradeEngine(m_className);
    g_localFailures = 0;
}

HWND FailureCounter::MainTradeWindow() const
{
    const auto engine = GetVKTEngine();
    if (!engine) return HWND();
    int handle = 0;
    engine->GetProperty(MainTradeName, &handle);
    const HWND window(static_cast<std::uint32_t>(handle));
    return handle != 0 && ::IsWindow(window) ? window : HWND();
}

int LocalFailureCountForTesting() { return g_localFailures; }

void SetLocalFailureCountForTesting(int count) { g_localFailures = count; }

}  // namespace zrctrls::pwdcheck
