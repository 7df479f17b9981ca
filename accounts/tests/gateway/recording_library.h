// The test-side exports of the recording trade-API libraries (helpers/recording_step_api.cpp),
// found in the loaded library by name, and a log read as lines.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/module.h"

namespace accounttest {

class RecordingLibrary {
public:
    // The library as a wrapper binds it: the loaded one when there is one.
    explicit RecordingLibrary(const wchar_t* fileName = L"VKTradeAPI_Rec.dll")
    {
        HMODULE module = ::GetModuleHandleW(fileName);
        if (!module) module = ::LoadLibraryW(fileName);
        m_log = reinterpret_cast<const char* (*)()>(::GetProcAddress(module, "Recording_Log"));
        m_clear = reinterpret_cast<void (*)()>(::GetProcAddress(module, "Recording_Clear"));
        m_code = reinterpret_cast<void (*)(int)>(::GetProcAddress(module, "Recording_SetRequestCode"));
        m_answer = reinterpret_cast<int (*)(const char* const*, int)>(::GetProcAddress(module, "Recording_Answer"));
        m_deliver = reinterpret_cast<int (*)(int, int)>(::GetProcAddress(module, "Recording_Deliver"));
    }
    bool Loaded() const { return m_log && m_clear && m_code && m_answer && m_deliver; }

    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        std::istringstream in(m_log());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The lines that begin with `prefix`.
    std::vector<std::string> Log(const std::string& prefix) const
    {
        std::vector<std::string> lines;
        for (auto& line : Log())
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    void Clear() const { m_clear(); }
    void SetRequestCode(int code) const { m_code(code); }
    // Header fields, then "|" before each record; ids and values alternate.
    int Answer(const std::vector<std::string>& items) const
    {
        std::vector<const char*> texts;
        for (const auto& item : items) texts.push_back(item.c_str());
        return m_answer(texts.data(), int(texts.size()));
    }
    int Deliver(int user, int handle) const { return m_deliver(user, handle); }

private:
    const char* (*m_log)() { nullptr };
    void (*m_clear)() { nullptr };
    void (*m_code)(int) { nullptr };
    int (*m_answer)(const char* const*, int) { nullptr };
    int (*m_deliver)(int, int) { nullptr };
};

}  // namespace accounttest
