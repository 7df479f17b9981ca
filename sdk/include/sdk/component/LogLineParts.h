// A log line handed to the logger as its parts: texts, and JSON values written as toFastString
// writes them. A caller on a busy road gives the parts, the logger keeps them only when it takes
// the line and joins them where it writes it (a queued logger's writer thread), so the caller
// neither formats the line nor copies anything for a line that no logger takes.
//
// A text or value lent (a pointer, a view, a const reference) must live until the write call
// returns; one given as a temporary or moved in belongs to the parts. The joined texts are what
// concatenating the pieces in their order gives.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "sdk/json/value.h"

namespace Veko::Interface {

class LogLineParts {
public:
    // The pieces that follow go into the line's text (the default) or its extra text.
    LogLineParts& Text()
    {
        m_extra = false;
        return *this;
    }
    LogLineParts& Extra()
    {
        m_extra = true;
        return *this;
    }
    // The extra text ends without line breaks: the JSON writer may end its text with one.
    LogLineParts& OneLineExtra()
    {
        m_oneLineExtra = true;
        return *this;
    }

    LogLineParts& Add(std::wstring_view text);
    LogLineParts& Add(const wchar_t* text) { return Add(std::wstring_view(text ? text : L"")); }
    LogLineParts& Add(const std::wstring& text) { return Add(std::wstring_view(text)); }
    // A text made for the line: the parts keep it.
    LogLineParts& Add(std::wstring&& text);
    // As toFastString writes the value.
    LogLineParts& Add(const Json::Value& value);
    LogLineParts& Add(Json::Value&& value);

    // The same parts owning everything they refer to (values moved in are moved on), adjacent
    // texts joined: what a logger keeps of a line it takes.
    LogLineParts Kept() &&;
    // The line's text and extra text.
    void Join(std::wstring& text, std::wstring& extra) const;

private:
    static constexpr std::size_t Capacity = 6;
    enum class Kind : unsigned char { TextView, OwnText, ValueRef, OwnValue };
    struct Piece {
        Kind kind { Kind::TextView };
        bool extra { false };
        std::wstring_view view;
        const Json::Value* valueRef { nullptr };
        std::wstring text;
        Json::Value value;
    };

    Piece& Next();
    // Joins the pieces so far into one owned piece per field, making room for more.
    void Fold();

    std::array<Piece, Capacity> m_pieces;
    std::size_t m_count { 0 };
    bool m_extra { false };
    bool m_oneLineExtra { false };
};

}  // namespace Veko::Interface
