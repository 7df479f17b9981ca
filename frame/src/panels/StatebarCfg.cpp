#include "frame/panels/StatebarCfg.h"

#include "frame/pages/PageFiles.h"
#include "platform/paths.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/Folders.h"
#include "sdk/util/JsonGetters.h"

namespace {

constexpr const wchar_t* FileName = L"statebarCfg.json";
// What the status bar keeps of an index record.
constexpr const wchar_t* IndexMembers[] = { L"marketid", L"code",    L"combosel",  L"markname",
                                            L"lastpri",  L"lastrise", L"lastoptval" };

StatebarCfg* g_holder { nullptr };

}  // namespace

StatebarCfg& StatebarCfg::Instance()
{
    if (!g_holder) {
        g_holder = new StatebarCfg;
        g_holder->Load();
    }
    return *g_holder;
}

void StatebarCfg::Release()
{
    delete g_holder;
    g_holder = nullptr;
}

bool StatebarCfg::Load()
{
    m_value = Json::Value();
    const std::wstring user = GetUserUICfgFolder();
    if (!user.empty()) m_value = Veko::Utility::ReadJsonFile(platform::JoinPath(user, FileName), {});
    if (m_value.isNull()) m_value = Veko::Utility::ReadJsonFile(platform::JoinPath(GetInstallUICfgFolder(), FileName), {});
    return true;
}

bool StatebarCfg::Save()
{
    const std::wstring user = GetUserUICfgFolder();
    if (user.empty() || !CreateDirectoryPath(user)) return false;
    return Veko::Utility::WriteJsonFile(platform::JoinPath(user, FileName), m_value, {});
}

Json::Value StatebarCfg::GetLayoutCfg() const { return JsonGetValue(m_value, L"LayoutCfg", Json::Value()); }

Json::Value StatebarCfg::GetIndexCfg() const { return JsonGetValue(m_value, L"IndexCfg", Json::Value()); }

bool StatebarCfg::IsRightMenuSupported() const { return JsonGetBool(m_value, L"isSupportRightMenuCfg", true); }

void StatebarCfg::StoreIndexRecords(const Json::Value& records)
{
    if (!m_value.isObject() || !records.isArray()) return;
    Json::Value& entries = m_value[L"IndexCfg"];
    if (!entries.isArray()) return;
    for (Json::ArrayIndex i = 0; i < records.size() && i < entries.size(); ++i) {
        if (!entries[i].isObject() || !records[i].isObject()) continue;
        for (const wchar_t* member : IndexMembers) {
            if (records[i].isMember(member)) entries[i][member] = records[i][member];
        }
    }
}
