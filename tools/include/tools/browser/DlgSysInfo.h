// CDlgSysInfo (template 12018, "系统信息"): a modal window holding a "CEFWeb" content window on
// the instruction's "URL". Its two data units are registered in the container under new GUIDs
// from its construction to its destruction, as the window's persistent and transient data.
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <string>

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"

namespace zrtools {

class CDlgSysInfo : public CDialogEx {
public:
    static constexpr int TemplateId = 12018;

    explicit CDlgSysInfo(CWnd* parent = nullptr);
    ~CDlgSysInfo() override;

    static const platform::DialogTemplate& Template();
    void SetCaption(const std::wstring& caption) { m_caption = caption; }
    void SetParams(const std::map<std::wstring, std::wstring>& params) { m_params = params; }
    // Made modeless, for the tests; the instruction runs it modally.
    bool CreateInfo(CWnd* parent);

    const std::wstring& PersistentDataID() const { return m_persistentID; }
    const std::wstring& TransientDataID() const { return m_transientID; }
    Veko::Interface::ContentWindowI* ContentWindow() const { return m_window.get(); }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    std::wstring m_caption;
    std::map<std::wstring, std::wstring> m_params;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_window;
    std::wstring m_persistentID;
    std::wstring m_transientID;
};

void RunSystemInfo(const std::wstring& caption, const std::map<std::wstring, std::wstring>& params);

}  // namespace zrtools
