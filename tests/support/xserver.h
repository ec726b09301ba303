// XServer: an X server of the test's own (Xvfb), for the tests that need what the offscreen
// platform lacks: a primary selection, a window manager, screenshots. The display number is one
// that no lock file, socket file or abstract socket uses, and a number another test takes at the
// same moment makes Xvfb fail and the next one tried, so tests running at once never collide.
// Plain POSIX, so that a test can start it before its QApplication connects to it.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace testx {

// The display numbers from first to last that no X server holds (tests/support/free-displays).
std::vector<int> freeDisplayNumbers(int first, int last);

class XServer {
public:
    // Starts Xvfb with one 1024 × 768 screen and waits (at most 20 s) until it is ready.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // ":N", or empty when the server could not start; then error() says why.
    const std::string& display() const { return m_display; }
    const std::string& error() const { return m_error; }

private:
    void start(int number);
    void stop();

    pid_t m_pid = -1;
    std::string m_display;
    std::string m_error;
};

} // namespace testx
