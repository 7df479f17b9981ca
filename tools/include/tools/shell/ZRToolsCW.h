// ZRToolsCW: the tools component's content-window provider. It publishes seven types ("LogUI",
// "LogUI6", "Web", "WebNews", "Search", "CEFWeb", "CEFWebNews") and makes the trade log and
// web windows through their slots of ToolsMakers; "Search" is listed and never made. The frame
// also asks for "VekoWeb" and "VekoWebNews", which it names the embedded web page by: they are
// made as "CEFWeb" and "CEFWebNews", and stay off the list.
//
// A news window's data unit gets the news page address, "NewsPageURL" of Cfg/Tools.json.
//
// Threads: the user-interface thread; a window's data unit is changed only under its lock.
#pragma once

#include <memory>
#include <string>

#include "sdk/component/ContentWindowProviderI.h"

namespace zrtools {

// The news page when Tools.json has none.
inline constexpr const wchar_t* DefaultNewsPageURL = L"https://www.veko-terminal.example/news/";

class ZRToolsCW : public Veko::Interface::ContentWindowProviderI {
public:
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> CreateContentWindow(
        const std::wstring& type, Veko::Interface::ContentWindowParams& params) override;
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetContentWindowTypes() override;
};

// "NewsPageURL" of Cfg/Tools.json when it is a text, else the built-in address.
std::wstring NewsPageAddress();

}  // namespace zrtools
