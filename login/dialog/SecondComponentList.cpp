/*
 * Loads the second list by handing the container a callback that pumps the message queue, then
 * sends the started event and publishes the loaded state. Loader and callback share two
 * thread-local variables, since the callback is given nothing but an integer.
 */
#include "dialog/SecondComponentList.h"

#include "platform/winuser.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/kernel/HPMsgCenterI.h"
#include "service/LoginDialogRunner.h"

namespace Veko::Login {

namespace {

// The quit message the callback took during the current load, if any.
thread_local bool t_quitTaken = false;
thread_local WPARAM t_quitCode = 0;

void PumpOneMessage(std::int32_t)
{
    MSG message;
    if (!PeekMessageW(&message, HWND(), 0, 0, PM_REMOVE)) return;
    if (message.message == WM_QUIT) {
        t_quitTaken = true;
        t_quitCode = message.wParam;
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

}  // namespace

void LoadSecondComponentList()
{
    std::atomic<int>& state = SecondComponentListState();
    // Test and store are two separate steps, which relies on all calls coming from one thread.
    if (state.load() == SecondListLoading) return;
    state = SecondListLoading;
    t_quitTaken = false;
    if (const auto container = GetContainer()) container->LoadComponentList(SecondComponentListFile, &PumpOneMessage);
    if (t_quitTaken) PostQuitMessage(static_cast<int>(t_quitCode));
    t_quitTaken = false;
    // Sent while the state still reads loading, so code that waits for that state to end finds the
    // event already sent.
    if (const auto centre = GetHPMsgCenter())
        centre->Send(KernelComponentsStarted, nullptr, Utility::Handle<Interface::MsgRecycleI>(), nullptr);
    state = SecondListLoaded;
}

}  // namespace Veko::Login
