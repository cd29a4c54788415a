// SPDX-License-Identifier: MIT
// platform/message_box.cpp -- see the header.
#include "platform/message_box.h"

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

void show_message_box(const char *text)
{
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0)
        return;
    if (child == 0) {
        // The window goes with the game: the kernel ends it when its parent ends, and a parent
        // that ended before this line would never be noticed otherwise.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(0);
        // The text is the program's own; "--" would be shown, so none is needed before it.
        execlp("xmessage", "xmessage", "-buttons", "OK:101", "-default", "OK", "-center", text,
               static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}
