// Fixtures of the time tests: a scratch folder for calendar files, a pinned time zone, a fake
// quote data source, and a container with a registry and a normal centre that records posts.
#pragma once

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "../../../sdk/tests/component/ComponentFakes.h"
#include "kernel/Container.h"
#include "platform/codec.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/core/Handle.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/MsgCenterI.h"
#include "time/QuoteDataSource.h"

namespace timetest {

using Veko::Utility::Handle;
using Veko::Utility::Shared;
using Veko::Utility::VirDate;

// Owns a uniquely named folder for the life of the object and deletes it with all its contents at
// the end, so tests running side by side do not share files.
class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vekotime-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    ~ScratchFolder()
    {
        // The overload that takes an error code does not throw on a file system error, which
        // matters inside a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::wstring Path() const { return std::filesystem::path(m_path).wstring(); }
    std::wstring File(const std::wstring& name) const { return Path() + L"/" + name; }
    void Write(const std::wstring& name, const std::string& text) const
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the text can be read as soon as Write returns.
        std::ofstream(std::filesystem::path(m_path) / std::filesystem::path(name)) << text;
    }

private:
    std::string m_path;
};

// China's zone, which has no daylight saving, so local dates and times are fixed.
class PinnedTimeZone {
public:
    PinnedTimeZone()
    {
        // The text is copied because a later setenv may invalidate the pointer. The flag tells an
        // unset variable from one set to an empty text, so the destructor can restore either
        // state.
        if (const char* zone = getenv("TZ")) m_previous = zone, m_had = true;
        // POSIX zone texts count hours west of Greenwich, so -8 means eight hours ahead of UTC.
        setenv("TZ", "CST-8", 1);
        // Makes the C library read the changed variable. The setting holds for the whole process,
        // not just for this object.
        tzset();
    }
    ~PinnedTimeZone()
    {
        if (m_had)
            setenv("TZ", m_previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::string m_previous;
    bool m_had { false };
};

// Microseconds since 1970 of a local date and time in the pinned zone (UTC+8).
inline std::int64_t LocalMicros(int year, int month, int day, int hour, int minute, int second)
{
    std::tm local {};
    // The tm structure counts years from 1900 and months from 0, so March 2024 is stored as 124
    // and 2.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = 0;
    // timegm reads the fields as UTC, so eight hours are taken off. For example, 1970-01-01
    // 08:00:00 gives 28800 - 28800 = 0. The result does not depend on the TZ variable.
    return static_cast<std::int64_t>(timegm(&local) - 8 * 3600) * 1000000;
}

// Answers from public maps that a test may change between calls. The getters hand out copies, so a
// later change does not reach an object already given out. There is no lock.
class FakeQuoteData : public Veko::Platform::QuoteDataSource {
public:
    std::map<std::int32_t, Veko::Platform::MarketClock> markets;
    std::map<std::wstring, Veko::BaseItemData> items;  // by code
    // The key is the market id and then the group id.
    std::map<std::pair<std::int32_t, std::int32_t>, Veko::Platform::TradingSessions> groups;

    // One market with one instrument in group 1.
    Veko::STKPTR AddInstrument(std::int32_t marketId, const std::wstring& marketCode, const std::wstring& code,
                               std::vector<std::int32_t> begins, std::vector<std::int32_t> ends,
                               std::int32_t endTime = 1500)
    {
        // Creates the market or updates an existing one. A second instrument in the same market
        // also replaces its end time and the sessions of group 1.
        auto& market = markets[marketId];
        market.MarketID = marketId;
        market.Code = marketCode;
        market.EndTime = endTime;
        Veko::BaseItemData item;
        item.MarketID = marketId;
        item.VKCode = code;
        item.BRCode = code;
        item.GroupID = 1;
        // Items are keyed by code alone, so adding the same code for another market replaces the
        // earlier item.
        items[code] = item;
        groups[{ marketId, 1 }] = { std::move(begins), std::move(ends) };
        return Veko::STKPTR(marketId, code);
    }

    std::shared_ptr<Veko::Platform::MarketClock> GetMarketData(std::int32_t marketId) override
    {
        const auto found = markets.find(marketId);
        if (found == markets.end()) return nullptr;
        return std::make_shared<Veko::Platform::MarketClock>(found->second);
    }
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& stock) override
    {
        const auto found = items.find(stock.VKCode);
        // The code is looked up first and the market checked afterwards, so a known code asked for
        // under the wrong market counts as missing.
        if (found == items.end() || found->second.MarketID != stock.MarketID) return nullptr;
        return std::make_shared<Veko::BaseItemData>(found->second);
    }
    Veko::Platform::TradingSessions GetGroup(std::int32_t marketId, std::int32_t groupId) override
    {
        const auto found = groups.find({ marketId, groupId });
        // An unknown group gives empty sessions, not an error.
        return found == groups.end() ? Veko::Platform::TradingSessions() : found->second;
    }
    std::vector<std::int32_t> GetGroupIDs(std::int32_t marketId) override
    {
        std::vector<std::int32_t> ids;
        // The map is sorted by its key pair, so the ids of one market come out in rising order.
        for (const auto& [key, sessions] : groups)
            if (key.first == marketId) ids.push_back(key.second);
        return ids;
    }
};

struct PostedMsg {
    std::uint32_t msgId { 0 };
    Json::Value payload;
};

// Records posts from any thread.
class RecordingCentre : public Veko::Interface::MsgCenterI {
public:
    void Start() override {}
    void Stop() override {}
    // Registration is ignored, so posts are recorded but no handler is ever called.
    void Register(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Unregister(std::uint32_t, Handle<Veko::Interface::MsgHandlerI>) override {}
    void Post(std::uint32_t msgId, Json::Value&& payload, Veko::Interface::MsgHandlerI*) override
    {
        Record(msgId, std::move(payload));
    }
    void Post(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override
    {
        Record(msgId, payload);
    }
    // Recorded just like a post, so the list does not show which of the two calls was made.
    void Send(std::uint32_t msgId, const Json::Value& payload, Veko::Interface::MsgHandlerI*) override
    {
        Record(msgId, payload);
    }

    // Hands over the records and leaves the list empty, so a second call returns only what was
    // posted in between.
    std::vector<PostedMsg> Taken()
    {
        std::lock_guard lock(m_lock);
        return std::exchange(m_posted, {});
    }

private:
    // Taking the payload by value lets the callers move or copy it before the lock is held.
    void Record(std::uint32_t msgId, Json::Value payload)
    {
        std::lock_guard lock(m_lock);
        m_posted.push_back({ msgId, std::move(payload) });
    }

    std::mutex m_lock;
    std::vector<PostedMsg> m_posted;
};

// Enters services under their name and full name, as the platform's registry does.
using PlainRegistry = componenttest::CountingAPIMgr;

// A kernel container (not started) with the registry and a recording normal centre, made this
// library's container for the life of the object.
class ContainerStage {
public:
    ContainerStage()
    {
        // Both services are registered before the container is made global, so code that reads the
        // global finds them in place.
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        container->RegisterService(NormalMsgCenterName, centre);
        m_previous = Veko::Kernel::g_container.exchange(container.get());
    }
    // The body of a destructor runs before the members are destroyed, so the global no longer
    // points at this container when it goes away. Nested stages must end in reverse order.
    ~ContainerStage() { Veko::Kernel::g_container = m_previous; }

    // Must be declared before the registry, whose initialiser uses it.
    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    Handle<PlainRegistry> registry { new PlainRegistry(*container) };
    Handle<RecordingCentre> centre { new RecordingCentre };

private:
    Veko::Interface::ContainerI* m_previous { nullptr };
};

}  // namespace timetest
