/*
 * Closes the descriptor on destruction, unless it is negative, as after a move.
 */
#include "FileDescriptor.h"

#include <unistd.h>

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}
