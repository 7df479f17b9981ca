#include "frame/instruct/InstructTable.h"

#include <cwchar>

namespace {

using A = FrameAction;

constexpr FrameInstructRow Rows[] = {
    { L"Exit", L"退出", L"退出系统。", true, A::FrameWindow },
    { L"HideFrameCW", L"隐藏框架功能区", L"隐藏框架功能区", false, A::FrameWindow },
    { L"ShowFrameCW", L"显示框架功能区", L"显示框架功能区", false, A::FrameWindow },
    { L"MinimizeFrameCW", L"最小化框架功能区", L"最小化框架功能区", false, A::FrameWindow },
    { L"MaximizeFrameCW", L"最大化框架功能区", L"最大化框架功能区", false, A::FrameWindow },
    { L"RestoreFrameCW", L"恢复框架中指定的功能区大小", L"恢复框架中指定的功能区大小", false, A::FrameWindow },
    { L"PopupFrameCW", L"弹出框架中指定的功能区", L"弹出框架中指定的功能区", false, A::FrameWindow },
    { L"PushInFrameCW", L"将已弹出的功能区重新嵌入到框架中", L"将已弹出的功能区重新嵌入到框架中", false, A::FrameWindow },
    { L"CloseFrameCW", L"关闭框架中指定的功能区", L"关闭框架中指定的功能区", false, A::FrameWindow },
    { L"ResizeFrameCW", L"调整框架中指定的功能区大小", L"调整框架中指定的功能区大小", false, A::FrameWindow },
    { L"ChangeTheme", L"改变系统主题风格", L"改变系统主题风格", false, A::Bar },
    { L"SwitchTheme", L"改变系统主题风格", L"改变系统主题风格", false, A::Bar },
    { L"SetFixHeight", L"设置窗口固定高度", L"设置窗口固定高度", false, A::FrameWindow },
    { L"PopDlgShowNotice", L"显示公告", L"弹出公告界面", false, A::Notice },
    { L"ShowToTop", L"最前端显示", L"最前端显示", false, A::TopMost },
    { L"AddChildFrame", L"添加子窗口", L"添加子窗口", false, A::Screen },
    { L"MngChildFrame", L"管理子窗口", L"管理子窗口", false, A::Screen },
    { L"ShowChildFrame", L"显示子窗口", L"显示子窗口", false, A::Screen },
    { L"CloseChildFrame", L"关闭子窗口", L"关闭子窗口", false, A::Screen },
    { L"HideChildFrame", L"隐藏子窗口", L"隐藏子窗口", false, A::Screen },
    { L"ShowWindowList", L"显示窗口列表", L"显示窗口列表", false, A::Screen },
    { L"CloseAllWindow", L"关闭所有窗口", L"关闭所有窗口", false, A::Page },
    { L"SendWndToScreen", L"发送窗口到多屏", L"发送窗口到多屏", false, A::Screen },
    { L"About", L"关于窗口", L"关于窗口", false, A::Dialog },
    { L"ChangeCurCW", L"变更当前内容窗口", L"把当前内容窗口变成指定类型。可通过JsonData参数指定传递给新窗口的参数。", false, A::FrameWindow },
    { L"UndoCW", L"内容窗口回退", L"把当前内容窗口回退到上一个类型。", true, A::Page },
    { L"RedoCW", L"内容窗口前进", L"把当前内容窗口前进到下一个类型。", true, A::FrameWindow },
    { L"CycleCW", L"内容窗口循环", L"把当前内容窗口按照设定的顺序循环变更为下一个类型。", true, A::FrameWindow },
    { L"MaximizeWnd", L"最大化", L"最大化当前活动窗口", true, A::Split },
    { L"HDivideWnd", L"横切", L"横向分割当前活动窗口", true, A::Split },
    { L"VDivideWnd", L"纵切", L"纵向分割当前活动窗口", true, A::Split },
    { L"LeftDivideWnd", L"左插入", L"横向分割当前活动窗口", true, A::Split },
    { L"RightDivideWnd", L"右插入", L"纵向分割当前活动窗口", true, A::Split },
    { L"TopDivideWnd", L"上插入", L"横向分割当前活动窗口", true, A::Split },
    { L"BottomDivideWnd", L"下插入", L"纵向分割当前活动窗口", true, A::Split },
    { L"PopupWnd", L"弹出切分窗口", L"弹出切分窗口", true, A::Split },
    { L"CloseWnd", L"关闭窗口", L"关闭当前活动窗口", true, A::Split },
    { L"AutoSavePageCfg", L"自动保存页面", L"自动保存页面配置", false, A::Page },
    { L"PrintActiveWnd", L"打印活动窗口内容", L"打印活动窗口内容", false, A::Split },
    { L"ShowNaviPage", L"打开导航栏页面", L"打开导航栏页面", false, A::Page },
    { L"ShowMyPages", L"打开我的页面", L"打开我的页面", false, A::Page },
    { L"AddSubPage", L"新建页面", L"新建页面", false, A::Page },
    { L"SavePageCfg", L"保存页面配置", L"保存当前页面配置信息", true, A::Page },
    { L"SavePageAs", L"页面另存为", L"页面信息另存", true, A::None },
    { L"HomePage", L"系统起始页面", L"系统起始页面", false, A::Page },
    { L"SubPagesMgr", L"页面管理", L"页面管理", false, A::Page },
    { L"SavePageAsMySubPage", L"另存为我的二级页面", L"另存为我的二级页面", false, A::Page },
    { L"RestorePage", L"还原页面为上次保存的样子", L"还原页面为上次保存的样子", false, A::Page },
    { L"FullScreen", L"全屏", L"全屏", false, A::FullScreen },
    { L"AddCycleToToolbar", L"往工具栏添加周期序列", L"往工具栏添加周期序列显示", false, A::None },
    { L"RemoveCycleFromToolbar", L"从工具栏中删除某个已显示周期序列", L"从工具栏中删除某个已显示周期序列", false, A::None },
    { L"SwitchToolbar", L"工具栏布局切换", L"工具栏布局切换", false, A::Bar },
    { L"ShowToolBar", L"工具栏显示与隐藏", L"工具栏显示与隐藏", false, A::Bar },
    { L"ShowCycleMgr", L"显示周期管理", L"显示周期管理", false, A::Dialog },
    { L"FoldNavigationBar", L"收起导航栏", L"收起导航栏。", false, A::Bar },
    { L"UnFoldNavigationBar", L"展开导航栏", L"展开导航栏。", false, A::Bar },
    { L"CheckTradeLogin", L"检查交易是否登录", L"检查交易是否登录。", false, A::Content },
    { L"ShowNavigationBar", L"显示导航栏", L"导航栏界面。", false, A::Bar },
    { L"HideNavigationBar", L"隐藏导航栏", L"隐藏栏界面。", false, A::Bar },
    { L"ShowNavFunction", L"显示功能树", L"显示功能树。", false, A::Bar },
    { L"GoToForum", L"跳传到用户反馈网站", L"跳传到用户反馈网站。", false, A::Content },
    { L"TransferMoney", L"账户充值", L"账户充值", false, A::Content },
    { L"CallNet_TradeLogin", L"云条件单登录", L"云条件单登录。", false, A::None },
    { L"ShowStateBar", L"状态栏显示与隐藏", L"状态栏显示与隐藏。", false, A::Bar },
    { L"CycleKLineTrend", L"K线走势间切换", L"K线走势间切换", false, A::Content },
    { L"OpenCEFUrl", L"用CEF打开网页", L"用CEF打开网页", false, A::Content },
    { L"ChangeTechIndex", L"改变技术指标",
      L"改变当前走势/K线图的技术指标。如果技术指标是副图指标，会将当前选中副图的指标予以替换。", false, A::Content },
    { L"ChangeCycle", L"变更K线周期", L"如果当前内容窗口是K线图，按照Cycle参数变更K线周期至指定的值。", false, A::Content },
    { L"ChangeBlock", L"变更当前板块",
      L"如果当前窗口是报价界面，将会把当前板块改变到\"BlockID\"参数指定的板块。如果该板块不在Tab页中，会把它新增出来。", false,
      A::Content },
    { L"LockCW", L"锁定内容", L"锁定内容窗口。", false, A::Content },
    { L"SequenceTimeFresh", L"定时更新", L"设置顺序联动为定时更新。", false, A::Content },
    { L"SetLinkGroup", L"设置联动分组", L"设置为独立分组。", false, A::Content },
    { L"ToNextMainScreenPage", L"向后循环主屏页面", L"向后循环主屏页面。", false, A::Page },
    { L"ToPrevMainScreenPage", L"向前循环主屏页面", L"向前循环主屏页面。", false, A::Page },
    { L"ShowHideFrameCWs", L"批量窗口显隐处理", L"批量窗口显隐处理。", false, A::FrameWindow },
    { L"ShowUserInfo", L"显示用户信息", L"显示用户信息。", false, A::Dialog },
    { L"ShowChangePwd", L"修改行情账号密码", L"修改行情账号密码。", false, A::Dialog },
    { L"GotoForum", L"打开论坛", L"打开论坛。", false, A::Content },
    { L"TestTradeOffAndRestart", L"模拟交易断开和市场关键数据更新软件重启", L"模拟交易断开和市场关键数据更新软件重启。", false,
      A::TestTradeOff },
    { L"TestLoadAllBlock", L"测试加载本地Block文件", L"测试加载本地Block文件。", false, A::TestLoadBlocks },
    { L"TestLoadVmap4Clnt", L"测试加载本地VMap4Clnt文件", L"测试加载本地VMap4Clnt文件。", false, A::TestLoadVmap },
};

static_assert(std::size(Rows) == 81);

}  // namespace

std::span<const FrameInstructRow> FrameInstructTable() { return Rows; }

const FrameInstructRow* FindFrameInstruct(const wchar_t* name)
{
    for (const FrameInstructRow& row : Rows)
        if (std::wcscmp(row.instruct, name) == 0) return &row;
    return nullptr;
}
