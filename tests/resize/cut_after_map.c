/* Preloaded into resize by a test: right after a mapping of the file whose
 * path ends in $CUT_AFTER_MAP is made, the file is cut to $CUT_TO bytes, as
 * another program might cut it while the run reads through the mapping. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

void *mmap(void *address, size_t length, int protection, int flags, int fd, off_t offset) {
    static void *(*real)(void *, size_t, int, int, int, off_t);
    if (!real) real = (void *(*)(void *, size_t, int, int, int, off_t))dlsym(RTLD_NEXT, "mmap");
    void *mapped = real(address, length, protection, flags, fd, offset);
    const char *suffix = getenv("CUT_AFTER_MAP"), *to = getenv("CUT_TO");
    if (mapped == MAP_FAILED || fd < 0 || !suffix || !to) return mapped;
    char link[64], path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    const size_t k = strlen(suffix);
    if (n <= 0 || (size_t)n < k) return mapped;
    path[n] = '\0';
    if (strcmp(path + n - k, suffix) == 0 && truncate(path, atoll(to)) != 0) perror("truncate");
    return mapped;
}
