// The clipboard, process-local: one owner at a time, text as global memory blocks and bitmaps
// as bitmap handles. Global memory blocks are plain heap blocks in a handle table.
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <map>
#include <vector>

#include "controls_internal.h"

namespace {

struct GlobalBlock {
    std::vector<unsigned char> bytes;
};

struct Memory {
    std::mutex mutex;
    std::map<std::uint32_t, GlobalBlock> blocks;
    std::uint32_t next { 0x7A000001 };
};

Memory& Globals()
{
    static Memory memory;
    return memory;
}

struct Clipboard {
    std::mutex mutex;
    bool open { false };
    DWORD openThread { 0 };
    HWND owner;
    std::map<UINT, HANDLE> data;
};

Clipboard& Board()
{
    static Clipboard board;
    return board;
}


void FreeData(UINT format, HANDLE data)
{
    if (format == CF_BITMAP) DeleteObject(HBITMAP(data.value));
    else GlobalFree(data);
}

}  // namespace

HANDLE GlobalAlloc(UINT flags, std::size_t bytes)
{
    (void)flags;  // blocks are always zeroed and never move
    auto& m = Globals();
    std::lock_guard<std::mutex> guard(m.mutex);
    const std::uint32_t id = m.next++;
    m.blocks[id].bytes.assign(bytes, 0);
    return HANDLE(id);
}

LPVOID GlobalLock(HANDLE memory)
{
    auto& m = Globals();
    std::lock_guard<std::mutex> guard(m.mutex);
    auto it = m.blocks.find(memory.value);
    if (it == m.blocks.end()) return nullptr;
    return it->second.bytes.empty() ? static_cast<void*>(&it->second) : it->second.bytes.data();
}

BOOL GlobalUnlock(HANDLE memory)
{
    (void)memory;
    return FALSE;  // no lock count: the block stays where it is
}

std::size_t GlobalSize(HANDLE memory)
{
    auto& m = Globals();
    std::lock_guard<std::mutex> guard(m.mutex);
    auto it = m.blocks.find(memory.value);
    return it == m.blocks.end() ? 0 : it->second.bytes.size();
}

HANDLE GlobalFree(HANDLE memory)
{
    auto& m = Globals();
    std::lock_guard<std::mutex> guard(m.mutex);
    return m.blocks.erase(memory.value) ? HANDLE() : memory;
}

BOOL OpenClipboard(HWND owner)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    const DWORD me = static_cast<DWORD>(gettid());
    if (b.open && b.openThread != me) return FALSE;
    b.open = true;
    b.openThread = me;
    b.owner = owner;
    return TRUE;
}

BOOL CloseClipboard()
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid())) return FALSE;
    b.open = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid())) return FALSE;
    for (auto& [format, data] : b.data) FreeData(format, data);
    b.data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid()) || !data) return HANDLE();
    if (auto it = b.data.find(format); it != b.data.end() && it->second != data) FreeData(format, it->second);
    b.data[format] = data;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid())) return HANDLE();
    auto it = b.data.find(format);
    return it == b.data.end() ? HANDLE() : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    return b.data.count(format) ? TRUE : FALSE;
}

HWND GetClipboardOwner()
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    return b.owner;
}

std::wstring platform::ClipboardText()
{
    if (!OpenClipboard(HWND())) return {};
    std::wstring text;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const std::size_t bytes = GlobalSize(data);
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data)); chars && bytes >= sizeof(wchar_t)) {
        const std::size_t count = bytes / sizeof(wchar_t);
        text.assign(chars, wcsnlen(chars, count));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

bool platform::SetClipboardText(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner)) return false;
    EmptyClipboard();
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    const bool ok = static_cast<bool>(SetClipboardData(CF_UNICODETEXT, block));
    if (!ok) GlobalFree(block);
    CloseClipboard();
    return ok;
}
