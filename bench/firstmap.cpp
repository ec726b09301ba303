// firstmap: how long programs take from their start to the first map of a top-level window on
// an X server (DISPLAY), measured in turns so that the programs share the machine's state alike.
//
//   firstmap RUNS PROGRAM...   each PROGRAM run RUNS times, in turns, without
//                              arguments; prints one line a program:
//                              median, mean and minimum in milliseconds, and
//                              the median of its peak resident set up to the map;
//                              then for each program but the last its time over
//                              the last one's, round by round: min, median, max.
//
// Without a window manager a top-level window is a child of the root window, so its map is a
// MapNotify on the root's substructure. The program is killed as soon as its window is mapped.
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of program to its first mapped top-level window; negative when
// it ended or took longer than ten seconds. peakKb: the program's largest resident set.
double timeToMap(Display* display, const char* program, long& peakKb)
{
    // Events from before this run are not this run's.
    XSync(display, True);
    char* const args[] = { const_cast<char*>(program), nullptr };
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, args, environ) != 0)
        return -1;
    double result = -1;
    const int fd = ConnectionNumber(display);
    while (Clock::now() - start < std::chrono::seconds(10)) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && result < 0)
                result = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        if (result >= 0)
            break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait { 0, 20000 };
        select(fd + 1, &set, nullptr, nullptr, &wait);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return -1;
    }
    kill(pid, SIGKILL);
    rusage usage {};
    wait4(pid, nullptr, 0, &usage);
    peakKb = usage.ru_maxrss;
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> pairRatios(
    const std::vector<double>& times, const std::vector<double>& yardstick)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < times.size(); ++i)
        ratios.push_back(times[i] / yardstick[i]);
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc >= 3 ? std::atoi(argv[1]) : 0;
    if (runs <= 0) {
        std::fputs("usage: firstmap RUNS PROGRAM... (RUNS a positive whole number)\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("firstmap: cannot open the display\n", stderr);
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const std::vector<const char*> programs(argv + 2, argv + argc);
    std::vector<std::vector<double>> times(programs.size());
    std::vector<std::vector<double>> peaks(programs.size());
    // One warm-up round, then the runs in turns.
    for (int round = -1; round < runs; ++round)
        for (std::size_t p = 0; p < programs.size(); ++p) {
            long peakKb = 0;
            const double ms = timeToMap(display, programs[p], peakKb);
            if (ms < 0) {
                std::fprintf(stderr, "firstmap: %s showed no window\n", programs[p]);
                return 1;
            }
            if (round >= 0) {
                times[p].push_back(ms);
                peaks[p].push_back(static_cast<double>(peakKb));
            }
        }
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> t = times[p];
        std::sort(t.begin(), t.end());
        const double mean
            = std::accumulate(t.begin(), t.end(), 0.0) / static_cast<double>(t.size());
        std::printf("%s: median %.2f ms, mean %.2f ms, min %.2f ms, peak %.0f KB\n", programs[p],
            median(t), mean, t.front(), median(peaks[p]));
    }
    for (std::size_t p = 0; p + 1 < programs.size(); ++p) {
        std::vector<double> ratios = pairRatios(times[p], times.back());
        std::sort(ratios.begin(), ratios.end());
        std::printf("%s / %s: min %.3f, median %.3f, max %.3f\n", programs[p], programs.back(),
            ratios.front(), median(ratios), ratios.back());
    }
    XCloseDisplay(display);
    return 0;
}
