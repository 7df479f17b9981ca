// The login dialog's reports as texts a test compares: the progress step with its argument
// ("18 2000", "9 <file>" with the step-9 name taken over), "done", or "error <text> <lParam>"
// with the text taken out of the container's string table.
#pragma once

#include <string>
#include <vector>

#include "LoginStage.h"
#include "sdk/kernel/ContainerI.h"
#include "service/LoginMessages.h"

namespace logintest {

class ReportReader {
public:
    ReportReader(ReportWindow& window, Veko::Interface::ContainerI& container) : m_window(window), m_container(container) {}

    // What reached the window since the last call, after pumping the thread's messages.
    std::vector<std::wstring> Take()
    {
        const auto messages = m_window.Messages();
        std::vector<std::wstring> reports;
        for (; m_seen < messages.size(); ++m_seen) {
            const auto& m = messages[m_seen];
            if (m.message == Veko::Login::WM_LOGIN_PROGRESS) {
                std::wstring text = std::to_wstring(m.wParam);
                if (m.wParam == 9) text += L" " + m.fileName;
                else if (m.lParam != 0) text += L" " + std::to_wstring(m.lParam);
                reports.push_back(text);
            } else if (m.message == Veko::Login::WM_LOGIN_DONE) {
                reports.push_back(L"done");
            } else if (m.message == Veko::Login::WM_LOGIN_ERROR) {
                reports.push_back(L"error " + m_container.TakeString(static_cast<std::int32_t>(m.wParam)) + L" " +
                                  std::to_wstring(m.lParam));
            }
        }
        return reports;
    }

private:
    ReportWindow& m_window;
    Veko::Interface::ContainerI& m_container;
    std::size_t m_seen { 0 };
};

}  // namespace logintest
