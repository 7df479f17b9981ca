/*
 * Shows the quote blocks as a tree and posts a message when a block with stocks is selected. The
 * tree is filled on the first show, or on a block change message if it is still empty. Such
 * messages come in through OnVekoNotify, which passes them to the window by post, and
 * OnBlockDataMsg handles them there. Which top sections are open is kept outside the dialog, so a
 * later tree can restore it.
 */
#include "frame/panels/DlgBlockTree.h"

#include "frame/common/CMsg.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "frame/options/FrameOptions.h"
#include "frame/panels/CentreMailbox.h"
#include "frame/panels/PanelTemplates.h"
#include "frame/panels/VarietyTreeFill.h"
#include "frame/search/KeyboardSearch.h"
#include "frame/theme/FrameTheme.h"
#include "platform/commctrl.h"
#include "platform/commctrl_treeview.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/MsgCenterI.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/ThemeValues.h"

namespace {

using Veko::Interface::BaseQuoteDataSvcI;

constexpr int IconSize = 20;

// Holds the texts of the open top-level items. It is shared by all trees in the process and lives
// in memory only.
std::set<std::wstring> g_expandedSections;

Veko::Utility::Handle<BaseQuoteDataSvcI> BaseData()
{
    return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

std::size_t StockCount(BaseQuoteDataSvcI& service, const std::wstring& identity)
{
    const auto block = service.FindBlock(identity);
    // An unknown block counts as 0, the same as a block without stocks.
    return block ? block->GetStocks().size() : 0;
}

}  // namespace

BOOL CDlgBlockTree::PreTranslateMessage(MSG* msg)
{
    // The keyboard search of the top-level window gets each key first; TRUE tells the caller that
    // the message is used up.
    if (msg && ForwardKeyToSearch(::GetAncestor(GetSafeHwnd(), GA_ROOT), msg)) return TRUE;
    return CDialogEx::PreTranslateMessage(msg);
}

BEGIN_MESSAGE_MAP(CDlgBlockTree, CDialogEx)
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_MESSAGE(ThemeRefreshMsg, OnThemeChanged)
    ON_MESSAGE(CentreMessageMsg, OnBlockDataMsg)
    ON_NOTIFY(TVN_SELCHANGED, CDlgBlockTree::IdTree, OnTvnSelchanged)
    ON_NOTIFY(TVN_ITEMEXPANDED, CDlgBlockTree::IdTree, OnTvnItemexpanded)
    ON_NOTIFY(NM_CUSTOMDRAW, CDlgBlockTree::IdTree, OnNMCustomdraw)
    ON_NOTIFY(NM_CLICK, CDlgBlockTree::IdTree, OnNMClick)
    ON_NOTIFY(NM_DBLCLK, CDlgBlockTree::IdTree, OnNMDblclk)
END_MESSAGE_MAP()

CDlgBlockTree::CDlgBlockTree(CWnd* parent) : CDialogEx(BlockTreeTemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(BlockTreeTemplateId);
}

CDlgBlockTree::~CDlgBlockTree() { DetachHandler(); }

BOOL CDlgBlockTree::Create(CWnd* parent) { return CDialogEx::Create(BlockTreeTemplateId, parent); }

std::set<std::wstring>& CDlgBlockTree::ExpandedSectionsForTesting() { return g_expandedSections; }

BOOL CDlgBlockTree::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    {
        // OnVekoNotify reads this copy of the handle under the same lock, so setting and clearing
        // it must be locked too.
        std::lock_guard lock(m_windowLock);
        m_window = m_hWnd;
    }
    CMsg::GetInstance()->AddWindow(m_hWnd);

    RECT client;
    GetClientRect(&client);
    m_treeCtrl.Create(WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, client, this, IdTree);
    ApplyThemeColours();
    LoadIcons();
    if (const auto font = GetFrameFont(FrameFont::CommonSmall)) m_treeCtrl.SetFont(font.get(), FALSE);
    m_treeCtrl.SetItemHeight(static_cast<SHORT>(FrameOptions::Values().instrumentListRowHeight));
    // Subscribes only after the tree control exists.
    if (m_msgHandler && GetNormalMsgCenter()) m_msgHandler->AddMsg(MsgBlocksChanged);
    return TRUE;
}

void CDlgBlockTree::ApplyThemeColours()
{
    m_treeCtrl.SetTextColor(GetFrameColor(FrameColor::FrameText));
    m_treeCtrl.SetBkColor(GetFrameColor(FrameColor::FunctionTreeBackground));
    m_treeCtrl.Invalidate();
}

void CDlgBlockTree::LoadIcons()
{
    m_treeIcons.Create(IconSize, IconSize, ILC_COLOR24 | ILC_MASK, 2, 1);
    const std::wstring file = GetSkinFileOnDisk(L"导航栏", L"导航栏树图标");
    if (!file.empty()) {
        const HBITMAP bitmap = ::LoadImageW(HINSTANCE(), file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
        // The file is one strip of pictures that Add cuts into icons, with white as the
        // transparent colour. The image list is set even when the file is missing, and the tree
        // then has no icons to draw.
        if (bitmap && m_iconBitmap.Attach(bitmap)) m_treeIcons.Add(&m_iconBitmap, RGB(255, 255, 255));
    }
    m_treeCtrl.SetImageList(&m_treeIcons, TVSIL_NORMAL);
}

void CDlgBlockTree::OnSize(UINT type, int cx, int cy)
{
    CDialogEx::Default();
    (void)type;
    // A size message can arrive before OnInitDialog has made the tree, and a minimised window
    // reports 0 by 0.
    if (cx > 0 && cy > 0 && m_treeCtrl.m_hWnd) m_treeCtrl.MoveWindow(0, 0, cx, cy);
}

void CDlgBlockTree::OnShowWindow(BOOL, UINT)
{
    Default();
    // Fills the tree on the first show and leaves it alone on later ones. If the data service was
    // not there yet, the tree is still empty and the next show tries again.
    if (m_treeCtrl.m_hWnd && m_treeCtrl.GetCount() == 0) {
        BuildTree();
        RestoreExpandState();
    }
}

void CDlgBlockTree::OnDestroy()
{
    {
        std::lock_guard lock(m_windowLock);
        // Cleared before the window goes, so that messages arriving later are not posted to a dead
        // handle.
        m_window = HWND();
    }
    Default();
}

LRESULT CDlgBlockTree::OnThemeChanged(WPARAM, LPARAM)
{
    ApplyThemeColours();
    Invalidate();
    return 1;
}

HTREEITEM CDlgBlockTree::Insert(const std::wstring& text, int icon, HTREEITEM parent, const std::wstring& blockId)
{
    // The icon is given twice, for the normal and the selected state, so selecting an item does
    // not change its picture.
    const HTREEITEM item = m_treeCtrl.InsertItem(text.c_str(), icon, icon, parent, TVI_LAST);
    if (item) m_itemBlockIds[item] = blockId;
    return item;
}

void CDlgBlockTree::BuildTree()
{
    const auto service = BaseData();
    if (!service || !m_treeCtrl.m_hWnd) return;
    m_treeCtrl.DeleteAllItems();
    // The old item handles end with DeleteAllItems, so their ids must go too, or a reused handle
    // could find the wrong block.
    m_itemBlockIds.clear();
    VarietyTreeContent content;
    FillVarietyTree(*service, content, [this](const std::wstring& text, int icon, HTREEITEM parent, const std::wstring& id) {
        return Insert(text, icon, parent, id);
    });
    m_customBlockIds = std::move(content.customBlockIds);
    m_sectionBlockIds = std::move(content.sectionBlockIds);
    // Stored only after the fill. During the first fill it is still empty, and OnTvnSelchanged
    // therefore ignores selection changes raised by the inserts.
    m_marketNodes = std::move(content.marketNodes);
}

void CDlgBlockTree::RestoreExpandState()
{
    for (HTREEITEM item = m_treeCtrl.GetRootItem(); item; item = m_treeCtrl.GetNextSiblingItem(item)) {
        // Sections are matched by their text at the top level only, so a section whose text has
        // changed stays closed.
        if (!g_expandedSections.count(m_treeCtrl.GetItemText(item).str())) continue;
        m_treeCtrl.Expand(item, TVE_EXPAND);
        // OnTvnItemexpanded updates the selected item, which need not be this one, so the icon is
        // set here directly.
        ShowHeadingState(item);
    }
}

int CDlgBlockTree::SaveExpandState()
{
    // Ends the subscription for good, as only OnInitDialog adds it, so this call belongs to
    // closing the panel and not to saving in between.
    if (m_msgHandler) m_msgHandler->RemoveMsg(MsgBlocksChanged);
    // The set is rebuilt from nothing, so sections closed since the last save are forgotten.
    g_expandedSections.clear();
    for (HTREEITEM item = m_treeCtrl.GetRootItem(); item; item = m_treeCtrl.GetNextSiblingItem(item)) {
        if (m_treeCtrl.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)
            g_expandedSections.insert(m_treeCtrl.GetItemText(item).str());
    }
    return 0;
}

// Gives an empty string for a handle that is not known as well as for an item stored without a
// block, and callers treat both as nothing to show.
std::wstring CDlgBlockTree::BlockIdOf(HTREEITEM item) const
{
    const auto found = m_itemBlockIds.find(item);
    return found == m_itemBlockIds.end() ? std::wstring() : found->second;
}

void CDlgBlockTree::OnTvnSelchanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (m_marketNodes.empty()) return;
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    const std::wstring identity = BlockIdOf(change->itemNew.hItem);
    if (identity.empty()) return;
    const auto service = BaseData();
    // A block that is unknown or has no stocks is not announced, so the view keeps what it shows.
    if (!service || StockCount(*service, identity) == 0) return;
    if (const auto centre = GetNormalMsgCenter()) centre->Post(MsgShowBlock, Json::Value(identity), m_msgHandler.get());
}

void CDlgBlockTree::ShowHeadingState(HTREEITEM item)
{
    if (!item) return;
    // Reads the state the tree has now, so this must be called after an item is expanded or
    // closed.
    const int icon = (m_treeCtrl.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) ? OpenHeading : ClosedHeading;
    m_treeCtrl.SetItemImage(item, icon, icon);
}

void CDlgBlockTree::OnTvnItemexpanded(NMHDR*, LRESULT* result)
{
    ShowHeadingState(m_treeCtrl.GetSelectedItem());
    *result = 0;
}

void CDlgBlockTree::OnNMCustomdraw(NMHDR* header, LRESULT* result) { OnTreeCustomDraw(header, result); }

void CDlgBlockTree::OnTreeCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
    // This stage arrives only because the result below asks for item notifications. Selected and
    // focused items get the theme's colour in place of the system highlight.
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && (draw->nmcd.uItemState & (CDIS_SELECTED | CDIS_FOCUS)))
        draw->clrTextBk = GetFrameColor(FrameColor::ColumnTabSelected);
    *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
}

void CDlgBlockTree::OnNMClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const DWORD position = ::GetMessagePos();
    // The message position is in screen coordinates and can be negative on a monitor left of the
    // main one. The casts to short keep the sign: 0xFF9C becomes -100, not 65436.
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    m_treeCtrl.ScreenToClient(&point);
    const HTREEITEM item = m_treeCtrl.HitTest(point);
    if (!item) return;
    // One click anywhere on an item's row that HitTest accepts opens or closes it.
    m_treeCtrl.Expand(item, TVE_TOGGLE);
    // The tree tells of an expansion only the first time an item opens: the icon follows here.
    if (m_treeCtrl.ItemHasChildren(item)) ShowHeadingState(item);
}

void CDlgBlockTree::OnNMDblclk(NMHDR*, LRESULT* result) { *result = 0; }

void CDlgBlockTree::OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&)
{
    // Held over the post as well, so OnDestroy cannot clear the handle between reading it and
    // using it.
    std::lock_guard lock(m_windowLock);
    PostToWindow(m_window, CentreMessageMsg, m_itemPool, msg_item_s { msgId, payload });
}

LRESULT CDlgBlockTree::OnBlockDataMsg(WPARAM wParam, LPARAM lParam)
{
    msg_item_s item;
    if (!TakeCentreMessage(m_itemPool, wParam, lParam, item)) return 0;
    // Only an empty tree is filled here; one that has items keeps them, along with its selection
    // and open sections.
    if (item.msgId == MsgBlocksChanged && m_treeCtrl.m_hWnd && m_treeCtrl.GetCount() == 0) {
        BuildTree();
        RestoreExpandState();
    }
    return 0;
}
