// The instrument tables and the user market the status-bar page and its selection dialog read:
// the frame tests' block and market-tree fake with an item table of named instruments, and a
// keyboard search that answers each typed character with the next scripted pick once the
// dialog's loop runs (as the popup answers after it has gone).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/winuser.h"
#include "sdk/component/SearchUII.h"
#include "platform/afx/afxwin.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/util/ItemData.h"
#include "support/BlockDataFake.h"

namespace settingstest {

// Instruments of the tables' market 2000.
inline const Veko::STKPTR Rb(2000, L"rb2705"), Au(2000, L"au2702"), Cu(2000, L"cu2701");

class QuoteTablesFake : public frametest::BlockDataFake {
public:
    std::map<Veko::STKPTR, std::wstring> names;

    void Name(const Veko::STKPTR& stock, const std::wstring& name) { names[stock] = name; }
    // A block of these instruments.
    void Block(const std::wstring& identity, const std::vector<Veko::STKPTR>& stocks)
    {
        BlockHandle block(new Veko::Block);
        block->SetIdentity(identity);
        block->SetName(identity);
        block->SetStocks(stocks);
        blocks[identity] = block;
    }

    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        const auto found = names.find(key);
        if (found == names.end()) return {};
        auto item = std::make_shared<Veko::BaseItemData>();
        item->MarketID = key.MarketID;
        item->VKCode = key.VKCode;
        item->Name = found->second;
        return item;
    }
};

class ScriptedSearch : public Veko::Kernel::ServiceInterface, public Veko::Interface::SearchUII {
public:
    ScriptedSearch() : ServiceInterface(L"Veko.Platform.Service.SearchUIInterface", 1) {}

    std::deque<Veko::Interface::SearchResult> picks;
    std::vector<wchar_t> typed;

    int OnKeyMessage(HWND, MSG* message, POINT*, void* user, Veko::Interface::SearchAnswerFn answer) override
    {
        if (!message || message->message != WM_CHAR) return 0;
        typed.push_back(static_cast<wchar_t>(message->wParam));
        Veko::Interface::SearchResult pick;
        if (!picks.empty()) {
            pick = picks.front();
            picks.pop_front();
        }
        m_pending.push_back({ pick, user, answer });
        ::PostMessageW(m_window.GetSafeHwnd(), AnswerMsg, 0, 0);
        return 1;
    }
    void CloseSearch() override {}

private:
    static constexpr UINT AnswerMsg = WM_APP + 0x5E8;
    struct Pending {
        Veko::Interface::SearchResult pick;
        void* user;
        Veko::Interface::SearchAnswerFn answer;
    };
    // Answers on the user-interface thread from the loop, after the key was handled.
    class AnswerWindow : public CWnd {
    public:
        explicit AnswerWindow(ScriptedSearch& owner) : m_owner(owner)
        {
            CreateEx(0, AfxDefaultWndClass(), L"search answers", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU());
        }
        ~AnswerWindow() override { DestroyWindow(); }

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != AnswerMsg) return CWnd::WindowProc(message, wParam, lParam);
            std::vector<Pending> pending;
            pending.swap(m_owner.m_pending);
            for (const Pending& p : pending)
                if (p.answer) p.answer(p.user, p.pick);
            return 0;
        }

    private:
        ScriptedSearch& m_owner;
    };
    std::vector<Pending> m_pending;
    AnswerWindow m_window { *this };
};

}  // namespace settingstest
