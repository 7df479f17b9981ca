// The holder's linkage groups: registration of its window with the activity manager, and the
// group chosen from a menu identity.
#include "frame/pages/ContentWindowHolder.h"

#include <algorithm>

#include "platform/crt.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/window/ContentWindowI.h"

using Veko::Interface::ActivityMgrSvcI;
using Veko::Utility::Handle;

namespace {

constexpr const wchar_t* GroupWord = L"分组";
constexpr const wchar_t* FollowerIdentity = L"分组1关联组";
constexpr const wchar_t* IsolatedWord = L"独立分组";
constexpr const wchar_t* NumberedWord = L"联动分组";
// "联动分组" is four characters; its number follows.
constexpr std::size_t NumberedWordLength = 4;

Handle<ActivityMgrSvcI> Activities() { return Veko::Kernel::GetNamedService<ActivityMgrSvcI, L"ActivityMgrSvc">(); }

// Windows that take commands hear about their linkage before the manager lists them.
void TellWindow(const ContentWindowHolder::Window& window, const Json::Value& message)
{
    if (const auto commands = Handle<Veko::Interface::Do2I>::DynamicCast(window)) commands->Do(message);
}

bool Has(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

}  // namespace

void ContentWindowHolder::CreateLinkage(int group, Window window)
{
    const auto activities = Activities();
    if (!activities) return;
    const std::uint32_t page = m_pageWindow.value;
    if (m_setsCurrentGroup) {
        activities->AddAcceptorAndSetGroup(window, group, page);
        return;
    }
    Json::Value message(Json::objectValue);
    message[L"Function"] = L"CreateLinkage";
    message[L"Group"] = group;
    message[L"Hwnd"] = Json::UInt(page);
    TellWindow(window, message);
    activities->AddAcceptor(window, group, page);
}

void ContentWindowHolder::DestroyLinkage(Window window)
{
    const auto activities = Activities();
    if (!activities) return;
    const std::uint32_t page = m_pageWindow.value;
    if (m_setsCurrentGroup) {
        activities->RemoveAcceptorAndClearGroup(window, page);
        return;
    }
    Json::Value message(Json::objectValue);
    message[L"Function"] = L"DestroyLinkage";
    message[L"Hwnd"] = Json::UInt(page);
    TellWindow(window, message);
    activities->RemoveAcceptor(window, page);
}

void ContentWindowHolder::SetLinkGroup(const TextMap& params)
{
    const auto found = params.find(L"Identity");
    const std::wstring identity = found == params.end() ? std::wstring() : found->second;
    if (!Has(identity, GroupWord)) return;
    if (identity == FollowerIdentity)
        m_linkageGroup = 1001;
    else if (Has(identity, IsolatedWord))
        m_linkageGroup = 1002;
    else if (Has(identity, NumberedWord))
        m_linkageGroup = _wtoi(identity.c_str() + std::min(NumberedWordLength, identity.size())) - 1;

    CreateLinkage(m_linkageGroup, m_window);
    if (const Unit unit = FindUnit(m_persistentDataId)) {
        Json::Value* data = unit->Lock();
        // Parameters that are no object are left as they are.
        if (data->isNull() || data->isObject()) {
            (*data)[L"LinkageGroup"] = m_linkageGroup;
            (*data)[L"PageHwnd"] = Json::UInt(m_pageWindow.value);
        }
        unit->Unlock();
    }
    if (m_window) m_window->DoCommand(L"UpdateParam", {});
}
