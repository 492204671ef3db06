/*
 * Catches fatal signals and uncaught exceptions, writes a report and lets the process die of the
 * signal that started it. Switching on fills the one static Prepared and then installs the
 * handlers; SetScene and KeepLogLine keep it current while the game runs. An uncaught exception
 * passes through OnTerminate, which stores its text and aborts, so both kinds of crash meet in
 * OnSignal. From there WriteReport puts the raw facts into a file, NameReportStackInHelper
 * replaces the addresses with names, and Die ends the process, with an alarm as the limit over it
 * all.
 */
#include "packages/crash/Reporter.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <time.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <typeinfo>

#include "packages/crash/App.h"
#include "packages/crash/ReportFolder.h"
#include "packages/crash/SafeWriter.h"

namespace crash {

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);
constexpr int kMaxFrames = 64;
constexpr size_t kLogWidth = 240;

// Everything the crash handler reads is prepared here beforehand, in storage that needs no
// allocation at the time of the crash.
struct Prepared {
  char folder[4096] = {};
  char product[128] = {};
  char version[128] = {};
  char build[256] = {};
  char scene[256] = {};
  char exception[2048] = {};
  void* frames[kMaxFrames] = {};
  char logLines[Reporter::kLogLines][kLogWidth] = {};
  // Counts the lines ever kept, not those held; a line's slot is its number modulo kLogLines.
  std::atomic<unsigned long> logWritten{0};
  struct sigaction previous[kSignalCount] = {};
  std::terminate_handler previousTerminate = nullptr;
  std::atomic<bool> on{false};
  // Not cleared again, since the process does not outlive its report. Both are volatile
  // sig_atomic_t because a signal handler writes them.
  volatile sig_atomic_t reporting = 0;
  volatile sig_atomic_t firstSignal = 0;
};

Prepared& State() {
  static Prepared state;
  return state;
}

// Guards the switching alone. The handlers do not take it, as the interrupted thread might be
// holding it.
std::mutex& SwitchLock() {
  static std::mutex lock;
  return lock;
}

// Cuts text that does not fit: a log line of 300 characters keeps its first 239 and the
// terminator. The size must be at least 1, or size - 1 would wrap around.
void Copy(char* target, size_t size, std::string_view text) {
  const size_t length = std::min(size - 1, text.size());
  std::memcpy(target, text.data(), length);
  target[length] = '\0';
}

const char* Describe(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV (invalid memory access)";
    case SIGBUS:
      return "SIGBUS (bus error)";
    case SIGFPE:
      return "SIGFPE (arithmetic error)";
    case SIGILL:
      return "SIGILL (illegal instruction)";
    case SIGABRT:
      return "SIGABRT (the game aborted)";
  }
  return "unknown signal";
}

// Ends the process with `signal` as its cause, whatever handler was in place.
[[noreturn]] void Die(int signal) {
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  // A blocked signal would stay pending after raise instead of ending the process, so it is
  // unblocked first.
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  // Reached only if raise did not end the process; SIGSEGV (11) then becomes exit status 139.
  _exit(128 + signal);
}

// Runs when the alarm set in OnSignal goes off. It dies with the first signal, so the exit status
// tells of the crash and not of SIGALRM.
void OnWatchdog(int) {
  Die(State().firstSignal);
}

// The time of the crash as year, month, day, hour, minute, second (UTC).
struct CrashTime {
  long long parts[6];
};

CrashTime Now() {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long seconds = now.tv_sec;
  // Days to a civil date (proleptic Gregorian), without the locale-aware C library.
  const long long days = seconds / 86400;
  const long long second = seconds % 86400;
  // Years here begin in March, which puts the leap day at their end, and 146097 days make an era
  // of 400 years. For 2026-12-25, days is 20812 and z is 740280, which gives era 5 and doe 9795;
  // then yoe is 26, doy 299 and mp 9, hence day 25, month 12 and year 26 + 2000. January and
  // February belong to the year begun the March before, so they add one.
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long day = doy - (153 * mp + 2) / 5 + 1;
  const long long month = mp < 10 ? mp + 3 : mp - 9;
  const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
  return CrashTime{{year, month, day, second / 3600, second / 60 % 60, second % 60}};
}

void WriteTime(SafeWriter& out, const CrashTime& time) {
  const long long* p = time.parts;
  out.Text("time: ").Decimal(p[0], 4).Text("-").Decimal(p[1], 2).Text("-").Decimal(p[2], 2);
  out.Text(" ").Decimal(p[3], 2).Text(":").Decimal(p[4], 2).Text(":").Decimal(p[5], 2);
  out.Text(" UTC\n");
}

// YYYYMMDD-HHMMSS, for the file name.
void Stamp(const CrashTime& time, char* stamp) {
  // Fixed widths with leading zeros let the file names sort by time. Each field is filled from its
  // right end, so 7 seconds become 07, and 14:30:07 on 2026-12-25 becomes 20261225-143007.
  const int widths[6] = {4, 2, 2, 2, 2, 2};
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    if (i == 3) stamp[at++] = '-';
    long long value = time.parts[i];
    for (int digit = widths[i] - 1; digit >= 0; --digit) {
      stamp[at + static_cast<size_t>(digit)] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    at += static_cast<size_t>(widths[i]);
  }
  stamp[at] = '\0';
}

// Gives 0 without a context or on another processor; WriteReport then finds no frame to match and
// prints the stack from its first entry.
std::uintptr_t FaultingInstruction(void* context) {
  const auto* machine = static_cast<const ucontext_t*>(context);
  if (machine == nullptr) return 0;
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(machine->uc_mcontext.pc);
#else
  return 0;
#endif
}

void AppendCString(char* target, size_t size, size_t& at, const char* text) {
  while (*text != '\0' && at + 1 < size) target[at++] = *text++;
  target[at] = '\0';
}

// Writes the report; false (and `path` empty) if the file cannot be made.
bool WriteReport(int signal, const siginfo_t* info, void* context, char* path, size_t pathSize) {
  Prepared& state = State();
  const CrashTime time = Now();
  char stamp[32];
  Stamp(time, stamp);
  size_t at = 0;
  path[0] = '\0';
  AppendCString(path, pathSize, at, state.folder);
  AppendCString(path, pathSize, at, "/");
  AppendCString(path, pathSize, at, report::kFileStart);
  AppendCString(path, pathSize, at, stamp);
  AppendCString(path, pathSize, at, "-");
  char pid[24];
  {
    unsigned long long value = static_cast<unsigned long long>(getpid());
    int count = 0;
    char reversed[24];
    do {
      reversed[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) pid[i] = reversed[count - 1 - i];
    pid[count] = '\0';
  }
  AppendCString(path, pathSize, at, pid);
  AppendCString(path, pathSize, at, report::kFileEnd);

  // O_EXCL makes an existing file of the same name an error, so that no earlier report is
  // overwritten.
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    path[0] = '\0';
    return false;
  }
  {
    // The end of this block destroys the writer and so flushes it, which has to happen before
    // close(fd).
    SafeWriter out(fd);
    out.Text(state.product).Text(" crash report\n");
    WriteTime(out, time);
    out.Text("version: ").Text(state.version).Text("\n");
    out.Text("build: ").Text(state.build).Text("\n");
    out.Text("signal: ").Text(Describe(signal));
    if ((signal == SIGSEGV || signal == SIGBUS) && info != nullptr) {
      out.Text(" at address ").Hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    }
    out.Text("\n");
    // Filled by OnTerminate, so a plain signal has no such line. Headline prefers it to the signal
    // line.
    if (state.exception[0] != '\0') out.Text("exception: ").Text(state.exception).Text("\n");
    out.Text("scene: ").Text(state.scene[0] != '\0' ? state.scene : "(none)").Text("\n");
    out.Text("thread: ").Decimal(static_cast<unsigned long long>(syscall(SYS_gettid)));
    out.Text(" of process ").Text(pid).Text("\n\n");

    // The handler's own frames come before the one that was interrupted; the report starts at
    // the faulting instruction when the unwinder reached it.
    const int count = backtrace(state.frames, kMaxFrames);
    const std::uintptr_t fault = FaultingInstruction(context);
    int first = 0;
    // With the fault at frame 3, first becomes 3 and that frame is printed as #00. Without a match
    // first stays 0 and the handler's own frames are printed too.
    for (int i = 0; i < count; ++i) {
      if (reinterpret_cast<std::uintptr_t>(state.frames[i]) == fault) {
        first = i;
        break;
      }
    }
    out.Text(report::kStackTitle).Text("\n");
    for (int i = first; i < count; ++i) {
      // FrameAddress reads these lines back by their leading "  #" and the " 0x" before the
      // address, so the two must change together.
      out.Text("  #").Decimal(static_cast<unsigned long long>(i - first), 2).Text(" ");
      out.Hex(reinterpret_cast<std::uintptr_t>(state.frames[i]), 12).Text("\n");
    }

    out.Text("\n").Text(report::kLogTitle).Text("\n");
    const unsigned long written = state.logWritten.load();
    const unsigned long kept = std::min<unsigned long>(written, Reporter::kLogLines);
    // After 250 lines i runs from 50 to 249, which reads slots 50 to 199 and then 0 to 49, oldest
    // first.
    for (unsigned long i = written - kept; i < written; ++i) {
      const char* line = state.logLines[i % Reporter::kLogLines];
      out.Text("  ").Text(line, strnlen(line, kLogWidth)).Text("\n");
    }

    // The map has to come last, because NameReportStack takes everything after this title as map
    // and cuts it off.
    out.Text("\n").Text(report::kMapTitle).Text("\n");
    out.Flush();
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps >= 0) {
      char chunk[512];
      for (ssize_t got; (got = read(maps, chunk, sizeof(chunk))) > 0;) {
        out.Text(chunk, static_cast<size_t>(got));
      }
      close(maps);
    }
  }
  close(fd);
  return true;
}

void OnSignal(int signal, siginfo_t* info, void* context) {
  Prepared& state = State();
  // A second fault, in the reporter or on another thread, ends the process at once.
  if (state.reporting) Die(state.firstSignal != 0 ? state.firstSignal : signal);
  // The naming child inherits this flag, so a fault in the child ends it at once and starts no
  // report of its own.
  state.reporting = 1;
  state.firstSignal = signal;

  // Whatever happens below, the process ends within kHandlerSeconds.
  struct sigaction watchdog {};
  watchdog.sa_handler = OnWatchdog;
  sigemptyset(&watchdog.sa_mask);
  sigaction(SIGALRM, &watchdog, nullptr);
  alarm(Reporter::kHandlerSeconds);

  // Room for the longest folder and the file name: slash, "crash-", 15 characters of stamp, dash,
  // process id and ".txt" come to 37 with a ten-digit id.
  char path[sizeof(state.folder) + 64];
  if (WriteReport(signal, info, context, path, sizeof(path))) {
    NameReportStackInHelper(path, Reporter::kNamingSeconds, true);
  }
  Die(signal);
}

// An exception nobody caught: its type and message go into the report of the abort that follows.
void OnTerminate() {
  Prepared& state = State();
  std::string text = "std::terminate without an exception";
  if (std::exception_ptr current = std::current_exception()) {
    const std::type_info* type = abi::__cxa_current_exception_type();
    text = type != nullptr ? type->name() : "unknown type";
    int status = 0;
    // The name is mangled, such as St13runtime_error, which demangles to std::runtime_error. If
    // demangling fails, the raw name stays.
    if (char* readable = abi::__cxa_demangle(text.c_str(), nullptr, nullptr, &status)) {
      if (status == 0) text = readable;
      std::free(readable);
    }
    // Rethrowing gives access to what(). The empty catch-all takes exceptions of other types, such
    // as a thrown int, which would otherwise end in std::terminate again.
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& error) {
      text += std::string(": ") + error.what();
    } catch (...) {
    }
  }
  text = "uncaught " + text;
  // Has to be stored before the abort, whose SIGABRT brings OnSignal to read it.
  Copy(state.exception, sizeof(state.exception), text);
  std::abort();
}

// The main program's GNU build id in hex, which names the exact binary that crashed.
std::string BinaryBuildId() {
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        auto& text = *static_cast<std::string*>(out);
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_NOTE) continue;
          const char* note = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
          const char* end = note + header.p_memsz;
          while (note + sizeof(ElfW(Nhdr)) <= end) {
            const auto* entry = reinterpret_cast<const ElfW(Nhdr)*>(note);
            const char* name = note + sizeof(ElfW(Nhdr));
            // Name and description are each padded to a multiple of 4 bytes, so 5 bytes take up 8.
            // The name size of 4 checked below counts the terminator of "GNU".
            const char* desc = name + ((entry->n_namesz + 3) & ~3u);
            if (entry->n_type == NT_GNU_BUILD_ID && entry->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
              static const char kDigits[] = "0123456789abcdef";
              for (unsigned b = 0; b < entry->n_descsz; ++b) {
                const auto byte = static_cast<unsigned char>(desc[b]);
                text += kDigits[byte >> 4];
                text += kDigits[byte & 0xf];
              }
              return 1;
            }
            note = desc + ((entry->n_descsz + 3) & ~3u);
          }
        }
        return 1;  // only the first object: the program itself
      },
      &id);
  return id;
}

}  // namespace

void Reporter::SetReportUncaughtExceptionsAsFatal(bool on) {
  std::lock_guard<std::mutex> hold(SwitchLock());
  Prepared& state = State();
  // Installing twice would save OnSignal as its own predecessor, and switching off could no longer
  // bring back the handlers found before.
  if (on == state.on) return;
  if (!on) {
    for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &state.previous[i], nullptr);
    std::set_terminate(state.previousTerminate);
    state.on = false;
    return;
  }
  const AppOptions& options = App::DefaultInstance().options();
  // The texts are copied before the handlers go in, because a crash can run OnSignal from the
  // first sigaction on.
  Copy(state.folder, sizeof(state.folder), options.reportsFolder.string());
  Copy(state.product, sizeof(state.product), options.productName);
  Copy(state.version, sizeof(state.version), options.version);
  const std::string binary = BinaryBuildId();
  std::string build = options.build.empty() ? std::string() : options.build + ", ";
  build += "binary " + (binary.empty() ? std::string("without a build id") : binary);
  Copy(state.build, sizeof(state.build), build);
  state.exception[0] = '\0';
  ReportFolder(options.reportsFolder).Prune();
  // The first backtrace loads the unwinder; that must not happen inside the handler.
  backtrace(state.frames, kMaxFrames);

  struct sigaction action {};
  action.sa_sigaction = OnSignal;
  // SA_NODEFER lets a fault inside the handler reach it again, and so end the process.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &action, &state.previous[i]);
  state.previousTerminate = std::set_terminate(OnTerminate);
  state.on = true;
}

bool Reporter::IsReportingUncaughtExceptionsAsFatal() {
  return State().on;
}

void Reporter::SetScene(std::string_view name) {
  Copy(State().scene, sizeof(State().scene), name);
}

void Reporter::KeepLogLine(engine::LogLevel level, std::string_view text) {
  Prepared& state = State();
  const unsigned long index = state.logWritten.load();
  const char* prefix = level == engine::LogLevel::Error     ? "error: "
                       : level == engine::LogLevel::Warning ? "warning: "
                                                            : "";
  // With index 205 the line goes to slot 5 and replaces the oldest one. The prefix counts towards
  // the 239 characters kept.
  Copy(state.logLines[index % kLogLines], kLogWidth, std::string(prefix) + std::string(text));
  // Stored after the copy, so a crash in between does not yet count the new line.
  state.logWritten.store(index + 1);
}

}  // namespace crash
