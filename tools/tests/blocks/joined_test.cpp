// The custom-block instructions through the platform's instruction service and the tools'
// dispatcher to the real dialogs and the real block store: what each road hands the dialog,
// what the block and its file hold afterwards, and what the instruction answers.
#include "../../../services/src/instruct/InstructService.h"
#include "BlockStage.h"
#include "sdk/data/JsonDataUnit.h"
#include "tools/blocks/DlgSelfStockAdd.h"
#include "tools/shell/ZRToolsInstruct.h"

namespace blockstest {
namespace {

using Params = Veko::Interface::InstructParams;

class Joined : public BlockStage {
protected:
    Joined()
    {
        zrtools::CDlgSelfStockAdd::LastChosenBlockName().clear();
        Remove(instructions);
        registry->CountingAPIMgr::RegisterAPI(service);
        service->RegisterProvider(provider, { { L"AutoUpdate", L"true" } });
        Store({ { L"CUSTOM_BLOCK_ID_3", L"自选股", 3, { Copper } }, { L"CUSTOM_BLOCK_ID_10001", L"甲", 10001 } });
    }
    ~Joined() override
    {
        service->UnregisterProvider(provider, { { L"AutoUpdate", L"true" } });
        Remove(service);
        zrtools::CDlgSelfStockAdd::LastChosenBlockName().clear();
    }

    // Plays the steps on the next dialog captioned so; each step is handed its window.
    using Step = std::function<bool(HWND)>;
    int PlayOn(const std::wstring& caption, std::vector<Step> steps)
    {
        const auto seen = std::make_shared<HWND>();
        std::deque<logintest::ModalStep> played;
        for (Step& step : steps) played.push_back([seen, step] { return step(*seen); });
        const int spy = logintest::PlayModalScript(
            [seen, caption](HWND window) {
                wchar_t text[64] {};
                ::GetWindowTextW(window, text, 64);
                if (caption != text) return false;
                *seen = window;
                return true;
            },
            std::move(played), std::chrono::seconds(30));
        m_spies.push_back(spy);
        return spy;
    }
    static Step Choose(int listId, int row)
    {
        return [listId, row](HWND dialog) {
            ::SendDlgItemMessageW(dialog, listId, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
            return true;
        };
    }
    static Step Press(int id)
    {
        return [id](HWND dialog) {
            ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
            return true;
        };
    }
    Json::Value Run(const std::wstring& name, const Params& params = {})
    {
        const Json::Value answer = service->Execute(name, params, {});
        for (const int spy : m_spies) hl::RemoveMessageSpy(spy);
        m_spies.clear();
        return answer;
    }

    Handle<Veko::Platform::InstructService> service { new Veko::Platform::InstructService };
    Handle<zrtools::ZRToolsInstruct> provider { new zrtools::ZRToolsInstruct };
    std::vector<int> m_spies;
};

constexpr const wchar_t* AddCaption = L"加入到自选股或板块股";

TEST_F(Joined, AddToSelfBlockTakesTheGivenTheEmptyOrTheActiveWindowsList)
{
    PlayOn(AddCaption, { Choose(20033, 1), Press(IDOK) });
    Run(L"AddToSelfBlock", { { L"Stocks", LR"([{"MarketID": 2000, "VKCode": "rb2705"}, {"MarketID": 3000, "VKCode": "IF2706"}])" } });
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"rb2705", L"IF2706" }));
    EXPECT_EQ(Codes(FileBlock(L"CUSTOM_BLOCK_ID_10001")[L"Stocks"]), (std::vector<std::wstring> { L"rb2705", L"IF2706" }));

    // Only a block: nothing to add, still saved, sent and remembered (the next opening starts on 甲).
    centre->calls.clear();
    PlayOn(AddCaption, { [](HWND dialog) {
                            EXPECT_EQ(::SendDlgItemMessageW(dialog, 20033, LB_GETCURSEL, 0, 0), 1);
                            return true;
                        },
                         Choose(20033, 0), Press(IDOK) });
    Run(L"AddToSelfBlock", { { L"BlockID", L"CUSTOM_BLOCK_ID_3" } });
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_3"), (std::vector<std::wstring> { L"cu2702" }));
    EXPECT_EQ(BlockNotices().size(), 1u);

    // Neither: the active window's contract.
    Json::Value state(Json::objectValue);
    state[L"ActiveStock"] = L"(2001,m2709-C-3000)";
    container->RegisterService(L"blocks_unit", Handle<Veko::Utility::JsonDataUnit>(new Veko::Utility::JsonDataUnit(state)));
    CWnd host;
    host.CreateEx(0, AfxDefaultWndClass(), L"host", WS_POPUP, 0, 0, 100, 100, HWND(), HMENU());
    const Handle<frametest::HandleWindow> window(new frametest::HandleWindow);
    window->handle = host.GetSafeHwnd();
    window->SetPersistentDataID(L"blocks_unit");
    windows->active = window;
    PlayOn(AddCaption, { Press(IDOK) });
    Run(L"AddToSelfBlock");
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_3"), (std::vector<std::wstring> { L"cu2702", L"m2709-C-3000" }));
    windows->active = {};
    host.DestroyWindow();

    // Bad "Stocks" adds nothing and loses nothing.
    for (const wchar_t* bad : { L"not json", L"{\"MarketID\": 2000}", L"[1, \"rb2705\", null, {\"VKCode\": \"rb2705\"}]" }) {
        PlayOn(AddCaption, { Press(IDOK) });
        Run(L"AddToSelfBlock", { { L"Stocks", bad } });
        EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_3"), (std::vector<std::wstring> { L"cu2702", L"m2709-C-3000" }))
            << platform::WideToUtf8(bad);
    }
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"rb2705", L"IF2706" }));
}

TEST_F(Joined, AddBlockAnswersThePickedBlockAfterOkAndNothingAfterClosing)
{
    PlayOn(L"添加板块", { Choose(4003, 1), Press(IDOK) });
    EXPECT_EQ(Run(L"AddBlock"), ParseJsonText(LR"({"BlockID": "CUSTOM_BLOCK_ID_10001", "BlockName": "甲"})"));
    PlayOn(L"添加板块", { [](HWND dialog) {
               ::PostMessageW(dialog, WM_CLOSE, 0, 0);
               return true;
           } });
    EXPECT_TRUE(Run(L"AddBlock").isNull());
}

TEST_F(Joined, BatchOperationHandsTheCheckedContractToTheAddToBlockDialog)
{
    platform::ScriptDialogAnswers({ { IDYES } });
    PlayOn(L"批量操作本报表的所有品种【3】只", { [](HWND dialog) {
                                          // The first row's check box, under the title row.
                                          POINT at { 2 + 6, ScaleY(20) + 3 + 6 };
                                          ::ClientToScreen(::GetDlgItem(dialog, 263), &at);
                                          hl::Click(at.x, at.y);
                                          return true;
                                      },
                                      [this](HWND dialog) {
                                          PlayOn(AddCaption, { Choose(20033, 1), Press(IDOK) });
                                          ::PostMessageW(dialog, WM_COMMAND, 20029, 0);
                                          return true;
                                      } });
    Run(L"BatchOperation", { { L"NowReportAllStocks", LR"([{"MarketID": 2000, "VKCode": "rb2705"}, {"MarketID": 2000, "VKCode": "cu2702"}, {"MarketID": 3000, "VKCode": "IF2706"}])" },
                             { L"NowScreenStocks", L"[]" },
                             { L"BlockID", L"CUSTOM_BLOCK_ID_10001" } });
    EXPECT_EQ(BlockCodes(L"CUSTOM_BLOCK_ID_10001"), (std::vector<std::wstring> { L"rb2705" }));
}

TEST_F(Joined, TheJsonRoadOpensTheManager)
{
    bool opened = false;
    PlayOn(L"自定义板块管理", { [&](HWND dialog) {
               opened = true;
               ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
               return true;
           } });
    Json::Value extra;
    service->ExecuteJson(L"SelfBlockMgr", Json::Value(), extra);
    for (const int spy : m_spies) hl::RemoveMessageSpy(spy);
    m_spies.clear();
    EXPECT_TRUE(opened);
}

}  // namespace
}  // namespace blockstest
