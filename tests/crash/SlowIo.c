/* SlowIo: an LD_PRELOAD shim for the crash test. It makes pwrite/pwrite64, fsync and fdatasync take
 * PAIRDROP_SLOW_IO_US microseconds longer (default 4000), so that a save's commit lasts long enough
 * for a kill to land inside it. While such a call runs, the file named by PAIRDROP_IO_MARK (when set)
 * exists: the harness waits for it to kill the program in the middle of a write.
 * PAIRDROP_IO_FULL_WAL=1 makes every pwrite into a "*-wal" file fail with ENOSPC instead: a disk
 * that fills up after the save was opened. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

static void Slow(void) {
    static long us = -1;
    if (us < 0) {
        const char* text = getenv("PAIRDROP_SLOW_IO_US");
        us = text ? atol(text) : 4000;
    }
    struct timespec t = {us / 1000000, (us % 1000000) * 1000};
    nanosleep(&t, NULL);
}

static void Mark(int on) {
    const char* path = getenv("PAIRDROP_IO_MARK");
    if (!path) return;
    if (on) {
        int fd = open(path, O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) close(fd);
    } else {
        unlink(path);
    }
}

typedef ssize_t (*PwriteFn)(int, const void*, size_t, off_t);
typedef int (*SyncFn)(int);

/* The disk is "full" for writes into the write-ahead log. */
static int FullDisk(int fd) {
    const char* on = getenv("PAIRDROP_IO_FULL_WAL");
    if (!on || strcmp(on, "1") != 0) return 0;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 4) return 0;
    path[n] = '\0';
    if (strcmp(path + n - 4, "-wal") != 0) return 0;
    errno = ENOSPC;
    return 1;
}

#define REAL(name, type) \
    static type real = NULL; \
    if (!real) real = (type)dlsym(RTLD_NEXT, name)

ssize_t pwrite(int fd, const void* buf, size_t n, off_t offset) {
    REAL("pwrite", PwriteFn);
    if (FullDisk(fd)) return -1;
    Mark(1);
    Slow();
    ssize_t r = real(fd, buf, n, offset);
    Mark(0);
    return r;
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off_t offset) {
    REAL("pwrite64", PwriteFn);
    if (FullDisk(fd)) return -1;
    Mark(1);
    Slow();
    ssize_t r = real(fd, buf, n, offset);
    Mark(0);
    return r;
}

int fsync(int fd) {
    REAL("fsync", SyncFn);
    Mark(1);
    Slow();
    int r = real(fd);
    Mark(0);
    return r;
}

int fdatasync(int fd) {
    REAL("fdatasync", SyncFn);
    Mark(1);
    Slow();
    int r = real(fd);
    Mark(0);
    return r;
}
