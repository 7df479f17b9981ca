// The clipboard, process-local: one owner at a time, text as global memory blocks and bitmaps
// as bitmap handles. Global memory blocks are plain heap blocks in a handle table.
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <map>
#include <optional>
#include <vector>

#include "../window/desktop_links.h"
#include "controls_internal.h"
#include "platform/bitmap_pixels.h"

namespace {

// Keeps two process-wide tables, each behind its own mutex: global memory blocks found by handle,
// and the clipboard's handles found by format. A thread opens the clipboard, reads or replaces its
// data, and closes it; the calls in between fail for other threads. Contents set here are offered
// to the display on close. When another program owns the display's clipboard, the local data is
// dropped and its text or image is fetched on the first request, then kept like local data.
struct GlobalBlock {
    std::vector<unsigned char> bytes;
};

struct Memory {
    std::mutex mutex;
    std::map<std::uint32_t, GlobalBlock> blocks;
    // Ids count up, so a freed handle isn't given out again until the counter wraps.
    std::uint32_t next { 0x7A000001 };
};

Memory& Globals()
{
    // Built on first use, which makes it usable from other static initialisers too.
    static Memory memory;
    return memory;
}

struct Clipboard {
    std::mutex mutex;
    bool open { false };
    // The thread that opened the clipboard; closing, emptying, reading and setting are refused to
    // others.
    DWORD openThread { 0 };
    HWND owner;
    // Owns the handles in it: they are freed when replaced, emptied or displaced by another
    // program's contents.
    std::map<UINT, HANDLE> data;
    bool changed { false };  // set while open: the display gets the new contents on close
    bool foreign { false };  // another program on the display owns the contents
};

Clipboard& Board()
{
    static Clipboard board;
    return board;
}


// Bitmaps are GDI objects; data in other formats is treated as a global memory block.
void FreeData(UINT format, HANDLE data)
{
    if (format == CF_BITMAP) DeleteObject(HBITMAP(data.value));
    else GlobalFree(data);
}

// The caller holds the board's mutex. GlobalFree takes the memory mutex inside it, so nothing may
// take the two in the opposite order.
void FreeAllLocked(Clipboard& b)
{
    for (auto& [format, data] : b.data) FreeData(format, data);
    b.data.clear();
}

// ---- Copies between our formats and the display's ----

HANDLE TextBlock(const std::wstring& text)
{
    // One extra character for the terminator, so empty text still makes a block that isn't empty.
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    return block;
}

std::wstring BlockText(HANDLE block)
{
    const std::size_t bytes = GlobalSize(block);
    const auto* chars = static_cast<const wchar_t*>(GlobalLock(block));
    if (!chars || bytes < sizeof(wchar_t)) return {};
    // Stops at the first null or at the end of the block, so a block without a terminator isn't
    // read past its size.
    return std::wstring(chars, wcsnlen(chars, bytes / sizeof(wchar_t)));
}

// A device bitmap has no alpha: what the display gets is opaque.
platform::PixelBuffer OpaquePixels(HBITMAP bitmap)
{
    platform::PixelBuffer out = platform::BitmapPixels(bitmap);
    for (auto& p : out.pixels) p |= 0xFF000000u;
    return out;
}

// What another program offers, fetched when first asked for.
HANDLE FetchForeignLocked(Clipboard& b, UINT format)
{
    namespace links = platform::desktop::links;
    HANDLE data;
    if (format == CF_UNICODETEXT) {
        std::wstring text;
        if (links::ReadForeignText(text)) data = TextBlock(text);
    } else if (format == CF_BITMAP) {
        platform::PixelBuffer image;
        if (links::ReadForeignImage(image)) data = HANDLE(platform::BitmapFromPixels(image).value);
    }
    // Stored so that the next request returns the same handle and FreeAllLocked can release it. A
    // failed fetch isn't stored and is tried again next time.
    if (data) b.data[format] = data;
    return data;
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
    // An empty vector may have a null data pointer, which would look like a failure, so a
    // zero-byte block returns its own address instead; nothing may be written there. The mutex
    // covers the lookup, not later use of the pointer, which stays good until the block is freed.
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
    // A null handle means success; an unknown handle is returned as it came.
    return m.blocks.erase(memory.value) ? HANDLE() : memory;
}

BOOL OpenClipboard(HWND owner)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    const DWORD me = static_cast<DWORD>(gettid());
    // The thread that has it open may open it again. There is no count, so one close ends it.
    if (b.open && b.openThread != me) return FALSE;
    b.open = true;
    b.openThread = me;
    b.changed = false;
    if (platform::desktop::links::ForeignClipboard()) {
        // Another program's contents replace what we held.
        if (!b.foreign) FreeAllLocked(b);
        b.foreign = true;
        b.owner = HWND();
    } else {
        b.foreign = false;
        b.owner = owner;
    }
    return TRUE;
}

BOOL CloseClipboard()
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid())) return FALSE;
    b.open = false;
    // Opening and closing just to read offers nothing to the display.
    if (b.changed && !b.foreign) {
        b.changed = false;
        // Optional, so that empty text is still offered while missing text is passed as null.
        // After EmptyClipboard with nothing set, both pointers are null.
        std::optional<std::wstring> text;
        platform::PixelBuffer image;
        if (auto it = b.data.find(CF_UNICODETEXT); it != b.data.end()) text = BlockText(it->second);
        if (auto it = b.data.find(CF_BITMAP); it != b.data.end()) image = OpaquePixels(HBITMAP(it->second.value));
        platform::desktop::links::OfferClipboard(text ? &*text : nullptr, image.empty() ? nullptr : &image);
    }
    return TRUE;
}

BOOL EmptyClipboard()
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid())) return FALSE;
    FreeAllLocked(b);
    b.changed = true;
    b.foreign = false;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid()) || !data) return HANDLE();
    // The old handle is freed unless the same one is set again, which would leave a freed handle
    // in the table.
    if (auto it = b.data.find(format); it != b.data.end() && it->second != data) FreeData(format, it->second);
    b.data[format] = data;
    b.changed = true;
    b.foreign = false;
    // From here the clipboard owns the handle. After a null return it still belongs to the caller.
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    auto& b = Board();
    std::lock_guard<std::mutex> guard(b.mutex);
    if (!b.open || b.openThread != static_cast<DWORD>(gettid())) return HANDLE();
    auto it = b.data.find(format);
    // The handle remains the clipboard's, so the caller copies the contents and doesn't free it.
    if (it != b.data.end()) return it->second;
    return b.foreign ? FetchForeignLocked(b, format) : HANDLE();
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    auto& b = Board();
    namespace links = platform::desktop::links;
    // Works without opening the clipboard and asks the display first, so local data left over from
    // before another program took over isn't reported.
    if (links::ForeignClipboard()) {
        if (format == CF_UNICODETEXT) return links::ForeignHasText() ? TRUE : FALSE;
        if (format == CF_BITMAP) return links::ForeignHasImage() ? TRUE : FALSE;
        return FALSE;
    }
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
    // With no text there the handle is null, and BlockText turns that into an empty string, the
    // same result as a failed open.
    const std::wstring text = BlockText(GetClipboardData(CF_UNICODETEXT));
    CloseClipboard();
    return text;
}

bool platform::SetClipboardText(HWND owner, const std::wstring& text)
{
    if (!OpenClipboard(owner)) return false;
    // Removes the other formats as well, so that an old bitmap doesn't stay beside the new text.
    EmptyClipboard();
    HANDLE block = TextBlock(text);
    const bool ok = static_cast<bool>(SetClipboardData(CF_UNICODETEXT, block));
    if (!ok) GlobalFree(block);
    CloseClipboard();
    return ok;
}
