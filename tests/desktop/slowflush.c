/* A disk whose folder flushes answer late and fail: while the file named by LORVANE_SLOW_FLUSH
   exists, each fsync of a folder waits four seconds and fails with EIO, and the file of the same
   name ending in ".held" is made as the wait begins, so a check knows a write is held. Loaded into
   the program by LD_PRELOAD; every other call goes through as it is. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const char* control = getenv("LORVANE_SLOW_FLUSH");
    struct stat status;
    if (control && access(control, F_OK) == 0 && fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        char held[4096];
        if (snprintf(held, sizeof held, "%s.held", control) < (int)sizeof held) {
            const int marker = open(held, O_WRONLY | O_CREAT, 0644);
            if (marker >= 0) close(marker);
        }
        sleep(4);
        errno = EIO;
        return -1;
    }
    return real(fd);
}
