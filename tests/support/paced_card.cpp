// SPDX-License-Identifier: MIT
// tests/support/paced_card.cpp -- see the header.
#include "support/paced_card.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

PacedCard::PacedCard(const std::string &pipe, const std::string &capture, int rate)
{
    // When mkfifo fails, for instance because the path already exists, no reader starts and pid_
    // stays -1, so running() is false.
    if (mkfifo(pipe.c_str(), 0644) != 0)
        return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
        // The reader is killed with the test process; the getppid check catches a parent already
        // gone before prctl took hold.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        execl(PACED_SINK, "paced_sink", pipe.c_str(), capture.c_str(),
              std::to_string(rate).c_str(), "600", static_cast<char *>(nullptr));
        _exit(127);
    }
}

PacedCard::~PacedCard()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}
