/*
 * Binds five system setting pages to their ids, labels and save order, and opens the dialog on a
 * requested page. It hooks into the container's page switching to prepare the shortcut and colour
 * pages.
 */
#include "settings/dialog/DlgSettingSystem.h"

#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

platform::DialogTemplate CDlgSettingSystem::Template() { return ContainerTemplate(TemplateId); }

CSettingsPage* CDlgSettingSystem::PageOfId(int pageId)
{
    switch (pageId) {
    case UpdatePage: return &m_update;
    case ColorPage: return &m_color;
    case ShortcutPage: return &m_shortcut;
    case StatusbarPage: return &m_statusbar;
    case EmailPage: return &m_email;
    default: return nullptr;
    }
}

std::vector<PageLabel> CDlgSettingSystem::Rows() const
{
    return { { UpdatePage, L"系统设置" }, { ColorPage, L"颜色设置" }, { ShortcutPage, L"快捷键设置" },
             { StatusbarPage, L"状态栏设置" }, { EmailPage, L"指标电邮设置" } };
}

std::vector<PageLabel>& CDlgSettingSystem::Table() const
{
    static std::vector<PageLabel> table;
    return table;
}

// The save order differs from the row order: colour is the second row but is saved last.
std::vector<CSettingsPage*> CDlgSettingSystem::SaveOrder() { return { &m_update, &m_statusbar, &m_shortcut, &m_email, &m_color }; }

BOOL CDlgSettingSystem::OnInitDialog()
{
    CSettingsContainer::OnInitDialog();
    // A negative request opens the first row. PositionOf also answers 0 for an id it does not
    // find, so an unknown request ends on the same row.
    ShowPageAt(m_requestedPage < 0 ? 0 : PositionOf(m_requestedPage));
    return TRUE;
}

void CDlgSettingSystem::BeforeShow(int pageId, bool creating)
{
    // A first showing calls this twice, before the window is created and again after. The scheme
    // name is therefore set before creation, while the colour mode is applied with the window in
    // place.
    if (creating) {
        if (pageId == ShortcutPage) m_shortcut.SetSchemeName(m_defaultShortcut);
        return;
    }
    if (pageId == ColorPage && m_openMode == ColorLineMode) m_color.ModeFourStep();
}

}  // namespace zrconfig
