#include "kernel/CrashReport.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/core/Exception.h"
#include "sdk/kernel/ContainerAccess.h"

namespace Veko::Kernel {

namespace {

constexpr int kCrashSignals[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT };
constexpr std::size_t kPathCapacity = 4096;
constexpr std::size_t kCrashStackSize = 128 * 1024;
constexpr int kBacktraceDepth = 64;

// What the signal handlers need, prepared where allocation is still allowed.
struct Prepared {
    char folder[kPathCapacity] {};
    char title[256] {};
};
Prepared g_prepared;
std::atomic<bool> g_installed { false };
std::atomic<long> g_utcOffset { 0 };
char g_terminateReason[512] {};
std::atomic<void (*)()> g_probe { nullptr };
std::atomic<CrashBoxHook> g_boxHook { nullptr };

// The thread writing the report; 0 while none is.
std::atomic<pid_t> g_reportingThread { 0 };
std::atomic<int> g_firstSignal { 0 };

pid_t CurrentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

void CopyText(char* target, std::size_t capacity, const char* text)
{
    std::size_t i = 0;
    for (; text && text[i] && i + 1 < capacity; ++i) target[i] = text[i];
    target[i] = '\0';
}

// Output through a small fixed buffer: no allocation, no stdio.
class ReportWriter {
public:
    explicit ReportWriter(int fd) : m_fd(fd) {}
    ~ReportWriter() { Flush(); }

    ReportWriter& Text(const char* text)
    {
        for (; text && *text; ++text) Char(*text);
        return *this;
    }
    ReportWriter& Char(char c)
    {
        if (m_used == sizeof m_buffer) Flush();
        m_buffer[m_used++] = c;
        return *this;
    }
    ReportWriter& Dec(long long value)
    {
        unsigned long long magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : value;
        if (value < 0) Char('-');
        char digits[24];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        while (n) Char(digits[--n]);
        return *this;
    }
    ReportWriter& Padded(long long value, int width)
    {
        char digits[24];
        int n = 0;
        for (; n < width || value; value /= 10) digits[n++] = static_cast<char>('0' + value % 10);
        while (n) Char(digits[--n]);
        return *this;
    }
    ReportWriter& Hex(unsigned long long value)
    {
        Text("0x");
        for (int shift = 60; shift >= 0; shift -= 4) Char("0123456789abcdef"[(value >> shift) & 0xF]);
        return *this;
    }
    void Flush()
    {
        const char* data = m_buffer;
        while (m_used > 0) {
            const ssize_t written = write(m_fd, data, m_used);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            data += written;
            m_used -= static_cast<std::size_t>(written);
        }
        m_used = 0;
    }

private:
    int m_fd;
    char m_buffer[1024];
    std::size_t m_used { 0 };
};

// Appends to a fixed path buffer; false when it would not fit.
class PathBuilder {
public:
    bool Append(const char* text)
    {
        for (; *text; ++text) {
            if (m_length + 1 >= kPathCapacity) return false;
            m_path[m_length++] = *text;
        }
        m_path[m_length] = '\0';
        return true;
    }
    bool AppendDigits(long long value, int width)
    {
        char digits[24];
        int n = 0;
        for (; n < width; value /= 10) digits[n++] = static_cast<char>('0' + value % 10);
        char text[24];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        text[n] = '\0';
        return Append(text);
    }
    const char* c_str() const { return m_path; }

private:
    char m_path[kPathCapacity] {};
    std::size_t m_length { 0 };
};

struct CivilTime {
    long long year;
    int month, day, hour, minute, second;
};

// Days since 1970-01-01 to a proleptic Gregorian date, without the C library's time zone code.
CivilTime ToCivilTime(long long seconds)
{
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    CivilTime time {};
    time.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    time.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    time.year = yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0);
    time.hour = static_cast<int>(rest / 3600);
    time.minute = static_cast<int>(rest % 3600 / 60);
    time.second = static_cast<int>(rest % 60);
    return time;
}

long CurrentUtcOffset()
{
    const time_t now = ::time(nullptr);
    struct tm local {};
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_gmtoff;
}

void MakeFolders(const char* folder)
{
    char path[kPathCapacity];
    CopyText(path, sizeof path, folder);
    for (char* p = path + 1; *p; ++p) {
        if (*p != '/') continue;
        *p = '\0';
        mkdir(path, 0755);
        *p = '/';
    }
    mkdir(path, 0755);
}

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

void WriteRegisters(ReportWriter& out, const ucontext_t* context)
{
    out.Text("registers:\n");
#if defined(__x86_64__)
    static const char* const names[] = { "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15",
        "rdi", "rsi", "rbp", "rbx", "rdx", "rax", "rcx", "rsp", "rip", "eflags", "csgsfs", "err",
        "trapno", "oldmask", "cr2" };
    for (int i = 0; i < NGREG && i < static_cast<int>(std::size(names)); ++i)
        out.Text("  ").Text(names[i]).Text(" = ").Hex(static_cast<unsigned long long>(context->uc_mcontext.gregs[i])).Char('\n');
#elif defined(__aarch64__)
    for (int i = 0; i < 31; ++i) out.Text("  x").Dec(i).Text(" = ").Hex(context->uc_mcontext.regs[i]).Char('\n');
    out.Text("  sp = ").Hex(context->uc_mcontext.sp).Char('\n');
    out.Text("  pc = ").Hex(context->uc_mcontext.pc).Char('\n');
    out.Text("  pstate = ").Hex(context->uc_mcontext.pstate).Char('\n');
#else
    (void)context;
    out.Text("  not recorded on this processor\n");
#endif
}

void WriteLoadedMaps(ReportWriter& out, int fd)
{
    out.Text("maps:\n");
    out.Flush();
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) return;
    char buffer[2048];
    for (;;) {
        const ssize_t n = read(maps, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t written = write(fd, buffer + done, static_cast<std::size_t>(n - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) break;
            done += written;
        }
    }
    close(maps);
}

// Async-signal-safe: the report of the current process into `folder`, its path into `path`.
bool WriteReport(const char* folder, const char* title, long utcOffset, const CrashContext* context, PathBuilder& path)
{
    MakeFolders(folder);
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const CivilTime local = ToCivilTime(static_cast<long long>(now.tv_sec) + utcOffset);
    const bool named = path.Append(folder) && path.Append("/") && path.Append(title) && path.Append("_")
        && path.AppendDigits(local.year, 4) && path.AppendDigits(local.month, 2) && path.AppendDigits(local.day, 2)
        && path.AppendDigits(local.hour, 2) && path.AppendDigits(local.minute, 2) && path.AppendDigits(local.second, 2)
        && path.Append(".dmp");
    if (!named) return false;

    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    fchmod(fd, 0600);
    {
        ReportWriter out(fd);
        out.Text("crash report of ").Text(title).Char('\n');
        out.Text("process: ").Dec(getpid()).Text(", thread: ").Dec(CurrentThreadId()).Char('\n');
        out.Text("local time: ").Padded(local.year, 4).Char('-').Padded(local.month, 2).Char('-').Padded(local.day, 2)
            .Char(' ').Padded(local.hour, 2).Char(':').Padded(local.minute, 2).Char(':').Padded(local.second, 2)
            .Text(", UTC offset ").Dec(utcOffset).Text(" s\n");
        if (context && context->signal) {
            out.Text("signal: ").Dec(context->signal).Text(" (").Text(SignalName(context->signal)).Text(")\n");
            if (context->info) {
                out.Text("code: ").Dec(context->info->si_code).Char('\n');
                out.Text("address: ").Hex(reinterpret_cast<std::uintptr_t>(context->info->si_addr)).Char('\n');
            }
        }
        if (context && context->reason && *context->reason) out.Text("reason: ").Text(context->reason).Char('\n');
        out.Flush();
        if (void (*probe)() = g_probe.load()) probe();
        if (context && context->context) WriteRegisters(out, context->context);
        out.Text("backtrace:\n");
        out.Flush();
        void* frames[kBacktraceDepth];
        backtrace_symbols_fd(frames, backtrace(frames, kBacktraceDepth), fd);
        WriteLoadedMaps(out, fd);
    }
    close(fd);
    return true;
}

// The first crashing thread goes on; any other waits here until the process ends.
// True for the thread that already holds the gate (a crash inside the report).
bool EnterReportGate()
{
    const pid_t self = CurrentThreadId();
    pid_t holder = 0;
    if (g_reportingThread.compare_exchange_strong(holder, self)) return false;
    if (holder == self) return true;
    for (;;) {
        timespec second { 1, 0 };
        nanosleep(&second, nullptr);
    }
}

// Ends the process by `signal` with its default action.
[[noreturn]] void EndBySignal(int signal)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void TopLevelExceptionFilter(int signal, siginfo_t* info, void* context)
{
    if (EnterReportGate()) {
        const int first = g_firstSignal.load();
        if (first == 0) _exit(CrashExitCode);
        EndBySignal(first);
    }
    g_firstSignal = signal;
    CrashContext crash { signal, info, static_cast<const ucontext_t*>(context), g_terminateReason };
    PathBuilder path;
    WriteReport(g_prepared.folder, g_prepared.title, g_utcOffset.load(), &crash, path);
    EndBySignal(signal);
}

std::string Demangled(const char* name)
{
    if (!name) return "unknown exception";
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string text = status == 0 && readable ? readable : name;
    std::free(readable);
    return text;
}

// The type and text of the exception being handled.
std::string CurrentExceptionText()
{
    const std::type_info* type = abi::__cxa_current_exception_type();
    std::string text = Demangled(type ? type->name() : nullptr);
    try {
        throw;
    } catch (const std::exception& error) {
        text += ": ";
        text += error.what();
    } catch (...) {
    }
    return text;
}

void OnTerminate()
{
    if (std::current_exception()) {
        try {
            CopyText(g_terminateReason, sizeof g_terminateReason, ("terminate: " + CurrentExceptionText()).c_str());
        } catch (...) {
        }
    }
    std::abort();
}

void InstallHandler(int signal)
{
    struct sigaction action {};
    action.sa_sigaction = &TopLevelExceptionFilter;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

bool HandlerInstalled(int signal)
{
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) return false;
    return (current.sa_flags & SA_SIGINFO) && current.sa_sigaction == &TopLevelExceptionFilter;
}

// Writes the report of the exception being handled; the filters end the process afterwards.
void ReportCurrentException()
{
    std::string reason;
    try {
        reason = CurrentExceptionText();
    } catch (...) {
    }
    if (EnterReportGate()) _exit(CrashExitCode);
    try {
        const CrashContext crash { 0, nullptr, nullptr, reason.c_str() };
        const std::wstring folder = g_installed ? platform::Utf8ToWide(g_prepared.folder) : platform::GetDumpFolder();
        WriteMiniDump(folder, &crash);
    } catch (...) {
    }
}

void DefaultBox(const std::wstring& title, const std::wstring& text, UINT)
{
    const std::string line = platform::WideToUtf8(title) + ": " + platform::WideToUtf8(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

struct CrashStack {
    CrashStack()
    {
        stack_t current {};
        if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
        void* memory = mmap(nullptr, kCrashStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
        if (memory == MAP_FAILED) return;
        stack_t stack {};
        stack.ss_sp = memory;
        stack.ss_size = kCrashStackSize;
        if (sigaltstack(&stack, nullptr) != 0) {
            munmap(memory, kCrashStackSize);
            return;
        }
        m_memory = memory;
    }
    ~CrashStack()
    {
        if (!m_memory) return;
        stack_t off {};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        munmap(m_memory, kCrashStackSize);
    }
    CrashStack(const CrashStack&) = delete;
    CrashStack& operator=(const CrashStack&) = delete;

    void* m_memory { nullptr };
};

}  // namespace

std::wstring WriteMiniDump(const std::wstring& dumpFolder, const CrashContext* context)
{
    const std::string folder = platform::WideToUtf8(dumpFolder);
    const std::string title = g_installed ? std::string(g_prepared.title) : platform::WideToUtf8(GetModuleFileTitle());
    PathBuilder path;
    if (folder.empty() || !WriteReport(folder.c_str(), title.c_str(), CurrentUtcOffset(), context, path)) return {};
    return platform::Utf8ToWide(path.c_str());
}

void InstallCrashHandlers()
{
    CopyText(g_prepared.folder, sizeof g_prepared.folder, platform::WideToUtf8(platform::GetDumpFolder()).c_str());
    CopyText(g_prepared.title, sizeof g_prepared.title, platform::WideToUtf8(GetModuleFileTitle()).c_str());
    g_utcOffset = CurrentUtcOffset();
    // The first backtrace loads the unwinder, which allocates: never let that happen in a handler.
    void* frames[2];
    backtrace(frames, 2);
    EnsureCrashStack();
    for (int signal : kCrashSignals) InstallHandler(signal);
    std::set_terminate(&OnTerminate);
    g_installed = true;
}

int ReassertCrashHandlers()
{
    if (!g_installed) return 0;
    g_utcOffset = CurrentUtcOffset();
    int reinstalled = 0;
    for (int signal : kCrashSignals) {
        if (HandlerInstalled(signal)) continue;
        InstallHandler(signal);
        ++reinstalled;
    }
    if (std::get_terminate() != &OnTerminate) {
        std::set_terminate(&OnTerminate);
        ++reinstalled;
    }
    return reinstalled;
}

void EnsureCrashStack() { thread_local CrashStack stack; }

void MsgCenterCrashFilter() noexcept
{
    ReportCurrentException();
    _exit(CrashExitCode);
}

void RecyclerCrashFilter() noexcept
{
    ReportCurrentException();
    try {
        CrashBoxHook hook = g_boxHook.load();
        (hook ? hook : &DefaultBox)(L"提示", L"错误报告已保存至dump目录下", CrashBoxType);
    } catch (...) {
    }
    _exit(CrashExitCode);
}

void SetCrashBoxHook(CrashBoxHook hook) { g_boxHook = hook; }

namespace Testing {

void SetCrashReportProbe(void (*probe)()) { g_probe = probe; }

}  // namespace Testing

}  // namespace Veko::Kernel
