#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

// Starts a program and reports how long it took until its first top-level
// window was mapped, as the X server saw it: the time a user waits for a
// window to appear, measured from outside, whatever the program does inside.
//
// The client watches the root window for MapNotify before it forks, so no
// map can slip by, and takes the first map of a top-level window (not a
// popup) that carries the child's _NET_WM_PID, or no longer exists to be
// asked. It is meant for a private X server without a window manager, where
// the top-levels are the root's own children and no one else maps windows. Then it stops the child with the signal given (default SIGKILL;
// a catchable signal the program leaves alone, such as SIGUSR1, lets a
// profiler running it write out its figures) and prints the milliseconds to
// the map, then the child's processor time (user and system, all threads,
// until the map): a load on the machine delays the first figure more
// than the second.
//
// usage: first_map [-s signal number] [-t timeout ms] program [arguments...]
// exit status: 0 with the time on stdout, 1 when the program ended or the
// time ran out before a map, 2 for a usage or X error.
namespace {

double nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

xcb_atom_t atom(xcb_connection_t *connection, std::string_view name)
{
    const xcb_intern_atom_cookie_t cookie =
        ::xcb_intern_atom(connection, 0, uint16_t(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        ::xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The window's _NET_WM_PID, or -1 when it carries none.
long windowPid(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t pidAtom)
{
    const xcb_get_property_cookie_t cookie =
        ::xcb_get_property(connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        ::xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 || ::xcb_get_property_value_length(reply.get()) < 4)
        return -1;
    uint32_t pid = 0;
    std::memcpy(&pid, ::xcb_get_property_value(reply.get()), sizeof pid);
    return long(pid);
}

int usage()
{
    std::fputs("usage: first_map [-s signal number] [-t timeout ms] program [arguments...]\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    int stopSignal = SIGKILL;
    long timeoutMs = 60000;
    int first = 1;
    for (; first + 1 < argc && argv[first][0] == '-'; first += 2) {
        const std::string_view option = argv[first];
        char *end = nullptr;
        const long value = std::strtol(argv[first + 1], &end, 10);
        if (*end != '\0' || value <= 0)
            return usage();
        if (option == "-s")
            stopSignal = int(value);
        else if (option == "-t")
            timeoutMs = value;
        else
            return usage();
    }
    if (first >= argc)
        return usage();

    xcb_connection_t *connection = ::xcb_connect(nullptr, nullptr);
    if (::xcb_connection_has_error(connection)) {
        std::fputs("first_map: cannot connect to the X display\n", stderr);
        return 2;
    }
    const xcb_window_t root = ::xcb_setup_roots_iterator(::xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    const xcb_void_cookie_t selected =
        ::xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t *error = ::xcb_request_check(connection, selected)) {
        std::free(error);
        std::fputs("first_map: cannot watch the root window\n", stderr);
        return 2;
    }
    const xcb_atom_t pidAtom = atom(connection, "_NET_WM_PID");

    const double start = nowMs();
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("first_map: fork");
        return 2;
    }
    if (child == 0) {
        ::close(::xcb_get_file_descriptor(connection));
        ::execvp(argv[first], argv + first);
        std::perror("first_map: exec");
        ::_exit(127);
    }

    const int fd = ::xcb_get_file_descriptor(connection);
    double mappedAt = -1;
    bool childEnded = false;
    rusage spent{};
    while (mappedAt < 0) {
        while (xcb_generic_event_t *event = ::xcb_poll_for_event(connection)) {
            const double at = nowMs();
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && mappedAt < 0) {
                const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event);
                // A window that says it is another process's is not ours; one
                // gone before we could ask (a program that ends at its first
                // expose) was ours, as nothing else runs on this server.
                // The child is held while we ask, so its processor time ends
                // at the map, not after a round trip to the server.
                if (map->event == root && !map->override_redirect) {
                    ::kill(child, SIGSTOP);
                    const long pid = windowPid(connection, map->window, pidAtom);
                    if (pid < 0 || pid == long(child))
                        mappedAt = at;
                    else
                        ::kill(child, SIGCONT);
                }
            }
            std::free(event);
        }
        if (mappedAt >= 0 || ::xcb_connection_has_error(connection))
            break;
        // An ended child may still have its map queued: one more round of
        // events decides.
        if (childEnded)
            break;
        int status = 0;
        if (::wait4(child, &status, WNOHANG, &spent) == child) {
            childEnded = true;
            continue;
        }
        const double left = double(timeoutMs) - (nowMs() - start);
        if (left <= 0)
            break;
        pollfd watch{fd, POLLIN, 0};
        // Short waits, so that a child that ends without mapping is noticed.
        if (::poll(&watch, 1, int(left < 50 ? left + 1 : 50)) < 0 && errno != EINTR)
            break;
    }

    if (!childEnded) {
        ::kill(child, stopSignal);
        ::kill(child, SIGCONT);
        int status = 0;
        while (::wait4(child, &status, 0, &spent) < 0 && errno == EINTR) {
        }
    }
    ::xcb_disconnect(connection);
    if (mappedAt < 0) {
        std::fprintf(stderr, "first_map: %s ended or timed out before mapping a window\n", argv[first]);
        return 1;
    }
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    std::printf("%.3f %.3f\n", mappedAt - start, ms(spent.ru_utime) + ms(spent.ru_stime));
    return 0;
}
