/*
 * Loads the INI files of a block directory into blocks of the store and gathers leaves for a
 * category tree. LoadBlockDirectory clears the leaves, walks the index section by section and then
 * loads one fixed file. Each block file goes through a SpecialBlockFile, whose Set must come
 * before Load, because Load takes the section name, block id and category from it. Loading only
 * gathers leaves; Get shows them once Build has copied them into the tree.
 */
#include "blocks/FeaturedBlocks.h"

#include <filesystem>
#include <mutex>
#include <set>

#include "blocks/BlockMgr.h"
#include "blocks/ProfileSections.h"
#include "extdata/ExtFileNames.h"
#include "sdk/util/ProfileLists.h"
#include "platform/paths.h"
#include "sdk/util/TextFormat.h"
#include "sdk/util/TextSplit.h"
#include "tables/MarketTable.h"

namespace Veko {
namespace {

using Guard = std::lock_guard<Utility::RecMutex>;

constexpr std::size_t IndexStep = 32768;
constexpr std::size_t BlockFileStep = 8192;
// Values of this length or more would not fit the 256-character buffers the index is read
// with; such entries are skipped as they always were.
constexpr std::size_t ValueLimit = 255;

std::wstring InFolder(const std::wstring& folder, const std::wstring& fileName) { return folder + L"/" + fileName; }

// Block ids come from downloads and become file names, which must stay in the folder.
bool IsSafeBlockId(const std::wstring& id) { return IsPlainFileName(id); }

// The indices i of the section's "blockID<i>" keys, 1 to count, spelled as "blockID%d" spells
// them; a huge count walks only the keys present.
std::set<long long> ListedIndices(const ProfileSections::SectionValues& values, long long count)
{
    static const std::wstring prefix = L"blockid";
    std::set<long long> indices;
    for (const auto& [key, value] : values.Entries()) {
        const std::wstring folded = ProfileSections::FoldKey(key);
        // At most ten characters may follow the prefix, so the number always fits a long long and
        // std::stoll cannot overflow.
        if (!folded.starts_with(prefix) || folded.size() == prefix.size() || folded.size() > prefix.size() + 10) continue;
        const std::wstring digits = folded.substr(prefix.size());
        // A leading zero is refused because the caller looks the key up again by its plain number:
        // "blockID07" would give 7 and then be sought as "blockID7". This also rules out index 0.
        if (digits.front() == L'0' || digits.find_first_not_of(L"0123456789") != std::wstring::npos) continue;
        const long long index = std::stoll(digits);
        if (index <= count) indices.insert(index);
    }
    return indices;
}

}  // namespace

SpecialBlockTree& SpecialBlockTree::Instance()
{
    static SpecialBlockTree tree;
    return tree;
}

void SpecialBlockTree::ClearLeaves()
{
    Guard guard(m_lock);
    // The lists return to null, which append turns into an array; a category without leaves
    // therefore gets a null Children in Build. m_tree is left alone, so readers keep the previous
    // tree until the next Build.
    m_regional = Json::Value();
    m_industry = Json::Value();
    m_theme = Json::Value();
}

void SpecialBlockTree::AddLeaf(const std::wstring& category, const std::wstring& blockId, const std::wstring& name)
{
    Guard guard(m_lock);
    Json::Value* leaves = category == L"地域" ? &m_regional
                          : category == L"行业" ? &m_industry
                          : category == L"主题" ? &m_theme
                                                 : nullptr;
    if (!leaves) return;
    Json::Value leaf(Json::objectValue);
    leaf[L"BlockID"] = blockId;
    leaf[L"Name"] = name;
    leaf[L"Type"] = L"Leaf";
    leaves->append(std::move(leaf));
}

void SpecialBlockTree::Build()
{
    Guard guard(m_lock);
    const auto branch = [](const wchar_t* name, const Json::Value& leaves) {
        Json::Value object(Json::objectValue);
        object[L"Name"] = name;
        object[L"Type"] = L"Branch";
        object[L"Children"] = leaves;
        return object;
    };
    Json::Value tree(Json::arrayValue);
    tree.append(branch(L"地域板块", m_regional));
    tree.append(branch(L"行业板块", m_industry));
    tree.append(branch(L"主题板块", m_theme));
    m_tree = std::move(tree);
}

Json::Value SpecialBlockTree::Get() const
{
    Guard guard(m_lock);
    return m_tree;
}

void SpecialBlockFile::Set(const std::wstring& name, const std::wstring& blockId, const std::wstring& category)
{
    Guard guard(m_lock);
    Name = name;
    BlockID = blockId;
    Category = category;
}

void SpecialBlockFile::Load(const std::wstring& path)
{
    Guard guard(m_lock);
    std::error_code error;
    // The overload with an error code reports failure as false instead of throwing. Leaving here
    // comes before GetOrCreateBlock, so no block is made for a missing file.
    if (!std::filesystem::is_regular_file(platform::ToFileSystemPath(path), error)) return;

    std::vector<STKPTR> stocks;
    const std::vector<std::wstring> lines = Utility::ReadProfileSectionLines(path, Name, BlockFileStep);
    {
        // The table lock ends with this inner scope, before the block and the tree are touched.
        MarketTable& table = m_store.Table();
        Guard tableGuard(table.TableLock);
        for (const std::wstring& line : lines) {
            std::vector<std::wstring> fields;
            // A line such as "1=8,IF2401" gives the fields 1, 8 and IF2401; the first is only the
            // key and is not used.
            if (!SplitText(line, L"=,", fields) || fields.size() < 3) continue;
            const MarketRecord* market = table.FindMarket(WStringToInt(fields[1]));
            if (!market) continue;
            Guard items(market->ItemsLock);
            const ItemRecord* item = market->GetItem(market->FindItemIndex(fields[2]));
            if (!item) continue;
            // The key is built from the table's record rather than from the line, so it carries
            // the table's own spelling, market and serial.
            stocks.emplace_back(item->Data.MarketID, item->Data.VKCode, item->Data.Market, item->Data.Serial);
        }
    }

    // The block and its leaf are made even if no line yielded an instrument; the block then
    // receives an empty list.
    const auto block = m_store.GetOrCreateBlock(BlockID);
    m_tree.AddLeaf(Category, BlockID, Name);
    block->SetName(Name);
    block->SetLongName(Name);
    block->SetTitle(Category);
    block->SetStocks(stocks);
    block->SetSource(L"Mix");
    block->SetProperty(BlockMgr::CategoryKey, L"特色板块");
}

void SpecialBlocks::LoadIndex(const std::wstring& folder)
{
    const std::wstring index = InFolder(folder, L"block.ini");
    for (const std::wstring& section : Utility::ReadProfileSectionNames(index, IndexStep))
        LoadIndexSection(folder, section);
}

void SpecialBlocks::LoadIndexSection(const std::wstring& folder, const std::wstring& section)
{
    const ProfileSections::SectionValues values(InFolder(folder, L"block.ini"), section, IndexStep);
    // The section's size bounds the indices. Without it, or with a value below 1, the section
    // loads nothing.
    const std::wstring* size = values.Find(L"size");
    if (size && size->size() >= ValueLimit) return;
    const long long count = size ? WStringToInt(*size) : 0;
    if (count < 1) return;
    // Indices come in ascending order whatever their order in the file. With size 3 and the keys
    // blockID1, blockID5 and blockID3, blocks 1 and 3 are loaded.
    for (const long long index : ListedIndices(values, count)) {
        const std::wstring* name = values.Find(L"block" + std::to_wstring(index));
        const std::wstring* id = values.Find(L"blockID" + std::to_wstring(index));
        // id cannot be null, since the index was taken from a key that is present and Find folds
        // case the same way. The name key may be absent, which gives an empty name.
        if ((name && name->size() >= ValueLimit) || id->size() >= ValueLimit || !IsSafeBlockId(*id)) continue;
        SpecialBlockFile file(m_store, m_tree);
        // The id 2001 becomes block "Special_2001", read from "2001.ini", and the section name
        // serves as its category.
        file.Set(name ? *name : std::wstring(), L"Special_" + *id, section);
        file.Load(InFolder(folder, *id + L".ini"));
    }
}

void SpecialBlocks::LoadBlockFile(const std::wstring& folder, const std::wstring& category, const std::wstring& blockId,
                                  const std::wstring& name, const std::wstring& fileName)
{
    SpecialBlockFile file(m_store, m_tree);
    file.Set(name, blockId, category);
    file.Load(InFolder(folder, fileName));
}

std::wstring BlockMgr::DefaultBlockDirectory() { return platform::JoinPath(platform::GetInstallRoot(), L"Cfg\\Block"); }

void BlockMgr::LoadBlockDirectory(const std::wstring& folder) { LoadBlockDirectory(folder, SpecialBlockTree::Instance()); }

void BlockMgr::LoadBlockDirectory(const std::wstring& folder, SpecialBlockTree& tree)
{
    // Held from the clearing to the last file, so two loads through this store cannot mix their
    // leaves.
    std::lock_guard guard(m_lock);
    tree.ClearLeaves();
    SpecialBlocks loader(*this, tree);
    loader.LoadIndex(folder);
    // The category "1" is none of the three that AddLeaf accepts, so this block is stored without
    // a leaf in the tree.
    loader.LoadBlockFile(folder, L"1", L"Special_1000", L"国内期货主力", L"1000.ini");
}

}  // namespace Veko
