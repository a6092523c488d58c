#pragma once

#include <csignal>
#include <memory>

class QSocketNotifier;

namespace platform {

// Turns SIGTERM, SIGHUP and SIGINT, the polite ways to end a program from outside,
// into the close request of thread 1's current window (RequestProgramClose), so
// that the program ends on its own road. The signal handler only writes a byte to
// a pipe; the event loop reads it and makes the request. While it exists the
// signals no longer end the process by themselves: a program that does not take
// its close request keeps running.
class CloseSignalsQt final {
public:
    CloseSignalsQt();
    ~CloseSignalsQt();
    CloseSignalsQt(const CloseSignalsQt&) = delete;
    CloseSignalsQt& operator=(const CloseSignalsQt&) = delete;

private:
    static void OnSignal(int signal);
    void Drain();

    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previous[3] = {};
};

}  // namespace platform
