#include "settings/shell/SettingsTemplates.h"

#include <mutex>

#include "platform/afx/afxwin.h"
#include "settings/colors/DlgColorCfgName.h"
#include "settings/dialog/DlgMain.h"
#include "settings/dialog/DlgSettingIndexAll.h"
#include "settings/dialog/DlgSettingSystem.h"
#include "settings/select/DlgSelect.h"

namespace zrconfig {

platform::DialogTemplate ChildTemplate(UINT id, short cx, short cy)
{
    platform::DialogTemplate t(static_cast<int>(id), cx, cy, WS_CHILD | DS_CONTROL | WS_CLIPCHILDREN);
    t.Font(L"宋体", 11);
    return t;
}

platform::DialogTemplate PageTemplate(UINT id) { return ChildTemplate(id, PageWidth, PageHeight); }

platform::DialogTemplate ContainerTemplate(UINT id) { return ChildTemplate(id, PageWidth, PageHeight); }

void RegisterSettingsTemplates()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        auto& resources = AfxGetStaticResources();
        for (const platform::DialogTemplate& t :
             { CDlgMain::Template(), CDlgSettingSystem::Template(), CDlgSettingIndexAll::Template(),
               CDlgSettingUpdate::Template(), CDlgSetColor::Template(), CDlgSettingShortCut::Template(),
               CDlgSettingStatusbar::Template(), CDlgSettingEmail::Template(), CDlgSettingPublic::Template(),
               CDlgSettingKLine::Template(), CDlgSettingTrend::Template(), CDlgSettingTick::Template(),
               CDlgSettingInfoWin::Template(), CDlgSettingReport::Template(), CDlgColorCfgName::Template(), CDlgSelect::Template() })
            resources.Add(AfxResourceKind::Dialog, MAKEINTRESOURCEW(t.id), t);
    });
}

}  // namespace zrconfig
