/*
 * Times a run and writes its output under a temporary "target.part" name. plain_run_start records
 * the wall and processor clocks and opens the part file, plain_run_write appends to it, and
 * plain_run_finish syncs it, closes it and renames it over the target. plain_run_print reports
 * times as differences from the start values.
 */
#include "plain_run.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static double wall_milliseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    /* The monotonic clock does not move when the system time is changed. */
    return (double)now.tv_sec * 1000.0 + (double)now.tv_nsec / 1e6;
}

double plain_processor_milliseconds(void)
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    /* User and system time are added together. */
    return (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

int plain_run_start(struct plain_run* run, const char* target)
{
    run->wall_at_start = wall_milliseconds();
    run->processor_at_start = plain_processor_milliseconds();
    run->target = target;
    run->bytes = 0;
    run->failed = 0;
    snprintf(run->part, sizeof run->part, "%s.part", target);
    /* O_TRUNC empties any part file left from an earlier run. */
    run->fd = open(run->part, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (run->fd < 0)
        perror(run->part);
    return run->fd >= 0;
}

void plain_run_write(struct plain_run* run, const void* bytes, size_t size)
{
    const char* next = bytes;
    /* bytes counts what was asked for, even if the write fails. */
    run->bytes += (long long)size;
    while (size > 0 && !run->failed) {
        const ssize_t written = write(run->fd, next, size);
        /* A failed or zero-length write stops this and every later write; the failure is reported
           only by plain_run_finish. */
        if (written <= 0) {
            run->failed = 1;
            break;
        }
        next += written;
        size -= (size_t)written;
    }
}

int plain_run_finish(struct plain_run* run)
{
    if (run->failed || fsync(run->fd) != 0 || close(run->fd) != 0 || rename(run->part, run->target) != 0) {
        perror(run->target);
        return 0;
    }
    return 1;
}

long plain_peak_megabytes(void)
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    /* On Linux ru_maxrss is in kilobytes. */
    return usage.ru_maxrss / 1024;
}

void plain_run_print(const struct plain_run* run, const char* counts)
{
    printf("wall %.0f ms, processor %.0f ms, peak RSS %ld MB%s, %lld bytes\n", wall_milliseconds() - run->wall_at_start,
           plain_processor_milliseconds() - run->processor_at_start, plain_peak_megabytes(), counts, run->bytes);
}

int plain_run_fail(struct sqlite3* db, const char* what)
{
    /* A null db prints an empty message. */
    fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    return 1;
}
