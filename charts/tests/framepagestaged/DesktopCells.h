// The cells of the staged frame's shown page desktops: a page file of two cells side by side and
// the content windows the desktops' holders hold, with the page window each draws on.
#pragma once

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "MultiStockPageStage.h"
#include "frame/pages/ContentWindowHolder.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/winuser.h"

namespace desktopcells {

// The desktop's cell holders and a holder's window are the frame's own: read through explicit
// instantiations, which may name private members.
template <class Tag, typename Tag::Type Member>
struct Peek {
    friend typename Tag::Type Peeked(Tag) { return Member; }
};
struct HoldersTag {
    using Type = std::map<const LayoutNode*, ContentWindowHolder*> CDlgDesktop::*;
    friend Type Peeked(HoldersTag);
};
struct HolderWindowTag {
    using Type = ContentWindowHolder::Window ContentWindowHolder::*;
    friend Type Peeked(HolderWindowTag);
};
template struct Peek<HoldersTag, &CDlgDesktop::holderOfNode>;
template struct Peek<HolderWindowTag, &ContentWindowHolder::m_window>;

// A page of two `module` cells of rb2705 side by side, the left one narrower; `data` is each
// cell's window data.
inline Json::Value TwoCellPage(const wchar_t* module, const Json::Value& data)
{
    const auto half = [&](double percent) {
        Json::Value cell(Json::objectValue);
        cell[L"active"] = percent < 0.5;
        cell[L"caption"] = L"";
        cell[L"moduleName"] = module;
        cell[L"data"] = data;
        Json::Value info(Json::objectValue);
        for (const wchar_t* key : { L"defaultHeight", L"defaultState", L"defaultWidth", L"fixHeight", L"fixWidth",
                                    L"minHeight", L"minWidth" })
            info[key] = 0;
        info[L"ExData"] = Json::Value();
        info[L"caption"] = L"";
        info[L"mode"] = 1;
        info[L"moduleName"] = L"";
        info[L"name"] = L"";
        info[L"percent"] = percent;
        info[L"popupProperty"] = Json::Value();
        info[L"state"] = 1;
        info[L"with_caption"] = false;
        info[L"contentWins"] = Json::Value(Json::arrayValue);
        info[L"contentWins"].append(cell);
        Json::Value child(Json::objectValue);
        child[L"WinInfo"] = info;
        return child;
    };
    Json::Value file = multistockpagestage::OneCellPage(module, Json::Value());
    Json::Value& layout = file[L"LayoutCfg"][L"Layout"];
    layout[L"WinInfo"][L"mode"] = 2;
    layout[L"WinInfo"][L"contentWins"] = Json::Value();
    layout[L"WinChild1"] = half(0.4);
    layout[L"WinChild2"] = half(0.6);
    return file;
}

inline void Desktops(HWND parent, std::vector<CDlgDesktop*>& found)
{
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(w); wnd && IsWindowVisible(w) && std::string(typeid(*wnd).name()) == "11CDlgDesktop")
            found.push_back(static_cast<CDlgDesktop*>(wnd));
        Desktops(w, found);
    }
}

// The shown desktops' content windows of `type` that are `Window`s, with their page windows;
// `seen` says what the desktops hold.
template <class Window>
std::vector<std::pair<Window*, HWND>> CellsOf(HWND frame, const std::wstring& type, std::string& seen)
{
    std::vector<CDlgDesktop*> desktops;
    Desktops(frame, desktops);
    seen = std::to_string(desktops.size()) + " shown desktops holding";
    std::vector<std::pair<Window*, HWND>> cells;
    for (CDlgDesktop* desktop : desktops)
        for (const auto& [node, holder] : desktop->*Peeked(HoldersTag {})) {
            if (!holder) continue;
            const ContentWindowHolder::Window window = holder->*Peeked(HolderWindowTag {});
            if (!window) continue;
            Veko::Interface::ContentWindowI* content = window.get();
            seen += " " + platform::WideToUtf8(window->GetType()) + " (" + typeid(*content).name() + ")";
            if (window->GetType() != type || std::string(typeid(*content).name()) != typeid(Window).name()) continue;
            cells.emplace_back(static_cast<Window*>(dynamic_cast<void*>(content)), holder->GetPageWindow());
        }
    return cells;
}

}  // namespace desktopcells
