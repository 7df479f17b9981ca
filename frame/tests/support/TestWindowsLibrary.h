// The test window kit's library as a frame test loads it: opened once per program like a
// component library (dlopen, RTLD_NOW | RTLD_LOCAL), its component created in the test's
// container and started, which registers the kit's provider with the content-window service
// that the container's API registry holds. The library's own copy of the SDK then reaches the
// container, so its windows find the data units the frame registered there.
//
// One scope at a time: the library makes one component at a time. The kit is reset when the
// scope begins; windows still held when it ends outlive it harmlessly.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <utility>

#include "TestWindowKit.h"
#include "sdk/component/Component.h"
#include "sdk/kernel/ContainerI.h"
#include "sdk/window/ContentWindowI.h"

namespace frametest {

class TestWindowsLibrary {
public:
    explicit TestWindowsLibrary(Veko::Interface::ContainerI& container)
    {
        void* library = Handle();
        if (!library) return;
        const auto create = reinterpret_cast<CreateComponentFn>(dlsym(library, "CreateComponent"));
        const auto kit = reinterpret_cast<Veko::Utility::Shared* (*)()>(dlsym(library, "FrameTestWindowKit"));
        if (!create || !kit) {
            ADD_FAILURE() << "the test window library lacks its exports";
            return;
        }
        m_kit = dynamic_cast<TestWindowKitI*>(kit());
        m_kit->Reset();
        m_component = Veko::Utility::Handle<Veko::Interface::ComponentI>(
            create(Veko::Utility::Handle<Veko::Interface::ContainerI>(&container)));
        m_component->Initialize();
        m_component->Start();
    }
    ~TestWindowsLibrary()
    {
        if (!m_component) return;
        m_component->Stop();
        m_component->Uninitialize();
    }
    TestWindowsLibrary(const TestWindowsLibrary&) = delete;
    TestWindowsLibrary& operator=(const TestWindowsLibrary&) = delete;

    TestWindowKitI& Kit() { return *m_kit; }

    // The recording side of a window the kit made; null for any other window.
    static RecordedWindowI* Recorded(const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window)
    {
        return dynamic_cast<RecordedWindowI*>(window.get());
    }

private:
    static void* Handle()
    {
        static void* const library = dlopen(FRAME_TEST_WINDOWS_LIB, RTLD_NOW | RTLD_LOCAL);
        if (!library) ADD_FAILURE() << dlerror();
        return library;
    }

    TestWindowKitI* m_kit { nullptr };
    Veko::Utility::Handle<Veko::Interface::ComponentI> m_component;
};

}  // namespace frametest
