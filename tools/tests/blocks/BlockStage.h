// The custom-block dialogs' stage: the tools stage with the real base quote data service, whose
// custom blocks live in the process's block store and in the installation's Cfg/CustomBlock.json,
// over a small code table (rb2705, cu2702, IF2706 and the option m2709-C-3000). The dialogs are
// made modeless and driven by their commands; their message boxes are answered by
// platform::ScriptDialogAnswers, and the name dialog they open by a modal script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "../../../login/tests/support/ModalScript.h"
#include "ToolsStage.h"
#include "basequote/BaseQuoteDataSvc.h"
#include "blocks/BlockMgr.h"
#include "platform/afx/afxctrls.h"
#include "platform/codec.h"
#include "platform/windlg.h"
#include "sdk/files/JsonFile.h"
#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonConvert.h"
#include "tables/MarketTable.h"
#include "tools/blocks/BlockDialogSlots.h"
#include "tools/blocks/CustomBlocks.h"

namespace blockstest {

namespace hl = platform::headless;
using toolstest::Handle;
using Stocks = std::vector<Veko::STKPTR>;

inline const Veko::STKPTR Rebar(2000, L"rb2705"), Copper(2000, L"cu2702"), Index(3000, L"IF2706"),
    Option(2001, L"m2709-C-3000"), Unknown(2000, L"zz9999");

// One custom block as the file holds it.
struct StoredBlock {
    std::wstring id;
    std::wstring name;
    int number;
    Stocks stocks {};
};

class BlockStage : public toolstest::ToolsStage {
protected:
    BlockStage()
    {
        hl::SetUnattended(false);
        platform::ClearDialogAnswers();
        zrtools::ToolsMakers slots = zrtools::GetToolsMakers();
        zrtools::FillBlockDialogSlots(slots);
        zrtools::SetToolsMakers(slots);
        registry->CountingAPIMgr::RegisterAPI(data);
        AddMarket(2000, { { Rebar, L"螺纹2705", L"RB2705" }, { Copper, L"沪铜2702", L"CU2702" } });
        AddMarket(2001, { { Option, L"豆粕2709购3000", L"M2709C3000" } });
        AddMarket(3000, { { Index, L"沪深2706", L"IF2706" } });
    }
    ~BlockStage() override
    {
        platform::ClearDialogAnswers();
        Veko::BlockMgr::DestroyInstance();
        std::lock_guard guard(Veko::MarketTable::Instance().TableLock);
        Veko::MarketTable::Instance().ClearMarkets();
    }

    struct Item {
        Veko::STKPTR key;
        const wchar_t* name;
        const wchar_t* code;
    };
    void AddMarket(int id, const std::vector<Item>& items)
    {
        data->AddMarket(id);
        for (const Item& entry : items) {
            Veko::BaseItemData item;
            item.MarketID = id;
            item.VKCode = entry.key.VKCode;
            item.Name = entry.name;
            item.BRCode = entry.code;
            data->AddItem(item);
        }
    }

    std::wstring FilePath() const { return platform::Utf8ToWide((root.Root() / "Cfg" / "CustomBlock.json").string()); }
    // Writes the file and loads it into the store.
    void Store(const std::vector<StoredBlock>& blocks)
    {
        Json::Value file(Json::arrayValue);
        for (const StoredBlock& stored : blocks) {
            Json::Value block(Json::objectValue);
            block[L"ID"] = stored.id;
            block[L"Name"] = stored.name;
            block[L"BlockNo"] = std::to_wstring(stored.number);
            block[L"__CustomFields"] = L"BlockNo,";
            block[L"Stocks"] = Json::Value(Json::arrayValue);
            for (const Veko::STKPTR& stock : stored.stocks) block[L"Stocks"].append(stock.ToJson());
            file.append(block);
        }
        ASSERT_TRUE(Veko::Utility::WriteJsonFile(FilePath(), file, {}));
        ASSERT_TRUE(data->LoadCustomBlocks());
    }
    Json::Value File() const { return Veko::Utility::ReadJsonFile(FilePath(), {}); }
    // The file's block with the identity; null when it has none.
    Json::Value FileBlock(const std::wstring& id) const
    {
        for (const Json::Value& block : File())
            if (block[L"ID"].asString() == id) return block;
        return {};
    }
    static std::vector<std::wstring> Codes(const Json::Value& stocks)
    {
        std::vector<std::wstring> codes;
        for (const Json::Value& stock : stocks) codes.push_back(stock[L"VKCode"].asString());
        return codes;
    }
    static std::vector<std::wstring> Codes(const Stocks& stocks)
    {
        std::vector<std::wstring> codes;
        for (const Veko::STKPTR& stock : stocks) codes.push_back(stock.VKCode);
        return codes;
    }
    std::vector<std::wstring> BlockCodes(const std::wstring& id) const
    {
        const auto block = data->FindBlock(id);
        return block ? Codes(block->GetStocks()) : std::vector<std::wstring> { L"<no block>" };
    }

    // The payloads of 10000804 sent so far.
    std::vector<Json::Value> BlockNotices() const
    {
        std::vector<Json::Value> sent;
        for (const auto& call : centre->calls)
            if (call.operation == "Send" && call.msgId == zrtools::MsgCustomBlockChanged) sent.push_back(call.payload);
        return sent;
    }

    template <class Dialog>
    std::unique_ptr<Dialog> Open(const std::function<void(Dialog&)>& before = {})
    {
        auto dialog = std::make_unique<Dialog>();
        if (before) before(*dialog);
        EXPECT_TRUE(dialog->CreateIndirect(&Dialog::Template(), nullptr));
        // Shown, so that an ended dialog shows by being hidden.
        dialog->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return dialog;
    }
    static void Click(CWnd& dialog, int id)
    {
        ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                       static_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), id).value));
        hl::PumpUntilIdle();
    }
    static CListBox& List(CWnd& dialog, int id) { return *static_cast<CListBox*>(dialog.GetDlgItem(id)); }
    static std::vector<std::wstring> Rows(CWnd& dialog, int id)
    {
        std::vector<std::wstring> rows;
        CListBox& list = List(dialog, id);
        for (int row = 0; row < list.GetCount(); ++row) {
            CString text;
            list.GetText(row, text);
            rows.push_back(text.GetString());
        }
        return rows;
    }
    static std::vector<int> Numbers(CWnd& dialog, int id)
    {
        std::vector<int> numbers;
        CListBox& list = List(dialog, id);
        for (int row = 0; row < list.GetCount(); ++row) numbers.push_back(static_cast<int>(list.GetItemData(row)));
        return numbers;
    }
    // Selects the row as the user's click does, with the list's notice.
    static void Select(CWnd& dialog, int id, int row)
    {
        List(dialog, id).SetCurSel(row);
        ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), LBN_SELCHANGE),
                       static_cast<LPARAM>(List(dialog, id).GetSafeHwnd().value));
        hl::PumpUntilIdle();
    }
    static std::wstring Text(CWnd& dialog, int id)
    {
        CString text;
        dialog.GetDlgItemText(id, text);
        return text.GetString();
    }
    // What the message boxes showed since the last clear, their texts only.
    static std::vector<std::wstring> Shown()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
        return texts;
    }

    // The name dialog that opens next: the name typed into its edit, then its 确定 (or 取消
    // when `name` is null). Answers the script's spy, for RemoveMessageSpy.
    static int AnswerNameDialog(const wchar_t* name)
    {
        const auto seen = std::make_shared<HWND>();
        const std::wstring typed = name ? name : L"";
        const bool cancel = name == nullptr;
        std::deque<logintest::ModalStep> steps;
        steps.push_back([seen, typed, cancel] {
            ::SetDlgItemTextW(*seen, 4002, typed.c_str());
            ::PostMessageW(*seen, WM_COMMAND, cancel ? IDCANCEL : IDOK, 0);
            return true;
        });
        return logintest::PlayModalScript(
            [seen](HWND window) {
                wchar_t caption[32] {};
                ::GetWindowTextW(window, caption, 32);
                if (std::wstring(caption) != L"新建板块" && std::wstring(caption) != L"重命名板块") return false;
                *seen = window;
                return true;
            },
            std::move(steps), std::chrono::seconds(30));
    }

    Handle<Veko::BaseQuote::BaseQuoteDataSvc> data { new Veko::BaseQuote::BaseQuoteDataSvc };
};

}  // namespace blockstest
