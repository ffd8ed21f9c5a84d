// filelength, getw and putw: the small stdio helpers the engine takes from
// its platform. They replace glibc's getw and putw in a program that links
// the library; getw keeps glibc's EOF result for a short read.
#include <duvazav.h>

#include <cstdio>
#include <sys/stat.h>

extern "C" {

int filelength(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return -1;
    return static_cast<int>(st.st_size);
}

int getw(FILE *stream) {
    int value;
    if (std::fread(&value, sizeof value, 1, stream) != 1) return EOF;
    return value;
}

int putw(int value, FILE *stream) { return static_cast<int>(std::fwrite(&value, 1, sizeof value, stream)); }

}  // extern "C"
