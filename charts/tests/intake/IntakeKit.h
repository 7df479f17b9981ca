// The intake tests' stage: a real container (its string table) with an API registry holding
// the charts' recording subscription service, which pushes on the calling thread, and a panel
// element that records what its subscriber posts from any thread, taking over the payloads as
// a panel does.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "charts/element/BaseUI.h"
#include "component/ComponentFakes.h"
#include "kernel/Container.h"
#include "testing/RecordingQuoteSubscribeSvc.h"

namespace intaketest {

using Veko::Utility::Handle;

struct IntakePost {
    UINT message { 0 };
    WPARAM wParam { 0 };
    LPARAM lParam { 0 };
    std::wstring text;  // 1025's string-table entry or 1029's text
};

class PostingElement : public CBaseUI {
public:
    explicit PostingElement(Veko::Interface::ContainerI* container) : CBaseUI(nullptr, nullptr), m_container(container) {}

    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        IntakePost post { message, wParam, lParam, {} };
        if (message == 1025 && m_container) {
            post.text = m_container->GetString(static_cast<std::int32_t>(lParam));
            m_container->RemoveString(static_cast<std::int32_t>(lParam));
        } else if (message == 1029) {
            auto* text = reinterpret_cast<std::wstring*>(wParam);
            post.text = *text;
            delete text;
        }
        std::lock_guard guard(m_lock);
        m_posts.push_back(post);
        return 1;
    }
    std::vector<IntakePost> Posts()
    {
        std::lock_guard guard(m_lock);
        return m_posts;
    }
    void Clear()
    {
        std::lock_guard guard(m_lock);
        m_posts.clear();
    }

private:
    Veko::Interface::ContainerI* m_container;
    std::mutex m_lock;
    std::vector<IntakePost> m_posts;
};

struct IntakeStage {
    IntakeStage()
    {
        container->RegisterService(L"Veko.Platform.Service.APIMgr", registry);
        registry->RegisterAPI(service);
    }

    Handle<Veko::Kernel::Container> container { new Veko::Kernel::Container };
    componenttest::ContainerGlobalScope scope { container.get() };
    Handle<componenttest::CountingAPIMgr> registry { new componenttest::CountingAPIMgr(*container) };
    Handle<chartstest::RecordingQuoteSubscribeSvc> service { new chartstest::RecordingQuoteSubscribeSvc };
};

inline Veko::DataKey KeyOf(const Veko::STKPTR& stock, const wchar_t* dataType)
{
    Veko::DataKey key;
    key.Stock = stock;
    key.DataType = dataType;
    return key;
}

}  // namespace intaketest
