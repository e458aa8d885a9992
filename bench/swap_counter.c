/* Counts a process's buffer swaps for the benchmark's scripts (bench/swap_counting.sh), loaded
 * with LD_PRELOAD: every call of SDL_GL_SwapWindow, glXSwapBuffers or eglSwapBuffers that reaches
 * the process's own imports adds one to the count and writes the running total to the file
 * SWAP_COUNT_FILE names, then hands the call to the library that really makes it. SDL reaches its
 * GL library's swap through a pointer it looked up itself, so a program swapping through SDL is
 * counted once, at SDL_GL_SwapWindow. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static unsigned long long swaps;
static int countFile = -1;

static void countSwap(void) {
    if (countFile < 0) {
        const char* path = getenv("SWAP_COUNT_FILE");
        if (path == NULL) {
            return;
        }
        countFile = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (countFile < 0) {
            return;
        }
    }
    char text[32];
    /* Fixed width, so every write replaces the whole of the previous one. */
    const int length = snprintf(text, sizeof text, "%20llu\n", ++swaps);
    if (pwrite(countFile, text, (size_t)length, 0) != length) {
        return;
    }
}

static void* next(const char* name) {
    void* function = dlsym(RTLD_NEXT, name);
    if (function == NULL) {
        fprintf(stderr, "swap counter: no %s to forward to\n", name);
        abort();
    }
    return function;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*real)(void*);
    if (real == NULL) {
        real = (void (*)(void*))next("SDL_GL_SwapWindow");
    }
    countSwap();
    real(window);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static void (*real)(void*, unsigned long);
    if (real == NULL) {
        real = (void (*)(void*, unsigned long))next("glXSwapBuffers");
    }
    countSwap();
    real(display, drawable);
}

unsigned int eglSwapBuffers(void* display, void* surface) {
    static unsigned int (*real)(void*, void*);
    if (real == NULL) {
        real = (unsigned int (*)(void*, void*))next("eglSwapBuffers");
    }
    countSwap();
    return real(display, surface);
}
