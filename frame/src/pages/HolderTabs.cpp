// The holder's tab bar: the strip built from the cell's tab list, the tab lists that the user's
// dominant-contract file keeps for cells with a content id, and the "+" icon's product choice.
#include "frame/pages/ContentWindowHolder.h"

#include "HolderParts.h"
#include "frame/dialogs/DlgProductSelect.h"
#include "frame/pages/CellTabBar.h"
#include "sdk/component/ServiceGetter.h"
#include "frame/app/UsageEvents.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int TabBarHeight = 20;
// Counted each time the "+" icon opens the product choice.
constexpr int ProductSelectEvent = 216;

}  // namespace

void ContentWindowHolder::BuildTabBar(HWND pageWindow)
{
    m_tabBar = std::make_unique<CellTabBar>(pageWindow);
    m_captionHeight = ScaleY(TabBarHeight);
    m_tabBar->SetHeight(m_captionHeight);
    m_tabBar->AddEntries(m_tabData);
    m_tabBar->Paint();
}

// The file's list for the content id, followed by the cell's own icon entries; the cell keeps
// its own list when the file has no list (an array) for the id.
void ContentWindowHolder::MergeDominantContracts()
{
    const std::wstring path = DominantContractUserPath();
    const Json::Value file = path.empty() ? Json::Value() : Veko::Utility::ReadJsonFile(path, {});
    Json::Value merged = JsonGetValue(file, TabDataKey(m_contentId), Json::Value());
    if (!merged.isArray()) return;
    if (m_tabData.isArray() || m_tabData.isObject()) {
        for (const Json::Value& entry : m_tabData) {
            if (!entry.isObject()) continue;
            for (const Json::Value& member : entry) {
                if (member.isObject()) merged.append(entry);
            }
        }
    }
    m_tabData = merged;
}

void ContentWindowHolder::RunProductSelect()
{
    CountUsageEvent(ProductSelectEvent);
    CDlgProductSelect dialog;
    dialog.SetContentID(m_contentId);
    dialog.SetPageTabData(m_tabData);
    if (dialog.DoModal() != IDOK || !m_tabBar) return;

    const std::wstring previous = m_tabBar->TabDataAt(m_tabBar->GetPreviousIndex());
    m_tabBar->Clear();
    const Json::Value& list = dialog.GetResult();
    if (list.isArray() || list.isObject()) {
        const int last = static_cast<int>(list.size()) - 1;
        bool found = false;
        int n = 0;
        for (const Json::Value& entry : list) {
            if (entry.isObject()) {
                for (auto member = entry.begin(); member != entry.end(); ++member) {
                    const std::wstring data = holderparts::TextOfValue(*member);
                    m_tabBar->AddTab(member.name(), data);
                    const bool isPrevious = data == previous;
                    found = found || isPrevious;
                    // The tab shown before stays selected; without it, the last one is.
                    if (isPrevious || (n == last && !found)) {
                        DoCommand(L"TabChange", { { L"Data", data } });
                        m_tabBar->SetSelectedIndex(n);
                    }
                }
            }
            ++n;
        }
    }
    m_tabBar->Paint();
}
