/*
 * Writes detail lines to the log service, which is looked up anew for each line; when it is not
 * there, the line is dropped silently. A record is turned into text only after that look-up,
 * through a masking step that changes a copy and leaves the caller's record as it was.
 */
#include "common/AccountLog.h"

#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"

namespace Veko::Account {

namespace {

bool HoldsSecret(const Json::Value& record)
{
    if (!record.isObject()) return false;
    for (const std::wstring_view field : SecretFields) {
        if (record.find(field.data(), field.data() + field.size())) return true;
    }
    return false;
}

}  // namespace

void WriteDetailLine(std::int32_t level, const std::wstring& text, const std::wstring& detail, const std::wstring& tag)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    log->Reserved9(level, Json::Value::null, text, detail, tag);
}

void WriteRecordLine(std::int32_t level, const std::wstring& text, const Json::Value& element, const std::wstring& tag)
{
    const auto log = Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    if (!log) return;
    const std::wstring detail = HoldsSecret(element) ? WithoutSecrets(element).toFastString() : element.toFastString();
    log->Reserved9(level, Json::Value::null, text, detail, tag);
}

Json::Value WithoutSecrets(const Json::Value& record)
{
    if (!HoldsSecret(record)) return record;
    Json::Value masked = record;
    for (const std::wstring_view field : SecretFields) {
        const std::wstring name(field);
        // A record may hold just some of the secret fields; without the test, operator[] would add
        // the others.
        if (masked.isMember(name)) masked[name] = MaskedValue;
    }
    return masked;
}

}  // namespace Veko::Account
