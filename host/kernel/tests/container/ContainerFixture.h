// A container whose kernel events, recycled payloads and progress messages are recorded, run
// with the test tree (build/tests/tree) as its program folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "FixtureExports.h"
#include "kernel/Container.h"
#include "kernel/KernelEvents.h"
#include "kernel/StartProgress.h"
#include "platform/module.h"
#include "platform/paths.h"

namespace containertest {

// A path inside the test tree's component folder.
inline std::wstring Components(const wchar_t* rest)
{
    // Adds no separator, so `rest` has to begin with a slash.
    return std::wstring(vekotest::Widen(VEKO_TEST_COMPONENTS)) + rest;
}

using Veko::Utility::Handle;

// The identity is copied out during the delivery because the payload may be freed afterwards. The
// pointer is kept only to be compared and must not be followed later.
struct Event {
    std::uint32_t id { 0 };
    std::wstring identity;  // of the payload's configuration; empty without payload
    void* payload { nullptr };
};

struct Recycled {
    std::uint32_t id { 0 };
    void* payload { nullptr };
};

class EventRecorder : public Veko::Interface::MsgHandlerI {
public:
    // Reads the data as a Json::Value, so this recorder fits only messages that carry one or carry
    // null. A payload without an identity gives an empty string.
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&) override
    {
        std::wstring identity;
        if (data) identity = static_cast<const Json::Value*>(data)->get(L"Identity", Json::Value(L"")).asString();
        events.push_back({ msgId, identity, data });
    }
    void OnVekoNotify(std::uint32_t, const Json::Value&, const Json::Value&) override {}

    // Has no lock, so deliveries must not overlap each other or a test that reads the list.
    std::vector<Event> events;
};

class RecordingContainer : public Veko::Kernel::Container {
public:
    using Container::Container;
    void Recycle(std::uint32_t msgId, void* data) override
    {
        // Null data is left out, matching the check below, which skips events without a payload.
        // The address is noted before the base class gets the data, after which it may no longer
        // be valid.
        if (data) recycled.push_back({ msgId, data });
        Container::Recycle(msgId, data);
    }
    std::vector<Recycled> recycled;
};

class ContainerTest : public testing::Test {
protected:
    // Sets the folder, recorder and hooks before the test body can make a container. The hooks are
    // plain functions without an object, so what they use has to be static.
    ContainerTest()
    {
        platform::SetProgramFolderForTesting(vekotest::Widen(VEKO_TEST_PROGRAM_FOLDER));
        s_recorder = m_recorder;
        // The list is static and would otherwise still hold the progress of the previous test.
        s_progress.clear();
        Veko::Kernel::Testing::SetKernelStartHook(RegisterRecorder);
        Veko::Kernel::Testing::SetStartProgressSender(RecordProgress);
    }
    // Undoes the process-wide settings, so a later test finds neither a hook nor a recorder from
    // this one.
    ~ContainerTest() override
    {
        Veko::Kernel::Testing::SetKernelStartHook(nullptr);
        Veko::Kernel::Testing::SetStartProgressSender(nullptr);
        s_recorder = Handle<EventRecorder>();
        platform::SetProgramFolderForTesting(L"");
    }

    static Handle<RecordingContainer> MakeContainer(const std::wstring& listFile)
    {
        Json::Value configuration;
        configuration[L"ComponentListFile"] = listFile;
        return Handle<RecordingContainer>(new RecordingContainer(configuration));
    }

    std::vector<std::uint32_t> EventIds() const
    {
        std::vector<std::uint32_t> ids;
        for (const Event& event : m_recorder->events) ids.push_back(event.id);
        return ids;
    }
    // "id identity" of every event from `first` on.
    std::vector<std::wstring> EventTexts(std::size_t first = 0) const
    {
        std::vector<std::wstring> texts;
        for (std::size_t i = first; i < m_recorder->events.size(); ++i) {
            const Event& event = m_recorder->events[i];
            // An event 10003 with identity "A" becomes "10003 A"; without an identity it is just
            // "10003", with no trailing space.
            texts.push_back(std::to_wstring(event.id) + (event.identity.empty() ? L"" : L" " + event.identity));
        }
        return texts;
    }
    static std::vector<std::wstring> Identities(const std::vector<Json::Value>& configurations)
    {
        std::vector<std::wstring> identities;
        for (const Json::Value& configuration : configurations)
            identities.push_back(configuration.get(L"Identity", Json::Value(L"")).asString());
        return identities;
    }

    // Every payload was handed to the container's recycler once, right after its delivery.
    void ExpectEveryPayloadRecycled(const RecordingContainer& container) const
    {
        // Whole lists of number and address are compared, so a missing, doubled or reordered
        // recycle fails, as does one made under another message number.
        std::vector<std::pair<std::uint32_t, void*>> delivered, recycled;
        for (const Event& event : m_recorder->events)
            if (event.payload) delivered.emplace_back(event.id, event.payload);
        for (const Recycled& item : container.recycled) recycled.emplace_back(item.id, item.payload);
        EXPECT_EQ(delivered, recycled);
    }

    // A symbol of the fixture library put in the test tree's `folder`, which must be loaded.
    template <class Fn>
    static Fn FixtureSymbol(const std::wstring& folder, const char* name)
    {
        const std::wstring path = Components(L"/") + folder + L"/libFixture.so";
        // Looks the library up without loading it. The result is null if it is not loaded or lacks
        // the symbol, so callers must check before they call it.
        const HMODULE module = GetModuleHandleW(path.c_str());
        return module ? reinterpret_cast<Fn>(GetProcAddress(module, name)) : nullptr;
    }

    static inline std::vector<std::pair<WPARAM, LPARAM>> s_progress;
    // Initialised before the constructor body runs, which lets the body share it with the static
    // handle.
    Handle<EventRecorder> m_recorder { new EventRecorder };

private:
    static void RegisterRecorder()
    {
        const auto centre = Veko::Kernel::GetKernelHPMsgCenter();
        // Covers 10001 to 10012, both ends included, so events outside these twelve numbers are
        // not recorded.
        for (std::uint32_t id = 10001; id <= 10012; ++id) centre->Register(id, s_recorder);
    }
    // The window handle is dropped; tests see only the two message parameters, in the order they
    // were sent.
    static void RecordProgress(HWND, WPARAM wParam, LPARAM lParam) { s_progress.emplace_back(wParam, lParam); }

    static inline Handle<EventRecorder> s_recorder;
};

using Progress = std::vector<std::pair<WPARAM, LPARAM>>;
using Texts = std::vector<std::wstring>;

}  // namespace containertest
