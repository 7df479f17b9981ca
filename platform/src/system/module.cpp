#include "platform/module.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <vector>

#include "../afx/afx_internal.h"
#include "platform/codec.h"
#include "program_folder.h"

namespace {

#if __SIZEOF_POINTER__ == 8
constexpr unsigned char kNativeElfClass = ELFCLASS64;
#else
constexpr unsigned char kNativeElfClass = ELFCLASS32;
#endif

// One slot per loaded library; `loads` counts LoadLibraryW calls not yet freed.
struct ModuleSlot {
    void* library { nullptr };
    std::uint32_t generation { 1 };
    int loads { 0 };
};

struct ModuleTable {
    std::mutex lock;
    std::vector<ModuleSlot> slots { ModuleSlot {} };
    std::map<void*, std::uint32_t> byLibrary;
};

ModuleTable& GetModules()
{
    static ModuleTable* table = new ModuleTable;
    return *table;
}

constexpr std::uint32_t kIndexBits = 16;

HMODULE HandleOf(ModuleTable& t, std::uint32_t index)
{
    return HMODULE((t.slots[index].generation << kIndexBits) | index);
}

// Issues (or finds) the handle for a library dlopen gave us; the caller holds the lock.
HMODULE Register(ModuleTable& t, void* library, int addLoads)
{
    auto it = t.byLibrary.find(library);
    std::uint32_t index;
    if (it != t.byLibrary.end()) {
        index = it->second;
    } else {
        auto free = std::find_if(t.slots.begin() + 1, t.slots.end(), [](auto& s) { return !s.library; });
        if (free == t.slots.end()) {
            if (t.slots.size() >= (1u << kIndexBits) - 1) return HMODULE();
            t.slots.emplace_back();
            free = t.slots.end() - 1;
        }
        index = static_cast<std::uint32_t>(free - t.slots.begin());
        t.slots[index].library = library;
        t.slots[index].loads = 0;
        t.byLibrary[library] = index;
    }
    t.slots[index].loads += addLoads;
    return HandleOf(t, index);
}

ModuleSlot* Find(ModuleTable& t, HMODULE module)
{
    const std::uint32_t index = module.value & ((1u << kIndexBits) - 1);
    if (index == 0 || index >= t.slots.size()) return nullptr;
    ModuleSlot& slot = t.slots[index];
    if (!slot.library || slot.generation != (module.value >> kIndexBits)) return nullptr;
    return &slot;
}

// Drops one load; the handle goes stale with its last load, even if the library stays mapped.
void ReleaseLoad(ModuleTable& t, HMODULE module)
{
    std::lock_guard<std::mutex> guard(t.lock);
    ModuleSlot* slot = Find(t, module);
    if (!slot || slot->loads == 0 || --slot->loads > 0) return;
    t.byLibrary.erase(slot->library);
    slot->library = nullptr;
    slot->generation = (slot->generation % 0xFFFE) + 1;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool IsSystemLibrary(const std::string& path)
{
    static const std::array<const char*, 6> names { "user32", "kernel32", "ntdll", "dbghelp", "psapi", "iphlpapi" };
    std::string base = Lower(path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1));
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dll") == 0) base.resize(base.size() - 4);
    return std::find(names.begin(), names.end(), base) != names.end();
}

// The path of this layer's own library.
std::string OwnLibraryPath()
{
    Dl_info info {};
    if (!::dladdr(reinterpret_cast<void*>(&OwnLibraryPath), &info) || !info.dli_fname) return {};
    return info.dli_fname;
}

// The files to try for a name, in search order.
std::vector<std::string> Candidates(const std::wstring& name)
{
    const std::string utf8 = platform::WideToUtf8(name);
    if (IsSystemLibrary(utf8)) return { OwnLibraryPath() };
    const std::string file = platform::ModuleFileFor(name);
    if (file.find('/') != std::string::npos) {
        if (file[0] == '/') return { file };
        return { platform::detail::ProgramFolderOfProcess() + "/" + file };
    }
    // Then the folder of this layer's library, which a bare name finds through this library's
    // run path anyway; said outright, it holds where a sanitizer's dlopen hides the run path.
    std::vector<std::string> files { platform::detail::ProgramFolderOfProcess() + "/" + file };
    const std::string own = OwnLibraryPath();
    if (const auto slash = own.rfind('/'); slash != std::string::npos) files.push_back(own.substr(0, slash + 1) + file);
    files.push_back(file);
    return files;
}

// False for a library of our own kind whose loaded parts reach past the end of its file (a
// copy cut short): the loader maps them anyway and the process dies of SIGBUS when it reads
// them. Anything else (no such file, no ELF at all, another class) is the loader's to refuse.
bool WholeLibraryFile(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    struct stat status {};
    ElfW(Ehdr) header {};
    bool whole = true;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        ::pread(fd, &header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
        std::equal(header.e_ident, header.e_ident + SELFMAG, ELFMAG) && header.e_ident[EI_CLASS] == kNativeElfClass) {
        const auto size = static_cast<std::uint64_t>(status.st_size);
        const auto table = static_cast<std::uint64_t>(header.e_phoff) + std::uint64_t { header.e_phnum } * sizeof(ElfW(Phdr));
        if (header.e_phentsize != sizeof(ElfW(Phdr)) || table > size) {
            whole = false;
        } else {
            for (std::uint16_t i = 0; whole && i < header.e_phnum; ++i) {
                ElfW(Phdr) segment {};
                const auto at = static_cast<off_t>(header.e_phoff + std::uint64_t { i } * sizeof segment);
                whole = ::pread(fd, &segment, sizeof segment, at) == static_cast<ssize_t>(sizeof segment) &&
                        (segment.p_type != PT_LOAD || static_cast<std::uint64_t>(segment.p_offset) + segment.p_filesz <= size);
            }
        }
    }
    ::close(fd);
    return whole;
}

void* Open(const std::wstring& name, int flags)
{
    for (const auto& file : Candidates(name)) {
        // A bare name is the loader's search, among the system's own libraries.
        if (file.find('/') != std::string::npos && (flags & RTLD_NOLOAD) == 0 && !WholeLibraryFile(file)) continue;
        if (void* library = ::dlopen(file.c_str(), flags)) return library;
    }
    return nullptr;
}

}  // namespace

namespace platform {

std::string ModuleFileFor(const std::wstring& name)
{
    std::string file = WideToUtf8(name);
    std::replace(file.begin(), file.end(), '\\', '/');
    const auto slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
    std::string base = file.substr(folder.size());
    const auto dot = base.rfind('.');
    if (dot == std::string::npos) return folder + "lib" + base + ".so";  // Windows adds ".dll"
    if (Lower(base.substr(dot)) == ".dll") return folder + "lib" + base.substr(0, dot) + ".so";
    return file;
}

}  // namespace platform

HMODULE LoadLibraryW(LPCWSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HMODULE();
    }
    void* library = Open(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return HMODULE();
    }
    auto& t = GetModules();
    HMODULE module;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        module = Register(t, library, 1);
    }
    if (!module) {
        ::dlclose(library);
        return module;
    }
    // The library's application object starts now; its failure fails the load.
    if (!platform::afx::AttachLibrary(library, module)) {
        ReleaseLoad(t, module);
        ::dlclose(library);
        platform::afx::ForgetUnmappedModules();
        SetLastError(ERROR_DLL_INIT_FAILED);
        return HMODULE();
    }
    return module;
}

BOOL FreeLibrary(HMODULE module)
{
    auto& t = GetModules();
    void* library = nullptr;
    bool last = false;
    {
        std::lock_guard<std::mutex> guard(t.lock);
        ModuleSlot* slot = Find(t, module);
        if (!slot || slot->loads == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        library = slot->library;
        last = slot->loads == 1;
    }
    // The library's application object ends while the library is still whole.
    if (last) platform::afx::DetachLibrary(library);
    ReleaseLoad(t, module);
    ::dlclose(library);
    if (last) platform::afx::ForgetUnmappedModules();
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName)
{
    void* library = nullptr;
    {
        auto& t = GetModules();
        std::lock_guard<std::mutex> guard(t.lock);
        if (ModuleSlot* slot = Find(t, module)) library = slot->library;
    }
    if (!library || !procName) {
        SetLastError(library ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = ::dlsym(library, procName);
    // dlsym also searches the library's dependencies; Windows answers for the module alone.
    link_map* map = nullptr;
    Dl_info info {};
    if (!address || ::dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !::dladdr(address, &info) ||
        reinterpret_cast<ElfW(Addr)>(info.dli_fbase) != map->l_addr) {
        // The program's own map reports l_addr 0 for a non-PIE executable; compare names then.
        if (address && map && info.dli_fname && map->l_addr == 0 && map->l_name && !*map->l_name) {
            return reinterpret_cast<FARPROC>(address);
        }
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName)
{
    void* library = moduleName ? Open(moduleName, RTLD_NOW | RTLD_NOLOAD) : ::dlopen(nullptr, RTLD_NOW);
    if (library && platform::afx::LibraryStartFailed(library)) {
        ::dlclose(library);
        library = nullptr;
    }
    if (!library) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return HMODULE();
    }
    auto& t = GetModules();
    std::lock_guard<std::mutex> guard(t.lock);
    HMODULE module = Register(t, library, 0);
    ::dlclose(library);  // undo the count the probe took; the module stays as loaded as it was
    return module;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size)
{
    std::string path;
    void* library = nullptr;
    if (module) {
        auto& t = GetModules();
        std::lock_guard<std::mutex> guard(t.lock);
        if (ModuleSlot* slot = Find(t, module)) library = slot->library;
        if (!library) {
            SetLastError(ERROR_INVALID_HANDLE);
            return 0;
        }
    }
    link_map* map = nullptr;
    if (library && ::dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map->l_name && *map->l_name) {
        path = map->l_name;
    } else {
        char buffer[4096];
        const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    const std::wstring wide = platform::Utf8ToWide(path);
    if (!fileName || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (wide.size() >= size) {
        std::copy_n(wide.begin(), size - 1, fileName);
        fileName[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::copy(wide.begin(), wide.end(), fileName);
    fileName[wide.size()] = 0;
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(wide.size());
}
