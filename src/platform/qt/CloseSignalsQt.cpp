/*
 * Turns termination signals into an ordinary close request made from the Qt event loop. The signal
 * handler only writes a byte into a pipe; the notifier on the read end then calls Drain, which
 * asks the program to close. This keeps everything but that write out of the handler, where few
 * functions may be called.
 */
#include "platform/qt/CloseSignalsQt.h"

#include "platform/window/WindowBackend.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

constexpr int Signals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the signal handler; -1 while no handler is installed.
std::atomic<int> g_writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free store");

}  // namespace

CloseSignalsQt::CloseSignalsQt()
{
    int ends[2];
    // Non-blocking ends keep the handler from stalling on a full pipe and let the loop in Drain
    // stop at an empty one.
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        std::perror("The program cannot take SIGTERM, SIGHUP and SIGINT as its close request (pipe2)");
        return;
    }
    m_readEnd = ends[0];
    m_writeEnd = ends[1];
    g_writeEnd.store(m_writeEnd);

    m_notifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { Drain(); });

    struct sigaction action {};
    action.sa_handler = &CloseSignalsQt::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the pipe and the notifier are ready to take a signal.
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &action, &m_previous[i]);
}

CloseSignalsQt::~CloseSignalsQt()
{
    if (m_readEnd < 0)
        return;
    // Restoring the old handlers comes before the pipe is closed, so that a late signal does not
    // write to a closed or reused descriptor.
    for (std::size_t i = 0; i < std::size(Signals); ++i)
        sigaction(Signals[i], &m_previous[i], nullptr);
    g_writeEnd.store(-1);
    m_notifier.reset();
    close(m_readEnd);
    close(m_writeEnd);
}

void CloseSignalsQt::OnSignal(int /*signal*/)
{
    const int savedErrno = errno;
    if (const int end = g_writeEnd.load(); end >= 0) {
        const char byte = 1;
        // A full pipe already holds a request that has not been read.
        [[maybe_unused]] const ssize_t written = write(end, &byte, 1);
    }
    // The interrupted code may be about to read errno, which write can change.
    errno = savedErrno;
}

void CloseSignalsQt::Drain()
{
    char bytes[64];
    bool requested = false;
    while (read(m_readEnd, bytes, sizeof bytes) > 0)
        requested = true;
    // Several signals waiting in the pipe make one request.
    if (requested)
        RequestProgramClose();
}

}  // namespace platform
