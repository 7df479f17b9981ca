// The updater stand-in: one line "pid<TAB>arg1<TAB>arg2..." appended to "<own path>.starts" (in
// one write, so that starts of several copies never mix), then it waits for its end.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <string>

int main(int argc, char** argv)
{
    char self[PATH_MAX] {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (length <= 0) return 2;
    std::string line = std::to_string(::getpid());
    for (int i = 1; i < argc; ++i) line += std::string("\t") + argv[i];
    line += "\n";
    const std::string record = std::string(self, static_cast<std::size_t>(length)) + ".starts";
    const int fd = ::open(record.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return 3;
    if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 4;
    ::close(fd);
    for (;;) ::pause();
}
