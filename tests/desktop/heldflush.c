/* A disk that holds the flush of one file: each fsync of a file whose path holds the text of
   LORVANE_HELD_FLUSH first creates the file named by LORVANE_HELD_FLUSH_MARK, then waits
   LORVANE_HELD_FLUSH_SECONDS (3 unless given) and goes through. Loaded into the program by
   LD_PRELOAD; every other call goes through as it is. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    const char* held = getenv("LORVANE_HELD_FLUSH");
    if (held && *held) {
        char link[64];
        char path[4096];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = readlink(link, path, sizeof path - 1);
        if (length > 0) {
            path[length] = '\0';
            if (strstr(path, held)) {
                const char* mark = getenv("LORVANE_HELD_FLUSH_MARK");
                if (mark) {
                    const int made = open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                    if (made >= 0) close(made);
                }
                const char* seconds = getenv("LORVANE_HELD_FLUSH_SECONDS");
                sleep(seconds ? (unsigned)atoi(seconds) : 3u);
            }
        }
    }
    return real(fd);
}
