// CLogUISvc ("Veko.Platform.Service.LogUISvc"): the trade log service. It keeps the short log of
// at most 500 lines (oldest first) and routes each trade notice to the all-log window "日志窗口",
// the passing tip "交易提示" (when asked and the trade settings let it pop up) and the log dialog of
// the newest "LogUI" window. The two windows are made on first use and kept by the application
// object.
//
// Threads: AddLog, GetLogCount and GetLog on any thread, under m_lock, which guards m_lines only
// (the post after a line is queued, so no handler runs inside it); ShowTradeTip on the
// user-interface thread.
#pragma once

#include <deque>
#include <string>

#include "sdk/component/LogUISvcI.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Service {

class CLogUISvc : public Kernel::ServiceInterface, public Interface::LogUISvcI {
public:
    static constexpr std::size_t LineLimit = 500;

    CLogUISvc();

    void ShowTradeTip(int kind, const std::wstring& text, const Json::Value& account, bool showTip) override;
    void AddLog(int unused, const std::wstring& text, const std::wstring& time) override;
    int GetLogCount() override;
    bool GetLog(int index, std::wstring& time, std::wstring& text) override;

private:
    struct TradeLogEntry {
        std::wstring time;
        std::wstring text;
    };

    std::deque<TradeLogEntry> m_lines;
    Utility::RecMutex m_lock;
};

}  // namespace Veko::Service

namespace zrtools {

// The slot's maker: a new service.
Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> MakeLogUISvc();

}  // namespace zrtools
