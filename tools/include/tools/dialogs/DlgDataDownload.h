// CDlgDataDownload (template 20026, "下载数据"): K-line history fetched ahead for the instruments
// the user ticks. One tree offers the data types (日线, 60分钟, 5分钟), the other the user's market
// tree: categories, their blocks and each block's instruments (those the quote tables know and
// whose name holds no "指数"). "开始下载" asks the quote subscription service for the newest
// history of every ticked instrument of a block directly below a category, in every ticked type;
// it counts requests, never waits for answers.
//
// Ticking an item ticks or unticks everything below it, and each item above is ticked exactly
// while all its children are.
//
// Threads: the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "platform/afx/afxcmn.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/ui/MarketTree.h"

namespace zrtools {

class CDlgDataDownload : public CDialog {
public:
    static constexpr int TemplateId = 20026;
    static constexpr int TypeTreeId = 20047;
    static constexpr int StockTreeId = 3019;
    static constexpr int ProgressId = 20045;
    static constexpr int StatusId = 20052;
    static constexpr int ProgressTextId = 20053;

    explicit CDlgDataDownload(CWnd* parent = nullptr);

    static const platform::DialogTemplate& Template();

    // The ticked instruments taking part times the ticked types; sets the progress range.
    int CountRequests();
    void StartDownload();

    CTreeCtrl& TypeTree() { return m_types; }
    CTreeCtrl& StockTree() { return m_stocks; }
    // Ticks an item as a click on its box does, with everything below and above it.
    void TickItem(HTREEITEM item, bool ticked);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnStockTreeClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    // What an item of the instrument tree stands for.
    struct Entry {
        bool blockNode { false };  // a childless node with a block
        bool instrument { false };
        Veko::STKPTR stock;
    };

    void FillNodes(const std::vector<MarketTreeNode>& nodes, HTREEITEM parent);
    HTREEITEM AddItem(const std::wstring& text, HTREEITEM parent, Entry entry);
    const Entry* EntryOf(HTREEITEM item) const;
    void SetSubtree(HTREEITEM item, bool ticked);
    void UpdateAncestors(HTREEITEM item);
    bool AllChildrenTicked(HTREEITEM item) const;
    std::vector<Veko::STKPTR> TickedInstruments() const;
    std::vector<const wchar_t*> TickedTypes() const;

    CTreeCtrl m_types;
    CTreeCtrl m_stocks;
    CProgressCtrl m_progress;
    HTREEITEM m_typeItems[3] {};
    std::vector<Entry> m_entries;
};

}  // namespace zrtools
