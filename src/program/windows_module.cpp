#include "program/windows_module.h"

#include "app/program_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The folder of the running executable, from the system: no application object exists yet, and
// neither argv[0] nor the working folder can be trusted to name it. Empty when it cannot be read.
std::string executableFolder()
{
    std::vector<char> path(4096);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        if (static_cast<std::size_t>(length) < path.size()) {
            const std::string file(path.data(), static_cast<std::size_t>(length));
            return file.substr(0, file.rfind('/'));
        }
        path.resize(path.size() * 2);
    }
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

const char* programName(char* argv[])
{
    const char* program = argv[0] ? argv[0] : "kestrava";
    const char* slash = std::strrchr(program, '/');
    return slash ? slash + 1 : program;
}

} // namespace

int runWindows(int argc, char* argv[])
{
    const std::string folder = executableFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "%s: cannot open a window: the program's own folder cannot be read: %s\n",
                     programName(argv), std::strerror(errno));
        return NoDisplayExitStatus;
    }
    const std::string beside = folder + "/" KESTRAVA_WINDOWS_MODULE;
    const std::string installed = folder + "/" KESTRAVA_WINDOWS_MODULE_FROM_BIN "/" KESTRAVA_WINDOWS_MODULE;
    const std::string& module = exists(beside) || !exists(installed) ? beside : installed;
    if (!exists(module)) {
        std::fprintf(stderr,
                     "%s: cannot open a window: the program's windows (%s) are missing: neither %s nor %s exists\n",
                     programName(argv), KESTRAVA_WINDOWS_MODULE, beside.c_str(), installed.c_str());
        return NoDisplayExitStatus;
    }
    // Each library binds as its own flags say, as it would at the program's start: the module, linked
    // with immediate binding, at once (a missing symbol is reported here), the toolkit's libraries
    // without it as they always did. Its symbols stay its own.
    void* handle = ::dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    void* entry = handle ? ::dlsym(handle, WindowsMainName) : nullptr;
    if (!entry) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "%s: cannot open a window: %s could not be loaded: %s\n", programName(argv),
                     module.c_str(), why ? why : "no start routine in it");
        return NoDisplayExitStatus;
    }
    return reinterpret_cast<WindowsMain>(entry)(argc, argv);
}
