#include "combopanel/trade/TradeTemplates.h"

#include "platform/windlg.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"

namespace vktframe::trade {

namespace {

using platform::DialogTemplate;

constexpr DWORD ChildDialog = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | DS_SETFONT;
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

DialogTemplate Lock()
{
    DialogTemplate t(static_cast<int>(LockTemplateId), 442, 172, ChildDialog);
    t.Font(L"宋体", 11);
    t.Control(2310, L"Static", L"", WS_CHILD, 107, 38, 228, 97);
    t.Control(1040, L"Static", L"交易界面已锁定，请输入交易密码解锁", Child | SS_CENTER, 154, 42, 141, 8);
    t.Control(2005, L"Static", L"输入密码:", Child, 157, 61, 36, 8);
    t.Control(971, L"Edit", L"", Child | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 197, 58, 94, 14);
    t.Control(2355, L"Static", L"验 证 码:", Child, 157, 81, 36, 10);
    t.Control(1211, L"Edit", L"", Child | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 197, 78, 52, 13);
    t.Control(1215, L"Static", L"", Child | SS_OWNERDRAW | SS_NOTIFY, 255, 78, 42, 13);
    t.Control(1, L"Button", L"解锁", Child | WS_TABSTOP | BS_OWNERDRAW, 157, 99, 40, 13);
    t.Control(2, L"Button", L"取消", Child | WS_TABSTOP | BS_OWNERDRAW, 205, 99, 40, 13);
    t.Control(1156, L"Button", L"退出", Child | WS_TABSTOP | BS_OWNERDRAW, 253, 99, 40, 13);
    t.Control(2050, L"Static", L"", Child | SS_CENTER, 125, 120, 197, 8);
    t.Control(7000, L"Button", L"", Child | BS_OWNERDRAW, 428, 1, 14, 14);
    t.Control(7002, L"Button", L"", Child | WS_TABSTOP | BS_OWNERDRAW, 197, 57, 79, 24);
    return t;
}

DialogTemplate MiniMoneyBar()
{
    DialogTemplate t(static_cast<int>(MiniMoneyBarTemplateId), 309, 177, ChildDialog);
    t.Font(L"宋体", 11);
    t.Control(7000, L"Button", L"", Child | BS_OWNERDRAW, 12, 97, 50, 14);
    t.Control(7001, L"Button", L"", Child | BS_OWNERDRAW, 183, 83, 13, 13);
    return t;
}

DialogTemplate Money()
{
    DialogTemplate t(static_cast<int>(MoneyTemplateId), 309, 177, ChildDialog);
    t.Font(L"宋体", 11);
    return t;
}

DialogTemplate Container()
{
    DialogTemplate t(static_cast<int>(ContainerTemplateId), 300, 200, ChildDialog);
    t.Font(L"宋体", 9);
    return t;
}

}  // namespace

const platform::DialogTemplate* TradeDialogTemplate(UINT id)
{
    static const DialogTemplate lock = Lock();
    static const DialogTemplate bar = MiniMoneyBar();
    static const DialogTemplate money = Money();
    static const DialogTemplate container = Container();
    switch (id) {
    case LockTemplateId: return &lock;
    case MiniMoneyBarTemplateId: return &bar;
    case MoneyTemplateId: return &money;
    case ContainerTemplateId: return &container;
    default: return nullptr;
    }
}

}  // namespace vktframe::trade
