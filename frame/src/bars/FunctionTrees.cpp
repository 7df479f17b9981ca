// The function tree's three trees: varieties (the user's market tree, the custom blocks and the
// section blocks), indicators (the formula engine's, by group) and news types; what choosing
// or clicking in them runs, and the group images that follow folding.
#include "frame/bars/DlgFunctionTree.h"

#include "frame/bars/NavigationEntries.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/panels/VarietyTreeFill.h"
#include "platform/commctrl.h"
#include "platform/commctrl_treeview.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/quote/Block.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::BaseQuoteDataSvcI;

// Roots carry no number, so they are never taken for the first indicator or news type.
constexpr DWORD_PTR NoNumber = ~DWORD_PTR(0);
constexpr std::int16_t TechnicalKind = 1;

Veko::Utility::Handle<BaseQuoteDataSvcI> BaseData()
{
    return Veko::Kernel::GetNamedService<BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

std::wstring TypeName(const Json::Value& record) { return JsonGetWString(record, L"infoTypeName", L""); }

// A missing, scalar or empty childList counts as no children. BuildNewsTree and OnNewsClick share
// this test, so a type drawn as a group is also one that a click does not open.
bool HasChildren(const Json::Value& record)
{
    const Json::Value& children = JsonGetMember(record, L"childList");
    return (children.isArray() || children.isObject()) && children.size() > 0;
}

}  // namespace

// The block id is remembered only when there is one and the insertion worked. Items without an id
// act as headings: BlockIdOf finds nothing for them and choosing them runs nothing.
HTREEITEM CDlgFunctionTree::InsertVariety(const std::wstring& text, int image, HTREEITEM parent, const std::wstring& blockId)
{
    const HTREEITEM item = m_treeVariety.InsertItem(text.c_str(), image, image, parent, TVI_LAST);
    if (item && !blockId.empty()) m_mapItemBlocks[item] = blockId;
    return item;
}

// An empty string is the answer for an item that has no block. The lookup does not add an entry to
// the map.
std::wstring CDlgFunctionTree::BlockIdOf(HTREEITEM item) const
{
    const auto found = m_mapItemBlocks.find(item);
    return found == m_mapItemBlocks.end() ? std::wstring() : found->second;
}

// Empties the tree and each list that belongs to it, then lets FillVarietyTree insert the items
// through InsertVariety. It can be called again at any time, and does nothing while the control
// has no window.
void CDlgFunctionTree::BuildVarietyTree()
{
    if (!m_treeVariety.m_hWnd) return;
    // Deleting items can move the selection and so send selection messages for items about to
    // vanish. The flag makes OnVarietySelchanged ignore them; without it a rebuild could switch
    // the user's block.
    m_bRebuilding = true;
    m_treeVariety.DeleteAllItems();
    m_bRebuilding = false;
    // The keys are handles of the items just deleted. The control may use the same handle value
    // again, so a stale entry could give a new item the wrong block.
    m_mapItemBlocks.clear();
    m_vecMarketNodes.clear();
    m_vecCustomBlockIds.clear();
    for (auto& ids : m_vecSectionBlockIds) ids.clear();

    const auto service = BaseData();
    // Without the quote data service only the custom root shows: nothing below it can be named.
    if (!service) {
        InsertVariety(L"自定义板块", FoldedGroup, TVI_ROOT, L"");
        return;
    }
    VarietyTreeContent content;
    // The callback returns the handle of the new item, so that it can serve as the parent of items
    // inserted later.
    FillVarietyTree(*service, content, [this](const std::wstring& text, int image, HTREEITEM parent, const std::wstring& id) {
        return InsertVariety(text, image, parent, id);
    });
    // The lists are taken over after the fill. Until then m_vecMarketNodes is empty, which keeps
    // OnVarietySelchanged quiet while items are still being inserted.
    m_vecMarketNodes = std::move(content.marketNodes);
    m_vecCustomBlockIds = std::move(content.customBlockIds);
    m_vecSectionBlockIds = std::move(content.sectionBlockIds);
}

void CDlgFunctionTree::OnVarietySelchanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (m_bRebuilding || m_vecMarketNodes.empty()) return;
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    const std::wstring identity = BlockIdOf(change->itemNew.hItem);
    if (identity.empty()) return;
    Json::Value entry(Json::objectValue);
    entry[L"Call"] = L"ChangeBlock";
    entry[L"Param"][L"BlockID"] = identity;
    RunItem(entry);
}

// Makes one root for each technical group and goes through the whole index list for each of them.
// The item numbers run on across the groups: if the first group shows 3 indicators they get 0 to
// 2, and the second group starts at 3.
void CDlgFunctionTree::BuildIndicatorTree()
{
    if (!m_treeIndicator.m_hWnd) return;
    m_mapIndicatorNames.clear();
    DWORD_PTR number = 0;
    const int groups = CalcIndexAdaptor::GetGroupNum(TechnicalKind);
    const int count = CalcIndexAdaptor::GetIndexCount();
    for (int i = 0; i < groups; ++i) {
        std::wstring groupName;
        GetCalcGroupName(TechnicalKind, i, groupName);
        const int groupId = CalcIndexAdaptor::GetGroupID(TechnicalKind, i);
        const HTREEITEM root = m_treeIndicator.InsertItem(groupName.c_str(), FoldedGroup, FoldedGroup, TVI_ROOT, TVI_LAST);
        m_treeIndicator.SetItemData(root, NoNumber);
        for (int position = 0; position <= count; ++position) {
            CalcIndexFields fields;
            if (!ReadCalcIndexInfo(CalcIndexAdaptor::GetIndexInfo(position), fields)) continue;
            // Three reasons to leave an indicator out: another kind, another group than this
            // root's, or a flag that hides it. Skipped positions use up no number.
            if (fields.kind != 1 || fields.group != groupId || (fields.flags & calcindex::HiddenFlags)) continue;
            const std::wstring name = GbkToWide(fields.name.c_str());
            // The label is kept whole; the tree cuts what does not fit.
            const std::wstring label = GbkToWide(fields.desc.c_str()) + L"(" + name + L")";
            const HTREEITEM item = m_treeIndicator.InsertItem(label.c_str(), LeafImage, LeafImage, root, TVI_LAST);
            // The number stored in the item is the key under which the next line files the name.
            // Both must use the same value, so the increment comes last.
            m_treeIndicator.SetItemData(item, number);
            m_mapIndicatorNames[number++] = name;
        }
    }
}

void CDlgFunctionTree::OnIndicatorSelchanged(NMHDR* header, LRESULT* result)
{
    *result = 0;
    if (m_mapIndicatorNames.empty()) return;
    const auto* change = reinterpret_cast<NMTREEVIEW*>(header);
    // A group root holds NoNumber, which is not a key of the map, so choosing a root ends at the
    // next line.
    const auto found = m_mapIndicatorNames.find(m_treeIndicator.GetItemData(change->itemNew.hItem));
    if (found == m_mapIndicatorNames.end()) return;
    Json::Value entry(Json::objectValue);
    entry[L"Call"] = L"ChangeTechIndex";
    entry[L"Param"][L"Identity"] = found->second;
    entry[L"Param"][L"InstructFrom"] = L"SearchResult";
    RunItem(entry);
}

// Numbers the item by the size of the map before its record goes in: the first gets 0, the next 1.
// This stays unique because records are only added between two clearings in BuildNewsTree.
HTREEITEM CDlgFunctionTree::InsertNews(const Json::Value& record, int image, HTREEITEM parent)
{
    const HTREEITEM item = m_treeNews.InsertItem(TypeName(record).c_str(), image, image, parent, TVI_LAST);
    const DWORD_PTR number = m_mapNewsRecords.size();
    m_treeNews.SetItemData(item, number);
    m_mapNewsRecords[number] = record;
    return item;
}

// Shows two levels below each group root: the types and their subtypes. The roots go in directly,
// not through InsertNews, so they have no record and cannot be opened by a click.
void CDlgFunctionTree::BuildNewsTree()
{
    if (!m_treeNews.m_hWnd) return;
    m_treeNews.DeleteAllItems();
    m_mapNewsRecords.clear();
    ForEachMember(m_jsonNewsGroups, [&](const Json::Value& group) {
        const Json::Value& obj = JsonGetMember(group, L"obj");
        const HTREEITEM root = m_treeNews.InsertItem(TypeName(obj).c_str(), FoldedGroup, FoldedGroup, TVI_ROOT, TVI_LAST);
        m_treeNews.SetItemData(root, NoNumber);
        ForEachMember(JsonGetMember(obj, L"childList"), [&](const Json::Value& type) {
            const HTREEITEM item = InsertNews(type, HasChildren(type) ? FoldedGroup : LeafImage, root);
            ForEachMember(JsonGetMember(type, L"childList"), [&](const Json::Value& sub) { InsertNews(sub, LeafImage, item); });
            // Expanding comes after the children are in, since an item without children has
            // nothing to expand.
            m_treeNews.Expand(item, TVE_EXPAND);
        });
        m_treeNews.Expand(root, TVE_EXPAND);
    });
}

// Works on clicks and not on selection, so clicking the selected type again opens it again. The
// click message names no item, so the item is found from the mouse position.
void CDlgFunctionTree::OnNewsClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    const DWORD position = ::GetMessagePos();
    // The halves are signed. On a monitor left of the main one x can be -100, which arrives as
    // 65436 and needs the cast to short to become -100 again.
    CPoint point(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position)));
    m_treeNews.ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = m_treeNews.HitTest(point, &flags);
    // TVHT_ONITEM covers the picture and the label. Clicks on the fold button, the indent or the
    // blank space beside the label are ignored.
    if (!item || !(flags & TVHT_ONITEM) || m_mapNewsRecords.empty()) return;
    const auto found = m_mapNewsRecords.find(m_treeNews.GetItemData(item));
    // Roots are not in the map, and a type with children is there for folding, so neither opens a
    // page.
    if (found == m_mapNewsRecords.end() || HasChildren(found->second)) return;
    Json::Value entry(Json::objectValue);
    entry[L"Call"] = L"ShowNaviPage";
    entry[L"Param"][L"NaviPageID"] = L"0";
    entry[L"Param"][L"TemplateCfg"][L"moduleName"] = L"NewsInfo";
    entry[L"Param"][L"NewsListData"] = found->second;
    RunItem(entry);
}

void CDlgFunctionTree::OnItemExpanded(NMHDR* header, LRESULT* result)
{
    *result = 0;
    // The tree is taken from the sender, so the handler is not bound to one of the trees. The
    // result is null when no window object is attached to that handle.
    auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandlePermanent(header->hwndFrom));
    if (!tree) return;
    const HTREEITEM selected = tree->GetSelectedItem();
    if (!selected) return;
    const int image = (tree->GetItemState(selected, TVIS_EXPANDED) & TVIS_EXPANDED) ? UnfoldedGroup : FoldedGroup;
    // The same picture is set for the plain and the selected state, so selecting an item does not
    // change it.
    tree->SetItemImage(selected, image, image);
}
