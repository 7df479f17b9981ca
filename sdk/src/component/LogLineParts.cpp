#include "sdk/component/LogLineParts.h"

#include <utility>

namespace Veko::Interface {

LogLineParts::Piece& LogLineParts::Next()
{
    if (m_count == Capacity) Fold();
    Piece& piece = m_pieces[m_count++];
    piece.extra = m_extra;
    return piece;
}

void LogLineParts::Fold()
{
    std::wstring text, extra;
    const bool oneLine = std::exchange(m_oneLineExtra, false);
    Join(text, extra);
    m_oneLineExtra = oneLine;
    m_count = 0;
    for (const bool isExtra : { false, true }) {
        Piece& piece = m_pieces[m_count++];
        piece = Piece {};
        piece.kind = Kind::OwnText;
        piece.extra = isExtra;
        piece.text = std::move(isExtra ? extra : text);
    }
    for (std::size_t at = m_count; at < Capacity; ++at) m_pieces[at] = Piece {};
}

LogLineParts& LogLineParts::Add(std::wstring_view text)
{
    Piece& piece = Next();
    piece.kind = Kind::TextView;
    piece.view = text;
    return *this;
}

LogLineParts& LogLineParts::Add(std::wstring&& text)
{
    Piece& piece = Next();
    piece.kind = Kind::OwnText;
    piece.text = std::move(text);
    return *this;
}

LogLineParts& LogLineParts::Add(const Json::Value& value)
{
    Piece& piece = Next();
    piece.kind = Kind::ValueRef;
    piece.valueRef = &value;
    return *this;
}

LogLineParts& LogLineParts::Add(Json::Value&& value)
{
    Piece& piece = Next();
    piece.kind = Kind::OwnValue;
    piece.value = std::move(value);
    return *this;
}

LogLineParts LogLineParts::Kept() &&
{
    LogLineParts kept;
    kept.m_oneLineExtra = m_oneLineExtra;
    for (std::size_t at = 0; at < m_count; ++at) {
        Piece& piece = m_pieces[at];
        const bool isText = piece.kind == Kind::TextView || piece.kind == Kind::OwnText;
        const std::wstring_view text = piece.kind == Kind::TextView ? piece.view : std::wstring_view(piece.text);
        Piece* last = kept.m_count ? &kept.m_pieces[kept.m_count - 1] : nullptr;
        if (isText && last && last->kind == Kind::OwnText && last->extra == piece.extra) {
            last->text.append(text);
            continue;
        }
        kept.m_extra = piece.extra;
        Piece& copy = kept.Next();
        if (isText) {
            copy.kind = Kind::OwnText;
            copy.text.assign(text);
        } else {
            copy.kind = Kind::OwnValue;
            if (piece.kind == Kind::ValueRef)
                copy.value = *piece.valueRef;
            else
                copy.value = std::move(piece.value);
        }
    }
    kept.m_extra = m_extra;
    return kept;
}

void LogLineParts::Join(std::wstring& text, std::wstring& extra) const
{
    text.clear();
    extra.clear();
    for (std::size_t at = 0; at < m_count; ++at) {
        const Piece& piece = m_pieces[at];
        std::wstring& out = piece.extra ? extra : text;
        switch (piece.kind) {
        case Kind::TextView: out.append(piece.view); break;
        case Kind::OwnText: out.append(piece.text); break;
        case Kind::ValueRef: out.append(piece.valueRef->toFastString()); break;
        case Kind::OwnValue: out.append(piece.value.toFastString()); break;
        }
    }
    if (m_oneLineExtra)
        while (!extra.empty() && (extra.back() == L'\n' || extra.back() == L'\r')) extra.pop_back();
}

}  // namespace Veko::Interface
