// CSettingsContainer: what the two page containers of the settings dialog share. A container
// is a child dialog over the settings dialog's page area; it owns its pages (its derived class
// holds them as members), knows each page's position, label and id from its label table,
// creates a page's window on first show, shows one page at a time, and fans the dialog's OK
// (save), "恢复默认" and validation out to its pages.
//
// The label tables are process-wide, one per container class, rebuilt each time the dialog
// builds its tree. Threads: the user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"

namespace zrconfig {

class CSettingsPage;

struct PageLabel {
    int pageId;
    std::wstring label;
};

// Called before each page's save with the container's category and the page id; for tests.
using PageSaveObserver = std::function<void(int category, int pageId)>;
void SetPageSaveObserver(PageSaveObserver observer);

class CSettingsContainer : public CDialogEx {
public:
    CSettingsContainer(UINT templateId, int category) : CDialogEx(templateId, nullptr), m_category(category) {}

    int Category() const { return m_category; }

    // Clears the label table and fills it again.
    void RebuildTables();
    // The page id at a position (-1 for none; `label` is then left as it was).
    int LabelAt(int position, std::wstring& label) const;
    // The position of a page; 0 when no row has it.
    int PositionOf(int pageId) const;
    // Creates the page's window on first use, shows it and hides the others; a position
    // without a row, or a page whose window cannot be made, changes nothing.
    void ShowPageAt(int position);

    // Saves every page whose window exists, in the container's order.
    void OnOK() override;
    // "恢复默认" of every page whose window exists and is visible, in the same order.
    void RestoreDefaults();

    // Set before the container's window is created.
    void SetRequestedPage(int pageId) { m_requestedPage = pageId; }
    int CurrentPosition() const { return m_currentPosition; }
    int CurrentPageId() const { return m_currentPageId; }

    // The page of an id, null for none.
    virtual CSettingsPage* PageOfId(int pageId) = 0;

protected:
    // The label table's rows in position order.
    virtual std::vector<PageLabel> Rows() const = 0;
    virtual std::vector<PageLabel>& Table() const = 0;
    // Every page in the order of the saves and restores.
    virtual std::vector<CSettingsPage*> SaveOrder() = 0;
    // Runs before a page shows: `creating` while its window does not exist yet.
    virtual void BeforeShow(int, bool) {}

    void OnCancel() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

    int m_requestedPage { -1 };

private:
    const int m_category;
    int m_currentPosition { 0 };
    int m_currentPageId { 0 };
};

}  // namespace zrconfig
