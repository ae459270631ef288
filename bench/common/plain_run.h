#ifndef QUORVANE_BENCH_PLAIN_RUN_H
#define QUORVANE_BENCH_PLAIN_RUN_H

/*
 * What the plain C baselines share: their clock, their output file and
 * their closing line, "wall N ms, processor N ms, peak RSS N MB, ...", which
 * the benchmarks' run scripts read beside the program's. The program's side
 * of those benchmarks takes its times from here too.
 */
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct sqlite3;

struct plain_run
{
    double wall_at_start;
    double processor_at_start;
    int fd;
    char part[4096];
    const char* target;
    long long bytes;
    int failed;
};

/* Starts the clock and creates target's temporary file (target.part);
 * 0 when it cannot be created. */
int plain_run_start(struct plain_run* run, const char* target);
/* Writes all of bytes to the temporary file. */
void plain_run_write(struct plain_run* run, const void* bytes, size_t size);
/* Syncs and closes the file and puts it in place of the target, as the
 * program puts its files in place; 0 when any of it failed. */
int plain_run_finish(struct plain_run* run);
/* Prints the times and peak memory, followed by counts (", 12 rows"). */
void plain_run_print(const struct plain_run* run, const char* counts);
/* Says what failed on stderr; returns 1, the exit status. */
int plain_run_fail(struct sqlite3* db, const char* what);

/* Processor time of every thread of the process so far, and its peak
 * resident memory. */
double plain_processor_milliseconds(void);
long plain_peak_megabytes(void);

#ifdef __cplusplus
}
#endif

#endif
