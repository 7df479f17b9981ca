// CDlgSettingSystem: the container of the tree root "公共参数" (category 0). Its pages, with
// their ids: the update and start-up page (0), the colour page (1), the shortcut-key page (2),
// the status-bar page (3) and the indicator e-mail page (4).
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/windlg.h"
#include "settings/colors/DlgSetColor.h"
#include "settings/dialog/SettingsContainer.h"
#include "settings/pages/DlgSettingEmail.h"
#include "settings/pages/DlgSettingStatusbar.h"
#include "settings/shortcut/DlgSettingShortCut.h"
#include "settings/update/DlgSettingUpdate.h"

namespace zrconfig {

// The open mode of the colour page asked for by message 1025 ("设置显示颜色和线型").
inline constexpr int ColorLineMode = 4;

class CDlgSettingSystem : public CSettingsContainer {
public:
    static constexpr UINT TemplateId = 12006;
    static constexpr int UpdatePage = 0;
    static constexpr int ColorPage = 1;
    static constexpr int ShortcutPage = 2;
    static constexpr int StatusbarPage = 3;
    static constexpr int EmailPage = 4;

    CDlgSettingSystem() : CSettingsContainer(TemplateId, 0) {}

    static platform::DialogTemplate Template();

    void SetDefaultShortcut(const std::wstring& text) { m_defaultShortcut = text; }
    void SetRequest(int pageId, int mode)
    {
        m_requestedPage = pageId;
        m_openMode = mode;
    }

    CSettingsPage* PageOfId(int pageId) override;

    CDlgSettingUpdate& UpdatePageObject() { return m_update; }
    CDlgSettingStatusbar& StatusbarPageObject() { return m_statusbar; }
    CDlgSettingShortCut& ShortcutPageObject() { return m_shortcut; }
    CDlgSetColor& ColorPageObject() { return m_color; }
    CDlgSettingEmail& EmailPageObject() { return m_email; }

protected:
    BOOL OnInitDialog() override;
    std::vector<PageLabel> Rows() const override;
    std::vector<PageLabel>& Table() const override;
    std::vector<CSettingsPage*> SaveOrder() override;
    void BeforeShow(int pageId, bool creating) override;

private:
    CDlgSettingUpdate m_update;
    CDlgSettingStatusbar m_statusbar;
    CDlgSettingShortCut m_shortcut;
    CDlgSetColor m_color;
    CDlgSettingEmail m_email;
    int m_openMode { 0 };
    std::wstring m_defaultShortcut;
};

}  // namespace zrconfig
