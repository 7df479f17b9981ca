#include "tools/shell/ZRToolsCW.h"

#include "platform/afx/afxwin.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/MapText.h"
#include "sdk/window/ContentWindow.h"
#include "tools/shell/ToolsMakers.h"

namespace zrtools {

namespace {

using Veko::Interface::ContentWindowParams;
using Veko::Utility::Handle;

enum class WindowKind { LogUI, LogUI6, Web, WebNews, CEFWeb, CEFWebNews, None };

WindowKind KindOf(const std::wstring& type)
{
    if (type == L"LogUI") return WindowKind::LogUI;
    if (type == L"LogUI6") return WindowKind::LogUI6;
    if (type == L"Web") return WindowKind::Web;
    if (type == L"WebNews") return WindowKind::WebNews;
    if (type == L"CEFWeb" || type == L"VekoWeb") return WindowKind::CEFWeb;
    if (type == L"CEFWebNews" || type == L"VekoWebNews") return WindowKind::CEFWebNews;
    return WindowKind::None;
}

Veko::Kernel::ContentWindow* MakeWindow(WindowKind kind, const ContentWindowParams& params)
{
    const ToolsMakers makers = GetToolsMakers();
    auto make = [](ToolsWindowMaker maker, const ContentWindowParams& given) {
        return maker ? maker(given) : nullptr;
    };
    switch (kind) {
    case WindowKind::LogUI: return make(makers.logUI, {});
    case WindowKind::LogUI6: return make(makers.logUI6, {});
    case WindowKind::Web:
    case WindowKind::WebNews: return make(makers.web, params);
    case WindowKind::CEFWeb:
    case WindowKind::CEFWebNews: return make(makers.cefWeb, params);
    case WindowKind::None: break;
    }
    return nullptr;
}

// A unit that is not an object (nor empty yet) is left as it is.
bool HoldsMembers(const Json::Value& data) { return data.isObject() || data.isNull(); }

// The page's address, unless the window comes back from a page file, which holds its own.
void WriteStartAddress(Veko::Kernel::ContentWindow& window, const ContentWindowParams& params)
{
    if (GetMapText(params, L"LoadMode") == L"PageFile") return;
    const std::wstring& url = GetMapText(params, L"URL");
    if (url.empty()) return;
    const auto unit = window.GetPersistentDataUnit(0);
    if (!unit) return;
    Json::Value* data = unit->Lock();
    if (HoldsMembers(*data)) (*data)[L"URL"] = url;
    unit->Unlock();
}

// An address the window's page already keeps stays.
void WriteNewsAddress(Veko::Kernel::ContentWindow& window)
{
    const auto unit = window.GetPersistentDataUnit(0);
    if (!unit) return;
    const std::wstring address = NewsPageAddress();
    Json::Value* data = unit->Lock();
    if (HoldsMembers(*data) && !data->isMember(L"URLNews")) (*data)[L"URLNews"] = address;
    unit->Unlock();
}

std::map<std::wstring, std::wstring> TypeRecord(const wchar_t* type, const wchar_t* name, const wchar_t* isPublic,
                                                const wchar_t* menuName)
{
    std::map<std::wstring, std::wstring> record { { L"Type", type }, { L"Name", name }, { L"Public", isPublic } };
    if (menuName) record[L"MenuName"] = menuName;
    return record;
}

}  // namespace

std::wstring NewsPageAddress()
{
    const Json::Value settings = Veko::Utility::ReadJsonFile(GetCfgFolder() + L"/Tools.json", {});
    const Json::Value& address = settings.isObject() ? settings[L"NewsPageURL"] : Json::Value::null;
    return address.isString() ? address.asString() : std::wstring(DefaultNewsPageURL);
}

Handle<Veko::Interface::ContentWindowI> ZRToolsCW::CreateContentWindow(const std::wstring& type,
                                                                        ContentWindowParams& params)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const WindowKind kind = KindOf(type);
    if (kind == WindowKind::None) return {};
    Veko::Kernel::ContentWindow* made = MakeWindow(kind, params);
    if (!made) return {};
    const Handle<Veko::Interface::ContentWindowI> window(made);
    if (const std::wstring& id = GetMapText(params, L"PersistentDataID"); !id.empty()) made->SetPersistentDataID(id);
    if (const std::wstring& id = GetMapText(params, L"TransientDataID"); !id.empty()) made->SetTransientDataID(id);
    switch (kind) {
    case WindowKind::Web:
    case WindowKind::CEFWeb: WriteStartAddress(*made, params); break;
    case WindowKind::WebNews:
    case WindowKind::CEFWebNews: WriteNewsAddress(*made); break;
    default: break;
    }
    return window;
}

std::shared_ptr<Veko::Interface::ContentWindowTypes> ZRToolsCW::GetContentWindowTypes()
{
    // Both ")" of "Web页面)" are the shipped captions.
    return std::make_shared<Veko::Interface::ContentWindowTypes>(Veko::Interface::ContentWindowTypes {
        TypeRecord(L"LogUI", L"日志显示", L"true", L"日志显示"),
        TypeRecord(L"LogUI6", L"日志显示", L"true", L"日志显示"),
        TypeRecord(L"Web", L"Web页面", L"true", L"Web页面)"),
        TypeRecord(L"WebNews", L"新闻", L"true", L"新闻资讯"),
        TypeRecord(L"Search", L"搜索界面", L"false", nullptr),
        TypeRecord(L"CEFWeb", L"Web页面", L"true", L"Web页面)"),
        TypeRecord(L"CEFWebNews", L"新闻资讯", L"true", L"新闻资讯"),
    });
}

}  // namespace zrtools
