// Starts a program and times it until a screen region shows what the user waits for, then
// reads its resident memory a fixed time after the start. One run; bench/app/startup.sh
// interleaves runs of Tavri and of the bare Qt Quick window and takes medians.
// Usage: bench_startupwatch drawn|plain X Y W H RSS_AFTER_MS -- PROGRAM [ARGS...]
//   drawn: until a coloured pixel (a button) shows in the region;
//   plain: until the region shows the window's white (the first frame).
// Prints "usable_ms rss_mb", or "none rss_mb" when the region never changed within 20 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool regionReady(Display *d, Window root, int x, int y, int w, int h, bool drawn)
{
    XImage *im = XGetImage(d, root, x, y, w, h, AllPlanes, ZPixmap);
    if (!im)
        return false;
    bool ready = false;
    long white = 0;
    for (int j = 0; j < h && !ready; j += 2) {
        for (int i = 0; i < w; i += 2) {
            const unsigned long p = XGetPixel(im, i, j);
            const int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (drawn && b > 150 && b - r > 80) { // the blue of the program's buttons
                ready = true;
                break;
            }
            if (!drawn && r > 240 && g > 240 && b > 240)
                ++white;
        }
    }
    if (!drawn)
        ready = white > (w / 2) * (h / 2) / 2;
    XDestroyImage(im);
    return ready;
}

double residentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 9 || std::strcmp(argv[7], "--") != 0) {
        std::fprintf(stderr, "usage: %s drawn|plain X Y W H RSS_AFTER_MS -- PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    const bool drawn = std::strcmp(argv[1], "drawn") == 0;
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    const int rssAfter = std::atoi(argv[6]);
    Display *d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(d);

    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[8], argv + 8);
        _exit(127);
    }
    double usable = -1;
    while (msSince(t0) < 20000) {
        if (regionReady(d, root, x, y, w, h, drawn)) {
            usable = msSince(t0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const double left = rssAfter - msSince(t0);
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(left)));
    const double rss = residentMb(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(d);
    if (usable < 0)
        std::printf("none %.1f\n", rss);
    else
        std::printf("%.0f %.1f\n", usable, rss);
    return 0;
}
