/* first_map PROGRAM [ARGUMENT...]: starts PROGRAM on the X display of $DISPLAY and prints
 * the milliseconds from its launch until the first top-level window is mapped, as a
 * user waits for it; then ends the program. Exits with 1 when no window is mapped
 * within 30 s or the program ends first, with 2 on wrong use.
 *
 * Selecting SubstructureNotify on the root window before the launch means no map can
 * be missed, and a map of a top-level window is reported as it happens. A map counts
 * only when the window names the launched program as its owner (_NET_WM_PID, which the
 * toolkit sets before mapping), so another client's window cannot end the timing. */
#define _POSIX_C_SOURCE 200809L

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Ms_Since(const struct timespec *start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) * 1e3 +
           (double)(now.tv_nsec - start->tv_nsec) / 1e6;
}

/* The process that owns `window`, or -1 when it does not say. */
static long Window_Pid(Display *display, Window window)
{
    const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, left;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &left, &data) == Success &&
        data && format == 32 && count == 1)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

static int End(pid_t child, int code)
{
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    return code;
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: first_map PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_map: cannot open the X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        perror("first_map: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[1], argv + 1);
        perror("first_map: exec");
        _exit(127);
    }

    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && Window_Pid(display, event.xmap.window) == child) {
                printf("%.3f\n", Ms_Since(&start));
                return End(child, 0);
            }
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "first_map: %s ended without mapping a window\n", argv[1]);
            return 1;
        }
        if (Ms_Since(&start) > 30000) {
            fprintf(stderr, "first_map: %s mapped no window in 30 s\n", argv[1]);
            return End(child, 1);
        }
        struct pollfd ready = {ConnectionNumber(display), POLLIN, 0};
        poll(&ready, 1, 50);
    }
}
