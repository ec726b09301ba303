/*
 * Runs a private Xvfb for as long as an XServer object lives. The constructor tries the free
 * numbers in order: start() spawns the server and waits on a pipe for the number it reports, and
 * stop() clears a failed attempt away before the next. A non-empty m_display is the sign of
 * success, while m_error keeps the last failure's reason until a start succeeds.
 */
#include "support/xserver.h"

#include <cerrno>
#include <cstdio>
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

// Display numbers of this helper's own range, away from the low ones people and other tools take
// (the test scripts' start_xvfb uses 300 to 399).
constexpr int firstNumber = 400;
constexpr int lastNumber = 499;

} // namespace

std::vector<int> freeDisplayNumbers(int first, int last)
{
    const std::string command = std::string("'" ZELKS_FREE_DISPLAYS "' ") + std::to_string(first)
        + " " + std::to_string(last);
    std::vector<int> numbers;
    FILE* listing = popen(command.c_str(), "r");
    if (!listing)
        return numbers;
    for (int number = 0; std::fscanf(listing, "%d", &number) == 1;)
        numbers.push_back(number);
    pclose(listing);
    return numbers;
}

XServer::XServer()
{
    for (const int number : freeDisplayNumbers(firstNumber, lastNumber)) {
        start(number);
        if (!m_display.empty())
            break;
        // Reaps a server that reported nothing, so that m_pid can take the next one; after a
        // failed pipe or spawn m_pid is -1 and this does nothing.
        stop();
    }
    if (m_display.empty() && m_error.empty())
        m_error = "no free display number";
}

void XServer::start(int number)
{
    int ready[2];
    if (pipe(ready) != 0) {
        m_error = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    const std::string display = ":" + std::to_string(number);
    const std::string fd = std::to_string(ready[1]);
    const char* argv[] = { "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
        "1024x768x24", "-nolisten", "tcp", nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned
        = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Leaves the child with the only write end, so its exit ends the read below at once instead of
    // after the whole timeout.
    close(ready[1]);
    // posix_spawnp returns the error number itself, hence strerror(spawned) and not errno.
    if (spawned != 0) {
        m_pid = -1;
        m_error = std::string("Xvfb cannot be started: ") + std::strerror(spawned);
        close(ready[0]);
        return;
    }
    // The display number, then a newline, once the server accepts connections; nothing when it
    // could not take this number.
    std::string reported;
    pollfd wait { ready[0], POLLIN, 0 };
    while (poll(&wait, 1, readyTimeoutMs) > 0) {
        char c = 0;
        if (read(ready[0], &c, 1) != 1 || c == '\n')
            break;
        reported += c;
    }
    close(ready[0]);
    if (reported.empty()) {
        m_error = "Xvfb did not report a display";
        return;
    }
    m_error.clear();
    m_display = ":" + reported;
}

void XServer::stop()
{
    // Must come before kill(), which takes -1 as every process it may signal and 0 as the caller's
    // own group.
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
}

XServer::~XServer()
{
    stop();
}

} // namespace testx
