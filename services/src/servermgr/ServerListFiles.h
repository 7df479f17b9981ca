// Readers of the server list files ("PublicCRTDS.xml", "PrivateCRTDS.xml") and the reader and
// writer of the scores file ("SvrDynInfo.xml"). A reader object is used by one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/xml/common_parser.h"
#include "servermgr/CloudSvr.h"

namespace Veko::Platform {

// Root/Service[type]/CloudService[category]/ClusterGroup[ISP]/Cluster[id]/{Name, Servers/Server/
// {Name, Address[port], PushPort[port]}}. Only clusters that keep a server with an identity
// reach the result; a later cluster of the same id replaces an earlier one. Custom server
// groups are read but never stored.
class SvrListParser : public Utility::CommonParser {
public:
    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                        int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

    SvrGroupMap TakeResult() { return std::move(m_result); }

private:
    void StartGroup(const std::wstring& identity);

    int m_svcType { 0 };
    int m_category { 0 };
    std::wstring m_isp;
    std::unique_ptr<SvrGroup> m_group;
    std::unique_ptr<CloudSvr> m_server;
    std::wstring m_text;
    SvrGroupMap m_result;
};

// Root/Servers/Server/{Address[port], Score}: records without a group, those with an identity.
class SvrDynInfoParser : public Utility::CommonParser {
public:
    void OnStartElement(const std::wstring& name, const Utility::XmlAttributes& attributes, int line,
                        int column) override;
    void OnEndElement(const std::wstring& name, int line, int column) override;
    void OnCharacterData(const std::wstring& text, int line, int column) override;

    std::vector<std::unique_ptr<CloudSvr>> TakeResult() { return std::move(m_result); }

private:
    std::unique_ptr<CloudSvr> m_record;
    std::wstring m_text;
    std::vector<std::unique_ptr<CloudSvr>> m_result;
};

// A list file, plain, or encrypted under the pass phrase when it is not empty. What was read
// before a format error stays; a file that does not open or decrypt gives nothing.
SvrGroupMap ReadServerListFile(const std::wstring& path, const std::wstring& passPhrase = {});

// The records of the scores file; what was read before a format error stays.
std::vector<std::unique_ptr<CloudSvr>> ReadScoresFile(const std::wstring& path);

// The scores file as UTF-8 with CR LF line ends, written to a temporary file and renamed into
// place; the number of servers written, or -1 when it cannot be written.
int WriteScoresFile(const std::wstring& path, const std::vector<const CloudSvr*>& servers);

}  // namespace Veko::Platform
