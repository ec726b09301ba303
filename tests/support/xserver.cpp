#include "support/xserver.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testx {

namespace {

constexpr int readyTimeoutMs = 20000;

} // namespace

XServer::XServer()
{
    int ready[2];
    if (pipe(ready) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
        "-nolisten", "tcp", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned
        = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (spawned != 0) {
        m_pid = -1;
        m_error = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
        close(ready[0]);
        return;
    }
    // The display number, then a newline, once the server accepts connections.
    std::string number;
    pollfd wait { ready[0], POLLIN, 0 };
    while (poll(&wait, 1, readyTimeoutMs) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(ready[0]);
    if (number.empty()) {
        m_error = "Xvfb did not report a display";
        return;
    }
    m_display = ":" + number;
}

XServer::~XServer()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
}

} // namespace testx
