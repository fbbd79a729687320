// The standard streams on POSIX systems: closed descriptors filled with /dev/null, SIGPIPE
// ignored. Needs <fcntl.h>, <signal.h>, <unistd.h>.
#include "standard_streams.hpp"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

void safeguardStandardStreams()
{
    // In ascending order: with every lower descriptor open, open() hands out the closed one.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; descriptor++) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened > descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}
