#include "frame/panels/ToolbarCfg.h"

#include <set>

#include "frame/common/CMsg.h"
#include "frame/pages/PageFiles.h"
#include "frame/theme/FrameTheme.h"
#include "platform/gdiplus.h"
#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr int FirstCtrlId = 130;
constexpr int FirstDrawingToolUid = 500;
constexpr int LastDrawingToolUid = 999;
constexpr const wchar_t* ToolbarCfgFileName = L"Toolbar.json";
constexpr const wchar_t* SelectionKey = L"UserSelectedToolbarFuncs";
constexpr const wchar_t* OldSelectionKey = L"USelectCommand";
constexpr const wchar_t* MainScreenKey = L"MainScreen";
constexpr const wchar_t* SubScreenKey = L"SubScreen";

ToolbarCfg* g_instance { nullptr };
bool g_hookAdded { false };

// Arrays and objects are walked in element order; anything else holds no records.
template <class List, class Visit>
void ForEachRecord(List& list, Visit visit)
{
    if (!list.isArray() && !list.isObject()) return;
    for (auto& record : list) visit(record);
}

int RecordUid(const Json::Value& record)
{
    return record.isObject() ? JsonGetInt(record, L"UID", 0) : 0;
}

bool HoldsUid(const Json::Value& list, int uid)
{
    Json::Value ignored;
    return ToolbarCfg::FindArrayItemByInt(list, uid, ignored, L"UID") >= 0;
}

std::wstring ScreenKey(int screen) { return std::to_wstring(screen); }

Json::Value SelectionMember(const Json::Value& selection, const std::wstring& key)
{
    return selection.isObject() ? selection.get(key, Json::Value()) : Json::Value();
}

}  // namespace

ToolbarCfg& ToolbarCfg::Instance()
{
    if (!g_instance) {
        g_instance = new ToolbarCfg;
        g_instance->Load();
        if (!g_hookAdded) {
            // The theme notifier puts the old set aside and builds the new one before it tells
            // the toolbars.
            CMsg::GetInstance()->AddThemeReloadHook([] {
                if (!g_instance) return;
                g_instance->RetireImages();
                g_instance->LoadImages();
            });
            g_hookAdded = true;
        }
    }
    return *g_instance;
}

void ToolbarCfg::Release()
{
    delete g_instance;
    g_instance = nullptr;
}

ToolbarCfg::~ToolbarCfg() = default;

int ToolbarCfg::FindArrayItemByInt(const Json::Value& array, int value, Json::Value& record, const std::wstring& key)
{
    if (!array.isArray() && !array.isObject()) return -1;
    int index = 0;
    for (const auto& element : array) {
        if (element.isObject()) {
            const Json::Value member = element.get(key, Json::Value());
            if (member.isInt() && member.asInt() == value) {
                record = element;
                return index;
            }
        }
        ++index;
    }
    return -1;
}

void ToolbarCfg::Load()
{
    const Json::Value system = Veko::Utility::ReadJsonFile(platform::JoinPath(GetInstallUICfgFolder(), ToolbarCfgFileName), {});
    const auto member = [&](const wchar_t* key) { return system.isObject() ? system.get(key, Json::Value()) : Json::Value(); };
    m_sysCommandBtn = member(L"SysCommandBtn");
    m_sysCycleList = member(L"SysCycleList");
    m_fixButton = member(L"FixButton");

    m_userSelection = Json::Value();
    const std::wstring userFolder = GetUserUICfgFolder();
    if (!userFolder.empty()) {
        const Json::Value user = Veko::Utility::ReadJsonFile(platform::JoinPath(userFolder, ToolbarCfgFileName), {});
        const Json::Value chosen = SelectionMember(user, SelectionKey);
        if (!chosen.isNull()) {
            m_userSelection = chosen;
        } else {
            m_userSelection = member(SelectionKey);
            const Json::Value older = SelectionMember(user, OldSelectionKey);
            if (!older.isNull()) {
                if (!m_userSelection.isObject()) m_userSelection = Json::Value(Json::objectValue);
                m_userSelection[MainScreenKey] = older;
            }
        }
    }
    if (m_userSelection.isNull()) m_userSelection = member(SelectionKey);
    // Every later step indexes the choice by screen key.
    if (!m_userSelection.isObject()) m_userSelection = Json::Value(Json::objectValue);

    AssignCtrlIDs();
    ForEachRecord(m_sysCommandBtn, [&](const Json::Value& record) {
        const int location = JsonGetInt(record, L"Location", 1);
        if (location == 1 || location == 3) m_mainScreenButtons.append(record);
        if (location == 2 || location == 3) m_subScreenButtons.append(record);
    });
    BuildScreenLists();
}

void ToolbarCfg::AssignCtrlIDs()
{
    int counter = FirstCtrlId;
    // A fixed button takes the identifier of the first command button of its UID.
    std::set<const Json::Value*> fixedDone;
    ForEachRecord(m_sysCommandBtn, [&](Json::Value& record) {
        if (!record.isObject()) return;
        record[L"CtrlID"] = counter;
        const Json::Value uid = record.get(L"UID", Json::Value());
        ForEachRecord(m_fixButton, [&](Json::Value& fixed) {
            if (!fixed.isObject() || fixedDone.count(&fixed) || fixed.get(L"UID", Json::Value()) != uid) return;
            fixed[L"CtrlID"] = counter;
            fixedDone.insert(&fixed);
        });
        ++counter;
    });
    ForEachRecord(m_sysCycleList, [&](Json::Value& record) {
        if (record.isObject()) record[L"CtrlID"] = counter++;
    });
}

void ToolbarCfg::BuildScreenLists()
{
    for (auto member = m_userSelection.begin(); member != m_userSelection.end(); ++member) {
        if (!member->isArray()) continue;
        Json::Value result;
        if (!member->empty()) {
            std::set<int> seen;
            ForEachRecord(m_sysCommandBtn, [&](const Json::Value& record) {
                const int uid = RecordUid(record);
                // Of command buttons sharing a UID, the first counts.
                if (!seen.insert(uid).second) return;
                Json::Value chosen;
                if (FindArrayItemByInt(*member, uid, chosen, L"UID") >= 0) result.append(chosen);
            });
        }
        m_screenTools[member.name()] = result;
    }
}

Json::Value ToolbarCfg::CommandButton(int uid) const
{
    Json::Value record;
    FindArrayItemByInt(m_sysCommandBtn, uid, record, L"UID");
    return record;
}

Json::Value ToolbarCfg::GetScreenButtons(int screen) const
{
    return screen == 0 ? m_mainScreenButtons : m_subScreenButtons;
}

Json::Value ToolbarCfg::GetUserTools(int screen) const
{
    const auto tools = [&](const std::wstring& key) -> const Json::Value* {
        const auto found = m_screenTools.find(key);
        return found == m_screenTools.end() ? nullptr : &found->second;
    };
    const Json::Value* chosen = screen == 0 ? tools(MainScreenKey) : tools(ScreenKey(screen));
    if (screen != 0 && !chosen) chosen = tools(SubScreenKey);
    Json::Value result;
    if (!chosen) return result;
    // The system record, whatever the user file stored: a forged caption or instruction never
    // reaches the toolbar.
    ForEachRecord(*chosen, [&](const Json::Value& element) {
        const Json::Value record = CommandButton(JsonGetInt(element, L"UID", 0));
        if (!record.isNull()) result.append(record);
    });
    return result;
}

bool ToolbarCfg::IsUserTool(int screen, int uid) const
{
    if (!HoldsUid(GetScreenButtons(screen), uid)) return false;
    if (screen == 0) return HoldsUid(SelectionMember(m_userSelection, MainScreenKey), uid);
    const Json::Value own = SelectionMember(m_userSelection, ScreenKey(screen));
    return HoldsUid(own.isNull() ? SelectionMember(m_userSelection, SubScreenKey) : own, uid);
}

void ToolbarCfg::ToggleUserTool(int screen, int uid)
{
    const Json::Value record = CommandButton(uid);
    if (record.isNull()) return;
    const std::wstring key = screen == 0 ? std::wstring(MainScreenKey) : ScreenKey(screen);
    Json::Value list = SelectionMember(m_userSelection, key);
    // The first change on a sub screen starts its own choice from the shared one.
    if (screen != 0 && list.isNull()) list = SelectionMember(m_userSelection, SubScreenKey);
    if (!list.isArray()) list = Json::Value(Json::arrayValue);
    Json::Value ignored;
    const int at = FindArrayItemByInt(list, uid, ignored, L"UID");
    if (at >= 0) {
        list.removeIndex(static_cast<Json::ArrayIndex>(at), nullptr);
    } else {
        list.append(record);
    }
    m_userSelection[key] = list;
    BuildScreenLists();
    SaveUserSelection();
}

Json::Value ToolbarCfg::FindByCtrlID(int ctrlId) const
{
    Json::Value record;
    for (const Json::Value* list : { &m_sysCommandBtn, &m_sysCycleList, &m_fixButton }) {
        if (FindArrayItemByInt(*list, ctrlId, record, L"CtrlID") >= 0) return record;
    }
    return Json::Value();
}

bool ToolbarCfg::SaveUserSelection()
{
    const std::wstring folder = GetUserUICfgFolder();
    if (folder.empty() || !CreateDirectoryPath(folder)) return true;
    Json::Value file(Json::objectValue);
    file[SelectionKey] = m_userSelection;
    Veko::Utility::WriteJsonFile(platform::JoinPath(folder, ToolbarCfgFileName), file, {});
    return true;
}

void ToolbarCfg::LoadImages()
{
    if (m_imagesLoaded) return;
    m_imagesLoaded = 1;
    ForEachRecord(m_sysCommandBtn, [&](const Json::Value& record) {
        BuildButtonImage(JsonGetWString(record, L"image", L""), JsonGetInt(record, L"UID", 0));
    });
    BuildButtonImage(L"切换", 0);
    BuildButtonImage(L"展开", 0);
}

void ToolbarCfg::BuildButtonImage(const std::wstring& name, int uid)
{
    Gdiplus::Bitmap* background = GetSkinImage(L"工具栏", L"背景");
    const bool drawingTool = uid >= FirstDrawingToolUid && uid <= LastDrawingToolUid;
    Gdiplus::Bitmap* icon = GetSkinImage(drawingTool ? L"画线" : L"工具栏", name);
    if (!background || !icon || m_buttonImages.count(name)) return;

    const INT iconWidth = static_cast<INT>(icon->GetWidth());
    const INT height = static_cast<INT>(icon->GetHeight());
    const INT width = 3 * iconWidth;
    if (iconWidth <= 0 || height <= 0) return;
    auto composite = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics graphics(composite.get());
        const COLORREF fill = GetFrameColor(FrameColor::ToolbarBackground);
        graphics.Clear(Gdiplus::Color(255, GetRValue(fill), GetGValue(fill), GetBValue(fill)));
        Gdiplus::ImageAttributes mirrored;
        mirrored.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
        graphics.DrawImage(background, Gdiplus::Rect(0, 0, width, height), 0, 0,
                           static_cast<INT>(background->GetWidth()), static_cast<INT>(background->GetHeight()),
                           Gdiplus::UnitPixel, &mirrored);
        // Normal, hover and pressed cells; the background carries the difference.
        for (const INT x : { 0, width / 3, 2 * width / 3 })
            graphics.DrawImage(icon, Gdiplus::Rect(x, 0, iconWidth, height), 0, 0, iconWidth, height, Gdiplus::UnitPixel);
    }
    m_buttonImages[name] = std::move(composite);
}

ToolbarCfg::Image ToolbarCfg::GetImage(const std::wstring& name) const
{
    const auto found = m_buttonImages.find(name);
    return found == m_buttonImages.end() ? nullptr : found->second;
}

void ToolbarCfg::RetireImages()
{
    m_retiredImages = std::move(m_buttonImages);
    m_buttonImages.clear();
    m_imagesLoaded = 0;
}

void ToolbarCfg::DeleteRetiredImages() { m_retiredImages.clear(); }
