// The indicator tree "请选择指标" (template 9016): every formula indicator under its group, for
// the multi-stock window that opened it. Choosing one (OK or a double click) sends
// {"Function": "ChangeTechIndex", "Identity": name[, "SubGraphIdx": index]} to every window of
// every pair of that window. One dialog per process, made modeless on first opening and kept;
// OK hides it and lets go of its target.
//
// The dialog does not own its target: the target tells it when it goes (ForgetTarget), and a
// dialog without a target applies nothing.
//
// User-interface thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "charts/trendindex/IndicatorGroups.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContentWindowI;
}
struct NMHDR;

namespace zrgraph {

inline constexpr UINT IndexTreeTemplateId = 9016;

// What the dialog needs of the window that opened it.
class IndexTreeTargetI {
public:
    using WindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    virtual ~IndexTreeTargetI() = default;
    // The sub-graph the change is for; 0 or less for none in particular.
    virtual int IndexTreeSubGraph() = 0;
    // The window pairs; either window of a pair may be empty.
    virtual std::vector<std::pair<WindowHandle, WindowHandle>> IndexTreeWindowPairs() = 0;
    // Overwritten with the chosen indicator.
    virtual void SetIndexTreeIndicator(const std::wstring& name) = 0;
};

class CDlgIndexTree : public CDialogEx {
public:
    static constexpr int IdTree = 3119;

    CDlgIndexTree();
    ~CDlgIndexTree() override;

    // Makes the window on first use, takes `target` and shows the dialog.
    void Open(IndexTreeTargetI* target);
    // Called by a target that goes away; the dialog then applies nothing for it.
    void ForgetTarget(const IndexTreeTargetI* target);
    IndexTreeTargetI* Target() const { return m_target; }

    // The catalogue read when the window is made; the formula engine's by default.
    void SetCatalogue(std::function<IndicatorGroupMap()> catalogue) { m_catalogue = std::move(catalogue); }

    CTreeCtrl& Tree() { return m_tree; }
    const std::wstring& ChosenName() const { return m_chosen; }
    const std::map<std::wstring, std::wstring>& NameMap() const { return m_names; }
    // The tree's icons; empty when the picture file was missing.
    int ImageCount() const { return m_images.GetSafeHandle() ? m_images.GetImageCount() : 0; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnOKClicked();
    afx_msg void OnTreeDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void Apply(bool fromOk);

    std::map<std::wstring, std::wstring> m_names;
    CTreeCtrl m_tree;
    std::wstring m_chosen;
    CImageList m_images;
    CBitmap m_icons;
    IndexTreeTargetI* m_target { nullptr };
    std::function<IndicatorGroupMap()> m_catalogue;
};

// The process's one dialog.
CDlgIndexTree& GetIndexTreeDialog();

}  // namespace zrgraph
