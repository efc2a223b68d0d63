// SPDX-License-Identifier: MIT
/*
 * xprobe: the few X queries the end-to-end tests and the start-up benchmark need that the stock
 * tools cannot give precisely.
 *
 *   xprobe owner SELECTION     print the owner of a selection; exit 1 when it has none
 *   xprobe watch               print a line for every top-level window mapped or unmapped, with
 *                              its time, so that short-lived balloons are never missed
 *   xprobe list                print every window that belongs to a client (has _NET_WM_PID)
 *   xprobe hash WINDOW         print a hash of the window's pixels, to tell whether two windows
 *                              show the same thing
 *   xprobe cells WINDOW N      print the mean brightness (0 to 255) of each cell of an N x N grid
 *                              laid over the window, a line per cell ("row=R column=C mean=M",
 *                              counted from 0), to compare two windows whose sizes differ
 *   xprobe wm-ready            wait (up to 30 s) until the window manager takes charge of a new
 *                              window; exit 1 when it never does
 *   xprobe launch [--settle MS] CMD [ARG...]
 *                              start CMD, wait until it maps a tooltip-type window (its balloon),
 *                              stop it with SIGTERM (MS after the balloon) and print the time to
 *                              the balloon, the peak resident memory and the resident memory
 *                              just before the SIGTERM
 *
 * Window lines are named fields, separated by blanks:
 *   time=<seconds since the epoch> event=<map|unmap|destroy> id=0x<id> pid=<pid>
 *       override=<0|1> type=<type> name=<title> class=<instance>/<class>
 *       geom=<w>x<h>+<x>+<y> [in=<pid>]
 * where list writes state=<viewable|hidden> instead of event=, type is the first
 * _NET_WM_WINDOW_TYPE without its prefix, in lower case ("-" if none), blanks in the title are
 * written as "_", unmap and destroy lines stop after the id, and watch begins with
 * "time=<seconds> event=ready".
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

static int ignoreErrors(Display *display, XErrorEvent *error)
{
    (void)display;
    (void)error;
    return 0;
}

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

static double monotonicMs(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static unsigned char *property(Display *display, Window window, Atom name, Atom type,
                               unsigned long *count)
{
    Atom actualType;
    int format;
    unsigned long after;
    unsigned char *data = NULL;
    *count = 0;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, type, &actualType, &format, count,
                           &after, &data)
            != Success
        || actualType == None) {
        if (data)
            XFree(data);
        *count = 0;
        return NULL;
    }
    return data;
}

static long windowPid(Display *display, Window window)
{
    unsigned long count;
    unsigned char *data =
        property(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, &count);
    long pid = (data && count > 0) ? (long)((unsigned long *)data)[0] : 0;
    if (data)
        XFree(data);
    return pid;
}

static void windowType(Display *display, Window window, char *out, size_t size)
{
    static const char prefix[] = "_NET_WM_WINDOW_TYPE_";
    unsigned long count;
    unsigned char *data = property(
        display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, &count);
    snprintf(out, size, "-");
    if (data && count > 0) {
        char *name = XGetAtomName(display, ((Atom *)data)[0]);
        if (name) {
            const char *shown =
                strncmp(name, prefix, sizeof prefix - 1) == 0 ? name + sizeof prefix - 1 : name;
            size_t i = 0;
            for (; shown[i] && i + 1 < size; ++i)
                out[i] = (char)tolower((unsigned char)shown[i]);
            out[i] = '\0';
            XFree(name);
        }
    }
    if (data)
        XFree(data);
}

static void windowName(Display *display, Window window, char *out, size_t size)
{
    unsigned long count;
    unsigned char *data = property(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                                   XInternAtom(display, "UTF8_STRING", False), &count);
    if (!data)
        data = property(display, window, XA_WM_NAME, AnyPropertyType, &count);
    snprintf(out, size, "%s", data ? (const char *)data : "");
    for (char *c = out; *c; ++c)
        if (*c == '\n' || *c == ' ')
            *c = '_';
    if (data)
        XFree(data);
}

/* `what` is the line's first field after the time: "event=map" or "state=viewable", say. */
static void describe(Display *display, Window window, const char *what, long ancestorPid, FILE *out)
{
    XWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    XGetWindowAttributes(display, window, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);

    char type[64], name[512];
    windowType(display, window, type, sizeof type);
    windowName(display, window, name, sizeof name);
    XClassHint hint = {NULL, NULL};
    XGetClassHint(display, window, &hint);

    fprintf(out,
            "time=%.6f %s id=0x%lx pid=%ld override=%d type=%s name=%s class=%s/%s "
            "geom=%dx%d+%d+%d",
            now(), what, window, windowPid(display, window), attributes.override_redirect, type,
            name, hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : "",
            attributes.width, attributes.height, x, y);
    if (ancestorPid >= 0)
        fprintf(out, " in=%ld", ancestorPid);
    fputc('\n', out);
    fflush(out);
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
}

static int owner(Display *display, const char *selection)
{
    Window window = XGetSelectionOwner(display, XInternAtom(display, selection, False));
    if (window == None)
        return 1;
    printf("0x%lx\n", window);
    return 0;
}

static int watch(Display *display)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("time=%.6f event=ready\n", now());
    fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            describe(display, event.xmap.window, "event=map", -1, stdout);
        else if (event.type == UnmapNotify)
            printf("time=%.6f event=unmap id=0x%lx\n", now(), event.xunmap.window);
        else if (event.type == DestroyNotify)
            printf("time=%.6f event=destroy id=0x%lx\n", now(), event.xdestroywindow.window);
        fflush(stdout);
    }
}

/* Every window with a pid, with the pid of the nearest such ancestor ("in=", 0 for none): a
 * docked tray icon lies inside the tray host's window. */
static void listTree(Display *display, Window window, long ancestorPid)
{
    const long pid = windowPid(display, window);
    if (pid != 0) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, window, &attributes))
            describe(display, window,
                     attributes.map_state == IsViewable ? "state=viewable" : "state=hidden",
                     ancestorPid, stdout);
        ancestorPid = pid;
    }
    Window root, parent, *children = NULL;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        listTree(display, children[i], ancestorPid);
    if (children)
        XFree(children);
}

/* The pixels of the window named by `id` (as xdotool prints it), NULL unless it is viewable. Only
 * the parts on screen are defined, so the caller keeps the window unobscured. */
static XImage *windowImage(Display *display, const char *id)
{
    const Window window = (Window)strtoul(id, NULL, 0);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return NULL;
    return XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes,
                     ZPixmap);
}

/* FNV-1a over the window's pixels. */
static int hashWindow(Display *display, const char *id)
{
    XImage *image = windowImage(display, id);
    if (!image)
        return 1;
    unsigned long long hash = 14695981039346656037ULL;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            hash ^= XGetPixel(image, x, y) & 0xffffffUL;
            hash *= 1099511628211ULL;
        }
    printf("%016llx %dx%d\n", hash, image->width, image->height);
    XDestroyImage(image);
    return 0;
}

/* The grid's lines fall on the same fractions of any window size, so a window drawn at twice the
 * scale gives the same figures where it shows the same thing. */
static int cellsOfWindow(Display *display, const char *id, const char *count)
{
    const int n = atoi(count);
    XImage *image = n >= 1 && n <= 256 ? windowImage(display, id) : NULL;
    if (!image)
        return 1;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            const int x0 = column * image->width / n, x1 = (column + 1) * image->width / n;
            const int y0 = row * image->height / n, y1 = (row + 1) * image->height / n;
            double sum = 0;
            long pixels = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const unsigned long p = XGetPixel(image, x, y);
                    sum += (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0;
                    ++pixels;
                }
            printf("row=%d column=%d mean=%d\n", row, column,
                   pixels ? (int)(sum / pixels + 0.5) : 0);
        }
    }
    XDestroyImage(image);
    return 0;
}

/* A window manager can own its selection and still drop the map requests that come while it
 * starts; a window it has reparented shows that its event loop runs. The window is mapped again
 * each second until that happens. */
static int windowManagerReady(Display *display)
{
    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof attributes);
    attributes.event_mask = StructureNotifyMask;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWEventMask, &attributes);
    const int fd = ConnectionNumber(display);
    const double start = monotonicMs();
    int reparented = 0;
    while (!reparented && monotonicMs() - start < 30000) {
        XUnmapWindow(display, window);
        XMapWindow(display, window);
        XFlush(display);
        const double mappedAt = monotonicMs();
        while (!reparented && monotonicMs() - mappedAt < 1000) {
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == ReparentNotify && event.xreparent.window == window
                    && event.xreparent.parent != DefaultRootWindow(display))
                    reparented = 1;
            }
            struct pollfd pfd = {fd, POLLIN, 0};
            if (!reparented)
                poll(&pfd, 1, 50);
        }
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return reparented ? 0 : 1;
}

/* A field of /proc/PID/status in kB, such as "VmHWM" (the peak) or "VmRSS" (now); -1 if none. */
static long statusKb(pid_t pid, const char *field)
{
    char path[64], line[256], format[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    snprintf(format, sizeof format, "%s: %%ld kB", field);
    FILE *status = fopen(path, "r");
    long kb = -1;
    if (!status)
        return kb;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, format, &kb) == 1)
            break;
    fclose(status);
    return kb;
}

/* Time from exec to the first tooltip-type window that the child maps; the resident memory
 * `settleMs` after that, once the program has settled down. */
static int launch(Display *display, char **command, int settleMs)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = monotonicMs();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }

    double balloonMs = -1;
    long hwmAtBalloon = -1;
    const int fd = ConnectionNumber(display);
    while (balloonMs < 0 && monotonicMs() - start < 30000) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || balloonMs >= 0)
                continue;
            const double mappedAt = monotonicMs();
            char type[64];
            windowType(display, event.xmap.window, type, sizeof type);
            if (strcmp(type, "tooltip") == 0
                && windowPid(display, event.xmap.window) == (long)child) {
                balloonMs = mappedAt - start;
                hwmAtBalloon = statusKb(child, "VmHWM");
            }
        }
        if (balloonMs >= 0)
            break;
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "xprobe: %s ended before its balloon\n", command[0]);
            return 2;
        }
        struct pollfd pfd = {fd, POLLIN, 0};
        poll(&pfd, 1, 100);
    }

    long steadyRss = -1;
    if (balloonMs >= 0) {
        usleep((useconds_t)settleMs * 1000);
        steadyRss = statusKb(child, "VmRSS");
    }
    kill(child, SIGTERM);
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {}
    if (balloonMs < 0) {
        fprintf(stderr, "xprobe: %s showed no balloon within 30 s\n", command[0]);
        return 2;
    }
    printf("balloon_ms=%.3f hwm_at_balloon_kb=%ld steady_rss_kb=%ld maxrss_kb=%ld exit=%d\n",
           balloonMs, hwmAtBalloon, steadyRss, usage.ru_maxrss,
           WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 0;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr,
                "usage: xprobe owner SELECTION | watch | list | hash WINDOW |\n"
                "       cells WINDOW N | wm-ready |\n"
                "       launch [--settle MS] CMD [ARG...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "xprobe: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    if (strcmp(argv[1], "owner") == 0 && argc == 3)
        return owner(display, argv[2]);
    if (strcmp(argv[1], "watch") == 0)
        return watch(display);
    if (strcmp(argv[1], "list") == 0) {
        listTree(display, DefaultRootWindow(display), 0);
        return 0;
    }
    if (strcmp(argv[1], "hash") == 0 && argc == 3)
        return hashWindow(display, argv[2]);
    if (strcmp(argv[1], "cells") == 0 && argc == 4)
        return cellsOfWindow(display, argv[2], argv[3]);
    if (strcmp(argv[1], "wm-ready") == 0)
        return windowManagerReady(display);
    if (strcmp(argv[1], "launch") == 0 && argc > 3 && strcmp(argv[2], "--settle") == 0)
        return launch(display, argv + 4, atoi(argv[3]));
    if (strcmp(argv[1], "launch") == 0 && argc > 2)
        return launch(display, argv + 2, 0);
    fprintf(stderr, "xprobe: unknown command %s\n", argv[1]);
    return 2;
}
