#include "frame/component/ZRFrameCW.h"

#include <array>
#include <atomic>
#include <iterator>

#include "frame/app/CZRFrameApp.h"
#include "platform/afx/afxwin.h"
#include "sdk/window/ContentWindow.h"

namespace {

using Veko::Interface::ContentWindowI;
using Veko::Interface::ContentWindowParams;
using Veko::Utility::Handle;

constexpr std::size_t TypeCount = std::size(FrameWindowTypes);
std::array<std::atomic<FrameWindowMaker>, TypeCount> g_makers {};

// The index of a creatable type, compared exactly; TypeCount for any other text.
std::size_t TypeIndex(const std::wstring& type)
{
    for (std::size_t i = 0; i < TypeCount; ++i)
        if (type == FrameWindowTypes[i]) return i;
    return TypeCount;
}

std::wstring Param(const ContentWindowParams& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

}  // namespace

bool RegisterFrameWindowMaker(const std::wstring& type, FrameWindowMaker maker)
{
    const std::size_t index = TypeIndex(type);
    if (index == TypeCount) return false;
    g_makers[index].store(maker);
    return true;
}

Handle<ContentWindowI> ZRFrameCW::CreateContentWindow(const std::wstring& type, ContentWindowParams& params)
{
    const std::size_t index = TypeIndex(type);
    if (index == TypeCount) return {};
    const FrameWindowMaker maker = g_makers[index].load();
    if (!maker) return {};
    // Called from outside the library: the windows' dialogs come from this library's templates.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const bool function = type == L"NavFunction";
    Veko::Kernel::ContentWindow* made = maker(function ? ContentWindowParams() : params);
    if (!made) return {};
    Handle<ContentWindowI> window(made);
    if (function) {
        // The function tree keeps the type it gives itself.
        if (std::wstring id = Param(params, L"PersistentDataID"); !id.empty()) made->SetPersistentDataID(std::move(id));
        if (std::wstring id = Param(params, L"TransientDataID"); !id.empty()) made->SetTransientDataID(std::move(id));
        return window;
    }
    made->SetType(type);
    if (type == L"ZRDesktop") {
        CZRFrameApp* app = GetFrameApp();
        if (app && !app->m_mainDesktop) app->m_mainDesktop = window;
    }
    return window;
}

std::shared_ptr<Veko::Interface::ContentWindowTypes> ZRFrameCW::GetContentWindowTypes()
{
    static constexpr std::array<std::array<const wchar_t*, 3>, 6> Listed { {
        { L"ZRTitleBar", L"框架标题栏", L"false" },
        { L"ZRToolBar", L"框架工具栏", L"false" },
        { L"ZRNavigationBar", L"框架导航栏", L"false" },
        { L"ZRDesktop", L"框架桌面", L"false" },
        { L"ZRStatusBar", L"框架状态栏", L"false" },
        { L"ZRBlockTree", L"板块树", L"true" },
    } };
    auto types = std::make_shared<Veko::Interface::ContentWindowTypes>();
    for (const auto& [type, name, isPublic] : Listed)
        types->push_back({ { L"Type", type }, { L"Name", name }, { L"Public", isPublic }, { L"MenuName", name } });
    return types;
}
