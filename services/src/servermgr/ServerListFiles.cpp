#include "servermgr/ServerListFiles.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/codec.h"
#include "platform/crt.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextSplit.h"

namespace Veko::Platform {

namespace {

constexpr wchar_t ServicePath[] = L"/Root/Service";
constexpr wchar_t CloudServicePath[] = L"/Root/Service/CloudService";
constexpr wchar_t CustomServersPath[] = L"/Root/Service/CustomServers";
constexpr wchar_t ClusterGroupPath[] = L"/Root/Service/CloudService/ClusterGroup";
constexpr wchar_t ClusterPath[] = L"/Root/Service/CloudService/ClusterGroup/Cluster";
constexpr wchar_t ClusterServersPath[] = L"/Root/Service/CloudService/ClusterGroup/Cluster/Servers";
constexpr wchar_t ClusterServerPath[] = L"/Root/Service/CloudService/ClusterGroup/Cluster/Servers/Server";
constexpr wchar_t CustomServersListPath[] = L"/Root/Service/CustomServers/ServerGroup/Servers";
constexpr wchar_t CustomServerPath[] = L"/Root/Service/CustomServers/ServerGroup/Servers/Server";

int ServiceKind(const std::wstring& type)
{
    if (type == L"RTData") return 1;
    if (type == L"News") return 2;
    if (type == L"F10") return 3;
    if (type == L"Update") return 4;
    return 0;
}

std::wstring Attribute(const Utility::XmlAttributes& attributes, const wchar_t* name)
{
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::wstring() : found->second;
}

int NumberAttribute(const Utility::XmlAttributes& attributes, const wchar_t* name)
{
    return _wtoi(Attribute(attributes, name).c_str());
}

// A "]]>" inside the address would end the section early: it is split over two sections.
std::string CData(const std::wstring& text)
{
    return "<![CDATA[" + platform::WideToUtf8(ReplaceAll(text, L"]]>", L"]]]]><![CDATA[>")) + "]]>";
}

std::filesystem::path TemporaryPathFor(const std::filesystem::path& path)
{
    static std::atomic<unsigned> counter { 0 };
    return path.string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
}

}  // namespace

void SvrListParser::StartGroup(const std::wstring& identity)
{
    auto group = std::make_unique<SvrGroup>();
    group->Identity = identity;
    group->ISP = m_isp;
    group->SvcType = m_svcType;
    group->Category = m_category;
    if (m_svcType != 0 && m_category != 0) m_group = std::move(group);
}

void SvrListParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                                   int column)
{
    const std::wstring& path = m_path;
    if (path == L"/Root" && name == L"Service") {
        if (const int kind = ServiceKind(Attribute(attributes, L"type")); kind != 0) m_svcType = kind;
    } else if (path == ServicePath && name == L"CloudService") {
        const std::wstring category = Attribute(attributes, L"category");
        if (category == L"Public") m_category = CategoryPublic;
        if (category == L"Private") m_category = CategoryPrivate;
    } else if (path == ServicePath && name == L"CustomServers") {
        m_category = CategoryCustom;
    } else if (path == CloudServicePath && name == L"ClusterGroup") {
        m_isp = Attribute(attributes, L"ISP");
    } else if (path == CustomServersPath && name == L"ServerGroup") {
        StartGroup(CreateGuidString());
    } else if (path == ClusterGroupPath && name == L"Cluster") {
        StartGroup(Attribute(attributes, L"id"));
    } else if (path == ClusterPath && name == L"Name") {
        m_text.clear();
    } else if ((path == ClusterServersPath || path == CustomServersListPath) && name == L"Server" && m_group) {
        if (m_svcType == 1)
            m_server = std::make_unique<RTDataSvr>(m_group.get());
        else
            m_server = std::make_unique<CloudSvr>(m_group.get());
    } else if ((path == ClusterServerPath || path == CustomServerPath) && m_server) {
        m_text.clear();
        if (name == L"Address") {
            m_server->SetPort(NumberAttribute(attributes, L"port"));
        } else if (name == L"PushPort") {
            if (auto* quote = dynamic_cast<RTDataSvr*>(m_server.get())) quote->PushPort = NumberAttribute(attributes, L"port");
        }
    }
    CommonParser::OnStartElement(name, attributes, line, column);
}

void SvrListParser::OnEndElement(const std::wstring& name, int line, int column)
{
    CommonParser::OnEndElement(name, line, column);
    const std::wstring& path = m_path;
    if (path == ClusterPath && m_group) {
        if (name == L"Name") m_group->Name = m_text;
    } else if (path == ClusterGroupPath && name == L"Cluster" && m_group && !m_group->servers.empty()) {
        const std::wstring identity = m_group->Identity;
        m_result[identity] = std::move(m_group);
    } else if (path == ClusterServerPath && m_server) {
        if (name == L"Name") m_server->Name = m_text;
        if (name == L"Address") m_server->SetAddress(m_text);
    } else if ((path == ClusterServersPath || path == CustomServersListPath) && name == L"Server" && m_group &&
               m_server) {
        if (!m_server->GetIdentity().empty())
            m_group->servers.push_back(std::move(m_server));
        else
            m_server.reset();
    }
}

void SvrListParser::OnCharacterData(const std::wstring& text, int, int) { m_text += text; }

void SvrDynInfoParser::OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                                      int column)
{
    if (m_path == L"/Root/Servers" && name == L"Server") {
        m_record = std::make_unique<CloudSvr>();
    } else if (m_path == L"/Root/Servers/Server" && m_record) {
        m_text.clear();
        if (name == L"Address") m_record->SetPort(NumberAttribute(attributes, L"port"));
    }
    CommonParser::OnStartElement(name, attributes, line, column);
}

void SvrDynInfoParser::OnEndElement(const std::wstring& name, int line, int column)
{
    CommonParser::OnEndElement(name, line, column);
    if (m_path == L"/Root/Servers/Server" && m_record) {
        if (name == L"Address") m_record->SetAddress(m_text);
        if (name == L"Score") m_record->Score = _wtoi(m_text.c_str());
    } else if (m_path == L"/Root/Servers" && name == L"Server" && m_record) {
        if (!m_record->GetIdentity().empty()) m_result.push_back(std::move(m_record));
        m_record.reset();
    }
}

void SvrDynInfoParser::OnCharacterData(const std::wstring& text, int, int) { m_text += text; }

SvrGroupMap ReadServerListFile(const std::wstring& path, const std::wstring& passPhrase)
{
    SvrListParser parser;
    if (passPhrase.empty())
        parser.ParseFile(path);
    else
        parser.ParseEncryptedFile(path, passPhrase);
    return parser.TakeResult();
}

std::vector<std::unique_ptr<CloudSvr>> ReadScoresFile(const std::wstring& path)
{
    SvrDynInfoParser parser;
    parser.ParseFile(path);
    return parser.TakeResult();
}

int WriteScoresFile(const std::wstring& path, const std::vector<const CloudSvr*>& servers)
{
    const std::filesystem::path target(platform::WideToUtf8(path));
    const std::filesystem::path temporary = TemporaryPathFor(target);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return -1;
        out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Root>\r\n\t<Servers>\r\n";
        for (const CloudSvr* server : servers) {
            out << "\t\t<Server>\r\n";
            out << "\t\t\t<Address port=\"" << server->GetPort() << "\">" << CData(server->GetAddress())
                << "</Address>\r\n";
            out << "\t\t\t<Score>" << server->Score.load() << "</Score>\r\n";
            out << "\t\t</Server>\r\n";
        }
        out << "\t</Servers>\r\n</Root>\r\n";
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return -1;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return -1;
    }
    return static_cast<int>(servers.size());
}

}  // namespace Veko::Platform
