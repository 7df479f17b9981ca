// ThisComponent: the chart component. Start registers the content-window provider, the draw-line
// order service and the instruction provider, starts GDI+, makes the process-wide UI property
// manager and message agent and the hidden background window, and registers the five trade
// notices and the smart orders' states; Stop withdraws the registrations. Its handler relays the
// trade notices as 10000874, shows the answers to the order cancellations that charts asked for,
// and tells the moves of orders by their lines (OrderMoves) of refused cancels and replacements.
//
// Threads: Start, Stop and the destructor on the host's main (user-interface) thread;
// OnVekoNotify on the normal centre's workers, which only post: the answer box is shown on the
// user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/component/Component.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ServiceInterfaceI;
}

namespace zrgraph {

class CWndBackGround;
class CZRGraphCW;
class ZRGraphInstruct;

inline constexpr const wchar_t* DrawOrderServiceName = L"Veko.VekoTools.DrawOrder";
// The trade notices relayed, in the order they are registered.
inline constexpr std::uint32_t TradeNoticeIds[] = { 58007055, 58007056, 58007001, 58007057, 58007020 };
inline constexpr std::uint32_t MsgTradeAnswer = 58007020;
// The smart orders' states: a failed one may be the replacement of an order moved by its line.
inline constexpr std::uint32_t MsgSmartOrderNotice = 58007154;
inline constexpr std::uint32_t MsgTradeStateChanged = 10000874;

class ThisComponent : public Veko::Kernel::Component {
public:
    explicit ThisComponent(Veko::Utility::Handle<Veko::Interface::ContainerI> container);
    ~ThisComponent() override;

    bool Start() override;
    bool Stop() override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    CZRGraphCW* ContentWindowProvider() const { return m_contentWindowProvider.get(); }
    ZRGraphInstruct* InstructProvider() const { return m_instructProvider.get(); }
    CWndBackGround* BackGroundWindow() const { return m_backGround; }

private:
    // Shows the text on the user-interface thread: through the background window, else the
    // message agent.
    void ShowAnswerOnUIThread(const std::wstring& text);

    Veko::Utility::Handle<CZRGraphCW> m_contentWindowProvider;
    Veko::Utility::Handle<ZRGraphInstruct> m_instructProvider;
    // The draw-line order service as registered, so that Stop withdraws that one.
    Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> m_drawOrderService;
    CWndBackGround* m_backGround { nullptr };
};

// The box of an order cancellation's answer: VKUI_MsgBox without owner, "提示", information icon.
// User-interface thread.
void ShowCancelAnswerBox(const std::wstring& text);
// Tests watch the box here instead (null restores it).
void SetCancelAnswerBoxForTesting(std::function<void(const std::wstring&)> box);

}  // namespace zrgraph
