/* Makes one system call of the converter fail, for the anomaly test: preloaded into the
 * program (LD_PRELOAD), it counts the calls of one kind and fails the Nth of them, or the Nth
 * and every later one, with a chosen error. The program itself is the one users run.
 *
 *   VUQ_FAULT_CALL     open, read, write, close, fstat, ftruncate, mkdir or malloc; "open"
 *                      counts open, openat and the openat2 system call alike, and a name
 *                      opened below a descriptor is noted as the descriptor's path, a "/" and
 *                      the name
 *   VUQ_FAULT_AT       N: the first call to fail, counting from 1; 0 or unset fails none
 *   VUQ_FAULT_ERROR    an errno name (EINTR, EIO, ENOSPC, EMFILE, ENOMEM), or "short" (a read
 *                      or write that moves half the bytes) or "zero" (a write that moves none)
 *   VUQ_FAULT_PERSIST  1: every call from the Nth on fails, not only the Nth
 *   VUQ_FAULT_LOG      a file that receives, at exit, "calls N" (the calls of the kind made),
 *                      "descriptors N" (those it opened and left open, standard input,
 *                      output and error aside)
 *                      and one "failed CALL DESCRIPTOR PATH" line for each call made to fail
 *                      (the path the descriptor was opened with, or "-"); a short read or
 *                      write is no failure
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

enum { kMostDescriptors = 1024, kMostFailures = 64 };

static char fault_call[16];
static long fault_at;
static int fault_error;
static int fault_short;
static int fault_zero;
static int fault_persist;
static const char* fault_log;
static long calls;
static char paths[kMostDescriptors][256];
static char failures[kMostFailures][320];
static int failure_count;
static int ready;
static char inherited[kMostDescriptors];  /* open before the program started */

extern void* __libc_malloc(size_t size);

static void read_settings(void) {
  const char* call = getenv("VUQ_FAULT_CALL");
  const char* at = getenv("VUQ_FAULT_AT");
  const char* error = getenv("VUQ_FAULT_ERROR");
  const char* persist = getenv("VUQ_FAULT_PERSIST");
  fault_log = getenv("VUQ_FAULT_LOG");
  if (call != NULL) snprintf(fault_call, sizeof fault_call, "%s", call);
  fault_at = at != NULL ? atol(at) : 0;
  fault_persist = persist != NULL && strcmp(persist, "1") == 0;
  if (error == NULL) error = "EIO";
  fault_short = strcmp(error, "short") == 0;
  fault_zero = strcmp(error, "zero") == 0;
  fault_error = strcmp(error, "EINTR") == 0    ? EINTR
                : strcmp(error, "ENOSPC") == 0 ? ENOSPC
                : strcmp(error, "EMFILE") == 0 ? EMFILE
                : strcmp(error, "ENOMEM") == 0 ? ENOMEM
                                               : EIO;
  ready = 1;
}

/* Whether this call of the kind is to fail; counts it. */
static int should_fail(const char* kind) {
  if (!ready || strcmp(kind, fault_call) != 0) return 0;
  ++calls;
  return fault_at > 0 && (calls == fault_at || (fault_persist && calls > fault_at));
}

static void note_failure(const char* kind, int descriptor) {
  if (failure_count >= kMostFailures) return;
  const char* path = descriptor >= 0 && descriptor < kMostDescriptors && paths[descriptor][0]
                         ? paths[descriptor]
                         : "-";
  snprintf(failures[failure_count++], sizeof failures[0], "failed %s %d %s", kind, descriptor,
           path);
}

static void* next(const char* name) { return dlsym(RTLD_NEXT, name); }

int open(const char* path, int flags, ...) {
  static int (*real_open)(const char*, int, ...);
  if (real_open == NULL) real_open = (int (*)(const char*, int, ...))next("open");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = (mode_t)va_arg(arguments, int);
    va_end(arguments);
  }
  if (should_fail("open")) {
    char copy[256];
    snprintf(copy, sizeof copy, "%s", path);
    if (failure_count < kMostFailures) {
      snprintf(failures[failure_count++], sizeof failures[0], "failed open -1 %s", copy);
    }
    errno = fault_error;
    return -1;
  }
  const int descriptor = real_open(path, flags, mode);
  if (descriptor >= 0 && descriptor < kMostDescriptors) {
    snprintf(paths[descriptor], sizeof paths[0], "%s", path);
  }
  return descriptor;
}

/* The path of `path` opened below `folder`, as the log names it. */
static void name_below(int folder, const char* path, char* named, size_t size) {
  const int known = folder >= 0 && folder < kMostDescriptors && paths[folder][0];
  if (path[0] == '/' || !known) {
    snprintf(named, size, "%s", path);
  } else {
    snprintf(named, size, "%s/%s", paths[folder], path);
  }
}

/* Whether this open is to fail; notes the failure. */
static int open_fails(const char* named) {
  if (!should_fail("open")) return 0;
  if (failure_count < kMostFailures) {
    snprintf(failures[failure_count++], sizeof failures[0], "failed open -1 %s", named);
  }
  errno = fault_error;
  return 1;
}

static void note_opened(int descriptor, const char* named) {
  if (descriptor >= 0 && descriptor < kMostDescriptors) {
    snprintf(paths[descriptor], sizeof paths[0], "%s", named);
  }
}

int openat(int folder, const char* path, int flags, ...) {
  static int (*real_openat)(int, const char*, int, ...);
  if (real_openat == NULL) real_openat = (int (*)(int, const char*, int, ...))next("openat");
  mode_t mode = 0;
  if (flags & (O_CREAT | O_TMPFILE)) {
    va_list arguments;
    va_start(arguments, flags);
    mode = (mode_t)va_arg(arguments, int);
    va_end(arguments);
  }
  char named[256];
  name_below(folder, path, named, sizeof named);
  if (open_fails(named)) return -1;
  const int descriptor = real_openat(folder, path, flags, mode);
  note_opened(descriptor, named);
  return descriptor;
}

/* Every system call made through syscall() passes here; openat2 is counted as an open. */
long syscall(long number, ...) {
  static long (*real_syscall)(long, ...);
  if (real_syscall == NULL) real_syscall = (long (*)(long, ...))next("syscall");
  long argument[6];
  va_list arguments;
  va_start(arguments, number);
  for (int i = 0; i < 6; ++i) argument[i] = va_arg(arguments, long);
  va_end(arguments);
#ifdef SYS_openat2
  if (number == SYS_openat2) {
    char named[256];
    name_below((int)argument[0], (const char*)argument[1], named, sizeof named);
    if (open_fails(named)) return -1;
    const long descriptor = real_syscall(number, argument[0], argument[1], argument[2],
                                         argument[3], argument[4], argument[5]);
    note_opened((int)descriptor, named);
    return descriptor;
  }
#endif
  return real_syscall(number, argument[0], argument[1], argument[2], argument[3], argument[4],
                      argument[5]);
}

ssize_t read(int descriptor, void* buffer, size_t size) {
  static ssize_t (*real_read)(int, void*, size_t);
  if (real_read == NULL) real_read = (ssize_t(*)(int, void*, size_t))next("read");
  if (should_fail("read")) {
    /* A read of one byte cannot be cut short: it is made as asked. */
    if (fault_short) return real_read(descriptor, buffer, size > 1 ? size / 2 : size);
    note_failure("read", descriptor);
    errno = fault_error;
    return -1;
  }
  return real_read(descriptor, buffer, size);
}

ssize_t write(int descriptor, const void* bytes, size_t size) {
  static ssize_t (*real_write)(int, const void*, size_t);
  if (real_write == NULL) real_write = (ssize_t(*)(int, const void*, size_t))next("write");
  if (should_fail("write")) {
    if (fault_short) return real_write(descriptor, bytes, size > 1 ? size / 2 : size);
    note_failure("write", descriptor);
    if (fault_zero) return 0;
    errno = fault_error;
    return -1;
  }
  return real_write(descriptor, bytes, size);
}

int close(int descriptor) {
  static int (*real_close)(int);
  if (real_close == NULL) real_close = (int (*)(int))next("close");
  const int fail = should_fail("close");
  if (fail) note_failure("close", descriptor);
  /* A close that fails has closed the descriptor all the same, as Linux does. */
  const int result = real_close(descriptor);
  if (descriptor >= 0 && descriptor < kMostDescriptors) paths[descriptor][0] = '\0';
  if (fail) {
    errno = fault_error;
    return -1;
  }
  return result;
}

int fstat(int descriptor, struct stat* facts) {
  static int (*real_fstat)(int, struct stat*);
  if (real_fstat == NULL) real_fstat = (int (*)(int, struct stat*))next("fstat");
  if (should_fail("fstat")) {
    note_failure("fstat", descriptor);
    errno = fault_error;
    return -1;
  }
  return real_fstat(descriptor, facts);
}

int ftruncate(int descriptor, off_t length) {
  static int (*real_ftruncate)(int, off_t);
  if (real_ftruncate == NULL) real_ftruncate = (int (*)(int, off_t))next("ftruncate");
  if (should_fail("ftruncate")) {
    note_failure("ftruncate", descriptor);
    errno = fault_error;
    return -1;
  }
  return real_ftruncate(descriptor, length);
}

int mkdir(const char* path, mode_t mode) {
  static int (*real_mkdir)(const char*, mode_t);
  if (real_mkdir == NULL) real_mkdir = (int (*)(const char*, mode_t))next("mkdir");
  if (should_fail("mkdir")) {
    if (failure_count < kMostFailures) {
      snprintf(failures[failure_count++], sizeof failures[0], "failed mkdir -1 %s", path);
    }
    errno = fault_error;
    return -1;
  }
  return real_mkdir(path, mode);
}

#ifndef VUQ_FAULT_LEAVES_MALLOC
/* Under AddressSanitizer the allocator is the sanitizer's, which must not be stood in for. */
void* malloc(size_t size) {
  if (should_fail("malloc")) {
    note_failure("malloc", -1);
    errno = ENOMEM;
    return NULL;
  }
  return __libc_malloc(size);
}
#endif

/* Calls on_descriptor for each descriptor that /proc/self/fd lists, but the one listing them. */
static int each_descriptor(void (*on_descriptor)(int)) {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == NULL) return -1;
  const int own = dirfd(folder);
  for (struct dirent* entry = readdir(folder); entry != NULL; entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    const int descriptor = atoi(entry->d_name);
    if (descriptor != own) on_descriptor(descriptor);
  }
  closedir(folder);
  return 0;
}

static void note_inherited(int descriptor) {
  if (descriptor >= 0 && descriptor < kMostDescriptors) inherited[descriptor] = 1;
}

static int left_open;

static void count_left_open(int descriptor) {
  if (descriptor > 2 && (descriptor >= kMostDescriptors || !inherited[descriptor])) ++left_open;
}

__attribute__((constructor)) static void start(void) {
  each_descriptor(note_inherited);
  read_settings();
}

__attribute__((destructor)) static void finish(void) {
  ready = 0;
  if (fault_log == NULL) return;
  const int descriptors = each_descriptor(count_left_open) == 0 ? left_open : -1;
  FILE* log = fopen(fault_log, "w");
  if (log == NULL) return;
  fprintf(log, "calls %ld\ndescriptors %d\n", calls, descriptors);
  for (int i = 0; i < failure_count; ++i) fprintf(log, "%s\n", failures[i]);
  fclose(log);
}
