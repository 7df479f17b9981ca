#include "quotecom/request_bodies.h"

#include "platform/codec.h"
#include "sdk/codec/md5.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <utility>

namespace Veko::QuoteCom {

namespace {

bool Forges(const std::wstring& text)
{
    return text.find(L'|') != std::wstring::npos;
}

bool ForgesAny(std::initializer_list<const std::wstring*> texts)
{
    return std::any_of(texts.begin(), texts.end(), [](const std::wstring* t) { return Forges(*t); });
}

std::wstring Num(long long value)
{
    return std::to_wstring(value);
}

std::wstring Unsigned(unsigned value)
{
    return std::to_wstring(value);
}

std::string Send(const std::wstring& body)
{
    return platform::WideToAnsi(body);
}

// UTF-16 units of a text: characters above U+FFFF count two.
std::size_t Units(const std::wstring& text)
{
    std::size_t n = text.size();
    for (wchar_t c : text)
        if (static_cast<unsigned long>(c) > 0xFFFF)
            ++n;
    return n;
}

// The instrument list of subscription and dynamic-quote requests, cut into bodies once its
// text passes the split limit.
class ListSplitter {
public:
    // `tailCounts`: whether the tail counts toward the limit (the field part of dynamic quotes
    // does, the subscription flag does not).
    ListSplitter(std::wstring head, std::wstring tail, bool tailCounts)
        : m_head(std::move(head)), m_tail(std::move(tail)), m_tailUnits(tailCounts ? Units(m_tail) : 0)
    {
    }

    void Add(const std::wstring& part)
    {
        m_part += part;
        m_units += Units(part);
        ++m_count;
        if (m_units + m_tailUnits > kBodySplitUnits)
            Emit();
    }

    std::vector<std::string> Finish()
    {
        if (m_count > 0)
            Emit();
        return std::move(m_bodies);
    }

private:
    void Emit()
    {
        m_bodies.push_back(Send(m_head + Num(m_count) + m_part + m_tail));
        m_part.clear();
        m_units = 0;
        m_count = 0;
    }

    std::wstring m_head;
    std::wstring m_tail;
    std::size_t m_tailUnits;
    std::wstring m_part;
    std::size_t m_units { 0 };
    int m_count { 0 };
    std::vector<std::string> m_bodies;
};

std::vector<std::string> BuildSubscriptionBodies(const std::vector<QuoteInstrument>& instruments, const wchar_t* tail)
{
    ListSplitter splitter(L"1=", tail, false);
    for (const QuoteInstrument& i : instruments) {
        if (Forges(i.code))
            continue;
        splitter.Add(L"|2=" + Num(i.marketId) + L"|3=" + i.code);
    }
    return splitter.Finish();
}

std::wstring FileDate(const std::tm& t)
{
    const int year = t.tm_year + 1900, month = t.tm_mon + 1, day = t.tm_mday;
    if (year > 9999 || year < 0 || month > 12 || day > 31)
        return {};
    char text[40];
    std::snprintf(text, sizeof(text), "%04d%02d%02d", year, month, day);
    return platform::AnsiToWide(text);
}

std::wstring FileTime(const std::tm& t)
{
    if (t.tm_hour > 99 || t.tm_min > 59 || t.tm_sec > 59)
        return {};
    char text[40];
    std::snprintf(text, sizeof(text), "%02d%02d%02d", t.tm_hour, t.tm_min, t.tm_sec);
    return platform::AnsiToWide(text);
}

}  // namespace

std::optional<std::string> BuildPasswordLoginBody(const std::wstring& userName, const std::wstring& password,
                                                  int brokerId, int softwareVersion, unsigned softwareId,
                                                  const std::wstring& extraText, unsigned protocolVersion)
{
    if (ForgesAny({ &userName, &extraText }))
        return std::nullopt;
    const std::string passwordBytes = platform::WideToAnsi(password);
    const std::string digest =
        Veko::Utility::Md5Hex(reinterpret_cast<const std::uint8_t*>(passwordBytes.data()), passwordBytes.size());
    std::string body = "1=0|2=" + platform::WideToAnsi(userName);
    body += "|3=" + digest;
    body += "|9=" + std::to_string(softwareVersion);
    body += "|10=" + std::to_string(protocolVersion);
    body += "|11=" + std::to_string(brokerId);
    body += "|14=" + std::to_string(softwareId);
    body += "|13 =" + platform::WideToAnsi(extraText);
    return body;
}

std::string BuildTokenLoginBody(unsigned token, int brokerId, unsigned protocolVersion)
{
    return Send(L"1=1|6=" + Unsigned(token) + L"|10=" + Unsigned(protocolVersion) + L"|11 = " + Num(brokerId));
}

std::string BuildNameTablesBody(int updateDate, int updateTime)
{
    if (updateDate == 0)
        return Send(L"1=1|4=1");
    return Send(L"1=1|2=" + Num(updateDate) + L"|3=" + Num(updateTime) + L"|4=1");
}

std::optional<std::string> BuildFileListBody(const std::wstring& name, int number)
{
    if (Forges(name))
        return std::nullopt;
    return Send(L"1=" + name + L"|7=" + Num(number));
}

std::optional<std::string> BuildFileChunkBody(const std::wstring& name, int number, int offset)
{
    if (Forges(name))
        return std::nullopt;
    return Send(L"1=" + name + L"|5=" + Num(offset) + L"|6=32768|7=" + Num(number));
}

std::optional<std::string> BuildFileResumeBody(const std::wstring& name, int number, const std::wstring& localFile,
                                               int offset)
{
    if (Forges(name))
        return std::nullopt;
    long long size = 0;
    std::wstring date, time;
    struct stat info {};
    if (::stat(platform::WideToUtf8(localFile).c_str(), &info) == 0) {
        size = info.st_size;
        std::tm local {};
        if (::localtime_r(&info.st_mtime, &local)) {
            date = FileDate(local);
            time = FileTime(local);
        }
    }
    return Send(L"1=" + name + L"|2=" + Num(static_cast<int>(size)) + L"|3=" + date + L"|4=" + time + L"|5="
                + Num(offset) + L"|6=32768|7=" + Num(number));
}

std::vector<std::string> BuildDynDataBodies(const std::vector<QuoteInstrument>& instruments,
                                            const std::vector<int>& fieldIds)
{
    std::vector<int> ids = fieldIds;
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::wstring fields = L"|6=" + Unsigned(static_cast<unsigned>(ids.size()));
    for (int id : ids)
        fields += L"|7=" + Num(id);

    ListSplitter splitter(L"1=10|2=", fields, true);
    for (const QuoteInstrument& i : instruments) {
        if (i.marketId < 0 || Forges(i.code))
            continue;
        splitter.Add(L"|3=" + Num(i.marketId) + L"|4=" + i.code);
    }
    return splitter.Finish();
}

HistoryBody BuildHistoryBody(const HistoryRequest& key, const HistoryParams& p)
{
    const std::wstring& type = key.dataType;
    const std::wstring market = Num(key.instrument.marketId);
    const std::wstring& code = key.instrument.code;
    auto value = [](const std::optional<int>& v, int fallback) { return v.value_or(fallback); };
    auto count = [&](int fallback) { return std::max(0, value(p.count, fallback)); };

    HistoryBody result;
    std::wstring body;
    auto dateRange = [&](bool withTimes) {
        const int begin = value(p.beginDate, 0), end = value(p.endDate, 0);
        const std::wstring beginTime = withTimes ? L"|6=" + Num(value(p.beginTime, 0)) : L"";
        const std::wstring endTime = withTimes ? L"|8=" + Num(value(p.endTime, 0)) : L"";
        const std::wstring countField = L"|9=" + Num(value(p.count, 0));
        if (begin <= 0 && end <= 0)
            return countField;
        if (begin <= 0)
            return L"|7=" + Num(end) + endTime + countField;
        if (end <= 0)
            return L"|5=" + Num(begin) + beginTime + countField;
        return L"|5=" + Num(begin) + beginTime + L"|7=" + Num(end) + endTime;
    };

    static const std::wstring kSeconds[] = { L"KLine_Second", L"KLine_5Second", L"KLine_10Second",
                                             L"KLine_15Second", L"KLine_30Second", L"KLine_AnySecond" };
    if (type == L"Trend") {
        result.templateId = 11;
        body = L"1=11|2=" + market + L"|3=" + code + L"|4=0|5=0";
    } else if (type == L"HisTrend") {
        result.templateId = 11;
        const int offset = value(p.offset, 0);
        body = L"1=11|2=" + market + L"|3=" + code + L"|4=" + key.date + L"|5=" + (offset > 0 ? L"1" : L"0");
        if (offset > 0)
            body += L"|8=" + Num(offset);
    } else if (std::find(std::begin(kSeconds), std::end(kSeconds), type) != std::end(kSeconds)) {
        result.templateId = 12;
        body = L"1=12|2=" + market + L"|3=" + code + L"|4=" + Num(value(p.startPos, -1)) + L"|5=" + Num(count(0))
               + L"|6=" + Num(value(p.direct, 1));
    } else if (type == L"Tick" || type == L"PartTick") {
        result.templateId = 12;
        body = L"1=12|2=" + market + L"|3=" + code + L"|4=" + Num(value(p.startPos, 0)) + L"|5=" + Num(count(0))
               + L"|6=" + Num(value(p.direct, 0));
    } else if (type == L"KLine_Day") {
        result.templateId = 13;
        body = L"1=13|2=0|3=" + market + L"|4=" + code + dateRange(false);
    } else if (type == L"KLine_Min" || type == L"KLine_5Min" || type == L"KLine_Hour") {
        result.templateId = 13;
        const wchar_t* period = type == L"KLine_Min" ? L"1" : type == L"KLine_5Min" ? L"2" : L"3";
        body = L"1=13|2=" + std::wstring(period) + L"|3=" + market + L"|4=" + code + dateRange(true);
    } else {
        result.body = std::string();
        return result;
    }
    if (Forges(code) || Forges(key.date)) {
        result.body = std::nullopt;
        return result;
    }
    result.body = Send(body);
    return result;
}

std::optional<std::string> BuildWeightBody(const QuoteInstrument& instrument)
{
    if (Forges(instrument.code))
        return std::nullopt;
    return Send(L"1=14|2=" + Num(instrument.marketId) + L"|3=" + instrument.code);
}

std::string BuildNameTableBody(int marketId, bool hasResume, int updateDate, int updateTime, unsigned checksum)
{
    if (!hasResume)
        return "1=15|4=" + std::to_string(marketId);
    return Send(L"1=15|2=" + Num(updateDate) + L"|3=" + Num(updateTime) + L"|4=" + Num(marketId) + L"|8="
                + Unsigned(checksum) + L"|9=1");
}

std::string BuildNameTableStatusBody()
{
    return Send(L"1=23|2=0");
}

std::optional<std::string> BuildPriceVolumeBody(const QuoteInstrument& instrument)
{
    if (Forges(instrument.code))
        return std::nullopt;
    return Send(L"1=24|2=" + Num(instrument.marketId) + L"|3=" + instrument.code);
}

std::string BuildBaseDataBody(BaseDataKind kind, const std::vector<BaseDataItem>& items)
{
    std::wstring part;
    unsigned count = 0;
    for (const BaseDataItem& item : items) {
        if (item.vkCode && Forges(*item.vkCode))
            continue;
        ++count;
        if (item.marketId)
            part += L"|3=" + Num(*item.marketId);
        if (item.vkCode)
            part += L"|4=" + *item.vkCode;
        if (item.groupId)
            part += L"|5=" + Num(*item.groupId);
        if (item.serialFlag)
            part += L"|12=" + Num(*item.serialFlag);
    }
    return Send(L"1=" + Num(static_cast<int>(kind)) + L"|2=" + Unsigned(count) + part);
}

std::vector<std::string> BuildSubscribeBodies(const std::vector<QuoteInstrument>& instruments)
{
    return BuildSubscriptionBodies(instruments, L"|7=1");
}

std::vector<std::string> BuildUnsubscribeBodies(const std::vector<QuoteInstrument>& instruments)
{
    return BuildSubscriptionBodies(instruments, L"|7=2");
}

std::string BuildUnsubscribeAllBody()
{
    return "7=3";
}

std::string BuildMainFundBody(bool start)
{
    return Send(start ? L"1=20|2=0" : L"1=20|2=3");
}

std::optional<std::string> BuildChangePasswordBody(const std::wstring& userName, const std::wstring& oldPassword,
                                                   const std::wstring& newPassword)
{
    if (ForgesAny({ &userName, &oldPassword, &newPassword }))
        return std::nullopt;
    return Send(L"1=0|2=" + userName + L"|3=" + oldPassword + L"|4=" + newPassword);
}

std::string BuildRemoteLogBody(unsigned logId, const std::wstring& content, const std::wstring& encryptedKey,
                               const std::wstring& keyVersion)
{
    std::wstring body = L"1=" + Unsigned(logId) + L"|2=" + content;
    if (!encryptedKey.empty())
        body += L"|3=" + encryptedKey;
    if (!keyVersion.empty())
        body += L"|4=" + keyVersion;
    return Send(body);
}

}  // namespace Veko::QuoteCom
