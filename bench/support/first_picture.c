/* Preloaded into the real program by scripts/bench.sh: at the first picture
 * the program presents (its first SDL_GL_SwapWindow), writes the wall time
 * since the exec (FIRST_PICTURE_START, seconds of the real-time clock taken
 * just before it) and the CPU time of all its threads to FIRST_PICTURE_OUT,
 * then ends the process at once: what follows is the game's own pacing. The
 * shipped program holds nothing of this; the script builds it apart. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

void SDL_GL_SwapWindow(void* window)
{
    void (*real)(void*) = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (real)
        real(window);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const char* start = getenv("FIRST_PICTURE_START");
    const char* out = getenv("FIRST_PICTURE_OUT");
    if (!start || !out)
        return;
    const double wall = (double)now.tv_sec + (double)now.tv_nsec / 1e9 - strtod(start, NULL);
    const double cpu = (double)usage.ru_utime.tv_sec + (double)usage.ru_utime.tv_usec / 1e6 +
                       (double)usage.ru_stime.tv_sec + (double)usage.ru_stime.tv_usec / 1e6;
    FILE* file = fopen(out, "w");
    if (file)
    {
        fprintf(file, "%.6f %.6f %ld\n", wall, cpu, usage.ru_maxrss);
        fclose(file);
    }
    _exit(0);
}
