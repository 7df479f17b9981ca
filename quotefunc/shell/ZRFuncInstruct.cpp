/*
 * Execute compares the instruction's name with fixed strings and hands the work to one of the
 * static functions here. View instructions become a JSON command with a "Function" member, sent to
 * the active content window, or a message posted to its parent. Block instructions change a custom
 * block through the quote data service and then tell the message centre. Point trading takes the
 * active instrument through the lock and login checks before it calls a trade add-in. Services are
 * looked up by name at each use and never kept, so a service may come or go between two
 * instructions.
 */
#include "shell/ZRFuncInstruct.h"

#include <cstdint>

#include "boards/TradeAddinRequests.h"
#include "controls/VKUIFunctions.h"
#include "options/trading/AddinRecord.h"
#include "platform/afx/afxwin.h"
#include "platform/winuser.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/component/VKTEngineI.h"
#include "sdk/component/VKTI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/quote/MarketCategory.h"
#include "shell/HiddenContractStore.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

using ZRFuncInstructWindow = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

// The block used when an instruction names none. Insertion and removal also fall back to it for an
// id without "CUSTOM_BLOCK_"; clearing refuses such an id.
static constexpr const wchar_t* ZRFuncInstructOwnBlock = L"CUSTOM_BLOCK_ID_3";
static constexpr std::uint32_t ZRFuncInstructOptionsChanged = 10000704;
static constexpr std::uint32_t ZRFuncInstructGridLines = 10000521;
static constexpr std::uint32_t ZRFuncInstructBlockChanged = 10000804;
static constexpr UINT ZRFuncInstructColumnDialogMsg = 10012;
static constexpr std::int32_t ZRFuncInstructInsertEvent = 224;

// Text that parses to a JSON object is read as one; other text goes unchanged to FromText, as
// "(2000,rb2705)" does. Callers take a negative MarketID as "no instrument given".
Veko::STKPTR ParseStockParameter(const std::wstring& text)
{
    Veko::STKPTR key;
    if (text.empty()) return key;
    const Json::Value parsed = ParseJsonText(text);
    if (parsed.isObject()) key.FromJson(parsed);
    else key.FromText(text);
    return key;
}

std::shared_ptr<Veko::Interface::InstructRecords> ZRFuncInstruct::GetInstructs(const InstructParams&)
{
    struct Row {
        const wchar_t* instruct;
        const wchar_t* name;
        const wchar_t* description;
    };
    // The names must match, letter for letter, the strings Execute compares with; a row added here
    // alone would be listed and do nothing.
    static const Row rows[] = {
        { L"HotSort", L"热点排名", L"热点排名" },
        { L"InsertCustomStock", L"加入自选板块",
          L"将指定品种加入指定自定义板块。品种通过\"Stock\"参数指定，板块通过\"BlockID\"参数指定。" },
        { L"RemoveCustomStock", L"从自选板块删除指定品种",
          L"将指定品种从指定自定义板块中删除。品种通过\"Stock\"参数指定，板块通过\"BlockID\"参数指定。" },
        { L"ClearBlock", L"清除板块中品种列表", L"将板块中品种列表清空。" },
        { L"ToFirstPage", L"报价翻到第一页", L"报价翻到第一页。" },
        { L"ToLastPage", L"报价翻到最后一页", L"报价翻到最后一页。" },
        { L"ReportFontExpand", L"报价页面字体缩放", L"报价页面字体缩放。" },
        { L"ReportShowGrid", L"报价网络表格显示/隐藏", L"报价网络表格显示/隐藏" },
        { L"PopupColumnMgrDlg", L"弹出报价栏目编辑窗口", L"弹出报价栏目编辑窗口" },
        { L"ShowPointTrade", L"显示点价下单", L"显示点价下单" },
        { L"ShowBatchOperation", L"批量操作", L"批量操作" },
        { L"ChangeSort", L"改变排序", L"改变排序" },
        { L"AddReportBlock", L"添加板块", L"添加板块" },
        { L"CloseReportBlock", L"关闭板块", L"关闭板块" },
    };
    auto records = std::make_shared<Veko::Interface::InstructRecords>();
    for (const Row& row : rows) {
        Veko::Interface::InstructRecord record { { L"Instruct", row.instruct },
                                                 { L"Name", row.name },
                                                 { L"Description", row.description } };
        // The test goes by position, not by name: the list is empty only for the first row, so a
        // row put before "HotSort" would become the one without "Searchable".
        if (!records->empty()) record[L"Searchable"] = L"false";
        records->push_back(std::move(record));
    }
    return records;
}

void ZRFuncInstruct::ExecuteJson(const std::wstring&, const Json::Value&, Json::Value&) {}

// Gives an empty handle both when the window service is missing and when it has no active window,
// so callers test just the handle.
static ZRFuncInstructWindow ZRFuncInstructActiveWindow()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    return windows ? windows->GetActiveWindow() : ZRFuncInstructWindow();
}

// Dereferences the window, so callers must test the handle first.
static bool ZRFuncInstructIsReportPage(const ZRFuncInstructWindow& window)
{
    const std::wstring& type = window->GetType();
    return type == L"VekoReport" || type == L"VekoOptionTReport";
}

// A window that does not implement Do2I is passed over silently, which lets callers send without
// knowing what kind of window is active.
static void ZRFuncInstructSend(const ZRFuncInstructWindow& window, Json::Value command)
{
    if (!window) return;
    if (const auto target = Veko::Utility::Handle<Veko::Interface::Do2I>::DynamicCast(window)) target->Do(command);
}

// Wraps a bare name for the overload above: "ToLastPage" is sent as {"Function": "ToLastPage"}.
static void ZRFuncInstructSend(const ZRFuncInstructWindow& window, const wchar_t* function)
{
    Json::Value command(Json::objectValue);
    command[L"Function"] = function;
    ZRFuncInstructSend(window, std::move(command));
}

static HWND ZRFuncInstructMainWnd()
{
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    return frame ? frame->GetMainWnd() : HWND();
}

// A null refreshActiveStock leaves the member out of the message altogether, which receivers can
// tell from false. Insertion sends false, removal true, and clearing a block leaves it out.
static void ZRFuncInstructSendBlockChanged(const std::wstring& block, const Json::Value* refreshActiveStock)
{
    const auto centre = ::GetNormalMsgCenter();
    if (!centre) return;
    Json::Value payload(Json::objectValue);
    payload[L"BlockID"] = block;
    if (refreshActiveStock) payload[L"RefreshActiveStock"] = *refreshActiveStock;
    centre->Send(ZRFuncInstructBlockChanged, payload, nullptr);
}

// The active window's instrument and block as it saves them into its persistent data.
static void ZRFuncInstructActiveStock(Veko::STKPTR& key, std::wstring& block)
{
    // Both results are reset first, so each early return below leaves market -1 and an empty
    // block, whatever the caller passed in.
    key = Veko::STKPTR(-1, L"", -1, -1);
    block.clear();
    const ZRFuncInstructWindow window = ZRFuncInstructActiveWindow();
    if (!window) return;
    // Must come before the data unit is read: the window writes its present selection there on
    // this command, and without it the unit could still hold an older one.
    window->DoCommand(L"SaveParam", {});
    const auto unit = window->GetPersistentDataUnit(0);
    if (!unit) return;
    const Json::Value data = unit->GetData();
    // Access by member name is valid only on an object or null value, so another kind of value has
    // to be turned away here. A member that is missing reads as null and fails the isString tests
    // below.
    if (!data.isObject()) return;
    if (data[L"ActiveStock"].isString()) key.FromText(data[L"ActiveStock"].asString());
    if (data[L"ActiveBlock"].isString()) block = data[L"ActiveBlock"].asString();
}

// Shows a short notice through another provider's instruction. When a service is missing only the
// notice is lost; the block edit that called this goes on.
static void ZRFuncInstructFlushNotice(const wchar_t* content)
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    const auto frame = Veko::Kernel::GetNamedService<Veko::Interface::UIFrameI, L"UIFrame">();
    if (!instructions || !frame) return;
    // Instruction parameters are all text, so the colour travels as "16777215" and the window
    // handle as a decimal number.
    Veko::Interface::InstructParams params { { L"颜色", std::to_wstring(0xFFFFFF) },
                                             { L"内容", content },
                                             { L"标题", L"提示" },
                                             { L"窗口句柄", std::to_wstring(static_cast<std::uint32_t>(frame->GetMainWnd())) } };
    instructions->Execute(L"FlushMSGBox", params, {});
}

// Adds the instrument to the custom block, or removes it; a new block is made on the way.
static void ZRFuncInstructEditBlock(Veko::STKPTR key, const std::wstring& blockId, bool add)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    // Resolved before the block is looked up, so an instrument the service does not know never
    // causes a block to be created.
    if (!quotes || !quotes->ResolveStock(key)) return;
    auto block = quotes->FindBlock(blockId);
    if (!block) {
        block = quotes->GetOrCreateBlock(blockId);
        if (!block) return;
        block->SetCustomTitle();
        block->SetProperty(L"板块分类", L"自定义板块");
        block->SetName(L"我的版块");
    }
    // Nothing to do: no notice, no save, no message.
    if (block->Contains(key) == add) return;
    // Past the test above the block's content is known to differ from what is wanted: an insertion
    // has a key that is absent, a removal one that is present.
    if (add) {
        block->AddStock(key);
        ZRFuncInstructFlushNotice(L"加入自选成功");
    } else {
        block->RemoveStock(key);
        ZRFuncInstructFlushNotice(L"从板块中删除成功");
    }
    // Saved before the message goes out, so a receiver that reacts at once does so after the save.
    quotes->SaveCustomBlocks();
    // True after a removal, where the active instrument may be the one that has gone; false after
    // an insertion.
    const Json::Value refresh(!add);
    ZRFuncInstructSendBlockChanged(blockId, &refresh);
}

static void ZRFuncInstructInsert(const Veko::Interface::InstructParams& params)
{
    const auto stock = params.find(L"Stock");
    const auto given = params.find(L"BlockID");
    Veko::STKPTR key = ParseStockParameter(stock == params.end() ? std::wstring() : stock->second);
    std::wstring block = given == params.end() ? std::wstring() : given->second;
    // The active window's own block is where it shows the instrument, never where it goes.
    std::wstring shownBlock;
    // The active window is asked only when neither parameter names anything. With a BlockID but no
    // Stock the key stays negative and goes to ResolveStock like that.
    if (key.MarketID < 0 && block.empty()) ZRFuncInstructActiveStock(key, shownBlock);
    // The mark may stand anywhere in the id. "CUSTOM_BLOCK_ID_7" is kept, while an empty id or
    // that of a market block is replaced by the own block.
    if (block.find(L"CUSTOM_BLOCK_") == std::wstring::npos) block = ZRFuncInstructOwnBlock;
    // Counts the request, not its success: it comes before the edit, so inserting an instrument
    // the block already holds is counted too.
    if (const auto behaviour = Veko::Kernel::GetNamedService<Veko::Interface::UserBehaviorSvcI, L"UserBehavior">())
        behaviour->CountEvent(ZRFuncInstructInsertEvent);
    ZRFuncInstructEditBlock(key, block, true);
}

static void ZRFuncInstructRemove(const Veko::Interface::InstructParams& params)
{
    const auto stock = params.find(L"Stock");
    const auto given = params.find(L"BlockID");
    Veko::STKPTR key = ParseStockParameter(stock == params.end() ? std::wstring() : stock->second);
    // Asks whether the window service exists, not whether a window is active; the branch below
    // handles the missing window itself.
    const bool windowsPresent =
        bool(Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">());
    // Without a named instrument the active list deletes its own selected row.
    if (key.MarketID < 0 && windowsPresent) {
        const ZRFuncInstructWindow window = ZRFuncInstructActiveWindow();
        if (window && (window->GetType() == L"ReportChart" || window->GetType() == L"VekoReport"))
            window->DoCommand(L"DeleteItem", {});
        // Returns even when no window is active or it is of another type, so a removal without an
        // instrument never goes on to edit a block while the window service exists.
        return;
    }
    // From here a block is edited directly: Stock "(2000,rb2705)" without a BlockID takes rb2705
    // out of CUSTOM_BLOCK_ID_3.
    std::wstring block = given == params.end() ? std::wstring() : given->second;
    if (key.MarketID < 0 && block.empty()) ZRFuncInstructActiveStock(key, block);
    if ((key.MarketID >= 0 && block.empty()) || block.find(L"CUSTOM_BLOCK_") == std::wstring::npos)
        block = ZRFuncInstructOwnBlock;
    ZRFuncInstructEditBlock(key, block, false);
}

static void ZRFuncInstructClearBlock(const Veko::Interface::InstructParams& params)
{
    const auto given = params.find(L"BlockID");
    std::wstring blockId = given == params.end() ? std::wstring() : given->second;
    if (blockId.empty()) blockId = ZRFuncInstructOwnBlock;
    // Unlike insertion and removal, a foreign id is refused and not redirected, so a wrong BlockID
    // cannot empty the user's own block.
    if (blockId.find(L"CUSTOM_BLOCK_") == std::wstring::npos) return;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return;
    // Only looks the block up: clearing one that does not exist creates nothing and sends no
    // message.
    const auto block = quotes->FindBlock(blockId);
    if (!block) return;
    block->SetStocks({});
    ZRFuncInstructSendBlockChanged(blockId, nullptr);
}

static void ZRFuncInstructToggleGrid()
{
    // Flipped and saved before the message centre is asked for, so the choice is kept without a
    // centre. The second message carries the new state: lines that were shown give "Close".
    ShowGridLines = !ShowGridLines;
    SaveReportViewOptions();
    const auto centre = ::GetNormalMsgCenter();
    if (!centre) return;
    centre->Post(ZRFuncInstructOptionsChanged, Json::Value(), nullptr);
    Json::Value state(Json::objectValue);
    state[L"State"] = ShowGridLines ? L"Open" : L"Close";
    centre->Post(ZRFuncInstructGridLines, state, nullptr);
}

// Opens the order window of the add-in registered under the service prefix plus addinName.
// requestCode serves only to build the window name in the record.
static void ZRFuncInstructCallAddin(const std::wstring& addinName, int requestCode)
{
    const auto registry = GetAPIMgr();
    if (!registry) return;
    const auto addin = Veko::Utility::Handle<Veko::Interface::VKTI>::DynamicCast(
        registry->GetAPI(std::wstring(Veko::Kernel::ServiceNamePrefix) + addinName, 1));
    if (!addin) return;
    Veko::Interface::VKTFunctionRecord record;
    FillAddinRecord(record, static_cast<std::uint32_t>(ZRFuncInstructMainWnd()), TradeAddinOpenOrder, AddinKindOrderWindow,
                    AddinWindowName(AddinKindOrderWindow, requestCode));
    Json::Value parameters;
    Json::Value result;
    Json::Value extra;
    // The parameters go in as null, since the record carries the request; what comes back in
    // result and extra is dropped.
    addin->InvokeFunction(&record, parameters, result, extra);
}

static void ZRFuncInstructPointTrade()
{
    if (!EnablePointOrder) return;
    Veko::STKPTR key;
    std::wstring block;
    ZRFuncInstructActiveStock(key, block);
    if (const auto engine = Veko::Kernel::GetNamedService<Veko::Interface::VKTEngineI, L"VKTEngine">()) {
        // Tested before the login, so a locked user sees this message and no login prompt. Without
        // the engine service the lock is not tested and the order goes on.
        if (engine->GetProperty(L"Lock") == 1) {
            VKUI_MsgBox(nullptr, L"交易已锁定，请解锁后再下单！", L"提示", 0, 64);
            return;
        }
    }
    const std::wstring category = Veko::GetMarketCategoryName(key);
    if (category.empty()) return;
    if (!CheckTradeLogin(key)) {
        // Once logged in the instruction runs again, over the window active then.
        PromptTradeLogin(key, [] { ZRFuncInstructPointTrade(); });
        return;
    }
    // Runs for every category that gets this far, before the add-in's name is known; an empty name
    // skips just the add-in call.
    ShowArbitrageOrderOfSpread(key);
    const std::wstring addinName = GetTradeAddinName(category);
    if (!addinName.empty()) ZRFuncInstructCallAddin(addinName, GetTradeAddinId(category));
}

Json::Value ZRFuncInstruct::Execute(const std::wstring& name, const InstructParams& params, const InstructParams&)
{
    // Dialogs and resources used below need this library's MFC module state; the macro restores
    // the caller's on every return.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (name == L"HotSort") return {};
    if (name == L"InsertCustomStock") {
        ZRFuncInstructInsert(params);
    } else if (name == L"RemoveCustomStock") {
        ZRFuncInstructRemove(params);
    } else if (name == L"ClearBlock") {
        ZRFuncInstructClearBlock(params);
    } else if (name == L"ReportShowGrid") {
        ZRFuncInstructToggleGrid();
    } else if (name == L"ShowPointTrade") {
        ZRFuncInstructPointTrade();
    } else if (name == L"ToFirstPage" || name == L"ToLastPage") {
        // The window's type is not tested here: an active window that implements Do2I gets the
        // command, under the instruction's own name.
        ZRFuncInstructSend(ZRFuncInstructActiveWindow(), name.c_str());
    } else if (name == L"ReportFontExpand") {
        const ZRFuncInstructWindow window = ZRFuncInstructActiveWindow();
        // The order matters: ZRFuncInstructIsReportPage dereferences the handle.
        if (window && ZRFuncInstructIsReportPage(window)) {
            const auto expand = params.find(L"Expand");
            Json::Value command(Json::objectValue);
            command[L"Function"] = L"ReportFontExpand";
            // A missing "Expand" is sent as an empty string, so the receiver always finds the
            // member.
            command[L"Expand"] = expand == params.end() ? std::wstring() : expand->second;
            ZRFuncInstructSend(window, std::move(command));
        }
    } else if (name == L"PopupColumnMgrDlg") {
        const ZRFuncInstructWindow window = ZRFuncInstructActiveWindow();
        // Posted and not sent, so Execute returns without waiting for the dialog to close.
        if (window && ZRFuncInstructIsReportPage(window))
            ::PostMessageW(window->GetParent(0), ZRFuncInstructColumnDialogMsg, 0, 0);
    } else if (name == L"ShowBatchOperation" || name == L"ChangeSort" || name == L"AddReportBlock" ||
               name == L"CloseReportBlock") {
        const ZRFuncInstructWindow window = ZRFuncInstructActiveWindow();
        // Narrower than the font and column instructions: the option report does not qualify.
        // "ShowBatchOperation" is sent as "BatchOperation", the other three under their own names.
        if (window && window->GetType() == L"VekoReport")
            ZRFuncInstructSend(window, name == L"ShowBatchOperation" ? L"BatchOperation" : name.c_str());
    }
    return {};
}

// The caller must keep the returned handle, since the removal has to name the same provider
// object.
Veko::Utility::Handle<ZRFuncInstruct> RegisterZRFuncInstruct()
{
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return {};
    // AutoUpdate: the service lists the names at once, and drops them again at the removal.
    Veko::Utility::Handle<ZRFuncInstruct> provider(new ZRFuncInstruct);
    instructions->RegisterProvider(provider, { { L"AutoUpdate", L"true" } });
    return provider;
}

void UnregisterZRFuncInstruct(const Veko::Utility::Handle<ZRFuncInstruct>& provider)
{
    // An empty handle is what a start without the instruction service returned, so the stop may
    // pass on its result untested.
    if (!provider) return;
    if (const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">())
        instructions->UnregisterProvider(provider, { { L"AutoUpdate", L"true" } });
}

}  // namespace zrfunc
