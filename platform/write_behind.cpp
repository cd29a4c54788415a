// SPDX-License-Identifier: MIT
// platform/write_behind.cpp -- see the header.
#include "platform/write_behind.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Job {
    std::string path;      // the writer's own copies: the caller's buffers may be gone
    std::string bytes;
    bool made;             // false: the version could not be made, only its failure is said
    SaveNotice *notice;    // the writer's alone once handed over
    const char *message;   // a string that lives for the whole run
};

std::mutex state_lock;               // guards everything below but the thread's own work
std::condition_variable changed;     // a job came, a write ended, or the run is ending
std::vector<Job> waiting;            // in the order handed over; at most one a path
bool writing = false;                // the writer holds a job outside the lock
bool stopping = false;               // the run is ending: the writer finishes and leaves
bool exit_hooked = false;            // stop_writer is registered with atexit
std::thread writer;                  // started by the first hand-over

void run_job(const Job &job)
{
    int error = 0;
    const bool ok = job.made && write_file_whole(job.path.c_str(), job.bytes.data(),
                                                 job.bytes.size(), &error);
    note_save(*job.notice, ok, job.message, error);
}

void write_jobs()
{
    std::unique_lock<std::mutex> held(state_lock);
    for (;;) {
        changed.wait(held, [] { return !waiting.empty() || stopping; });
        if (waiting.empty())
            return;   // stopping, and everything handed over is done
        const Job job = std::move(waiting.front());
        waiting.erase(waiting.begin());
        writing = true;
        held.unlock();
        run_job(job);   // the sync takes the disk's time: the loop goes on meanwhile
        held.lock();
        writing = false;
        changed.notify_all();
    }
}

// Registered with atexit when the thread starts, so it runs before the thread object's own
// destructor (which would end the process if the thread were still running) and before the
// library's exit handler: every version handed over is on disk before the process goes.
void stop_writer()
{
    {
        std::lock_guard<std::mutex> held(state_lock);
        stopping = true;
    }
    changed.notify_all();
    if (writer.joinable())
        writer.join();
}

// With state_lock held. False when there is no writer and none can start: the run is ending,
// or the system gives no thread; the caller then writes itself, as the loop always could.
bool writer_running()
{
    if (stopping)
        return false;
    if (writer.joinable())
        return true;
    if (!exit_hooked)
        exit_hooked = atexit(stop_writer) == 0;
    if (!exit_hooked)
        return false;   // nothing could finish a queued write at exit
    // The quit signals stay with the loop's thread, which they are meant to wake; the writer
    // takes none (faults still reach it, as they must).
    sigset_t all, before;
    sigfillset(&all);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT, SIGSYS})
        sigdelset(&all, sig);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    try {
        writer = std::thread(write_jobs);
    } catch (const std::system_error &) {
        // no thread today: stop_writer still runs at exit and finds nothing to join
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return writer.joinable();
}

void hand_over(Job job)
{
    {
        std::lock_guard<std::mutex> held(state_lock);
        if (writer_running()) {
            const auto same = std::find_if(waiting.begin(), waiting.end(),
                                           [&](const Job &j) { return j.path == job.path; });
            if (same != waiting.end())
                *same = std::move(job);   // keeps its turn: versions of a file stay in order
            else
                waiting.push_back(std::move(job));
            changed.notify_all();
            return;
        }
    }
    run_job(job);
}

}   // namespace

void write_file_behind(const char *path, std::string bytes, SaveNotice &notice,
                       const char *message)
{
    hand_over({path, std::move(bytes), true, &notice, message});
}

void fail_file_behind(const char *path, SaveNotice &notice, const char *message)
{
    hand_over({path, std::string(), false, &notice, message});
}

void wait_for_pending_writes()
{
    std::unique_lock<std::mutex> held(state_lock);
    changed.wait(held, [] { return waiting.empty() && !writing; });
}
