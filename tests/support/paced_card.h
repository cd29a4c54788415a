// SPDX-License-Identifier: MIT
// tests/support/paced_card.h -- a sound card stand-in for end-to-end tests: ALSA's file sink
// writes into a named pipe, and bench/paced_sink (built beside the tests) reads it at exactly
// `rate` frames a second into the capture, as a card takes sound. Over a plain file the sink
// takes sound as fast as it is made, which no player meets on a real machine.
#pragma once
#include <string>
#include <sys/types.h>

class PacedCard {
public:
    // Makes the pipe and starts the reader; gone with the object (or with the test process).
    PacedCard(const std::string &pipe, const std::string &capture, int rate = 44100);
    ~PacedCard();
    PacedCard(const PacedCard &) = delete;
    PacedCard &operator=(const PacedCard &) = delete;
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};
