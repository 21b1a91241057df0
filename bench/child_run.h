// Runs this benchmark program again, in a process of its own, and collects
// what it writes to standard output: a "first call" is only a first call in a
// fresh process, whose memory and caches nothing earlier has touched.
#ifndef TARSK_BENCH_CHILD_RUN_H
#define TARSK_BENCH_CHILD_RUN_H

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "seconds.h"

namespace tarsk_bench {

// args are the arguments after the program's own name. True when the child
// ran and exited with 0; out receives its standard output either way.
inline bool RunSelf(std::vector<std::string> args, std::string* out) {
  args.insert(args.begin(), "/proc/self/exe");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buffer[256];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out->append(buffer, static_cast<size_t>(got));
  close(fds[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The loop of a BM_First: each iteration runs the case as the first call of
// a fresh process (this program with --first <name> and the options), which
// prints its seconds, and takes them as the iteration's time. A child that
// prints its processor seconds after them gives the counter cpu_ms too. The
// state carries an error instead when the child failed.
inline void TimeFirstCalls(benchmark::State& state, const std::string& name, const std::vector<std::string>& options) {
  double cpuSum = 0;
  bool cpuGiven = false;
  for (auto _ : state) {
    std::vector<std::string> args = {"--first", name};
    args.insert(args.end(), options.begin(), options.end());
    std::string out;
    double seconds = 0, cpu = 0;
    const bool ran = RunSelf(args, &out);
    std::istringstream printed(out);
    if (!ran || !(printed >> seconds)) {
      state.SkipWithError(("the case failed: " + name).c_str());
      return;
    }
    if (printed >> cpu) {
      cpuSum += cpu;
      cpuGiven = true;
    }
    state.SetIterationTime(seconds);
  }
  if (cpuGiven) state.counters["cpu_ms"] = benchmark::Counter(cpuSum * 1e3, benchmark::Counter::kAvgIterations);
}

// The case of that name in a program's list of cases; null when none.
template <class Case>
const Case* FindCase(const std::vector<Case>& cases, const std::string& name) {
  for (const Case& c : cases)
    if (c.name == name) return &c;
  return nullptr;
}

// Runs the benchmark library on the arguments a program left to it (the
// program's name first), with the cases that registerCases registers: the
// main of a program with options of its own. 1 for an argument the library
// does not know either.
inline int RunBenchmarks(std::vector<char*>& arguments, void (*registerCases)()) {
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  registerCases();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// An option of a program's own: "--name=" (the prefix) and its value, which
// set takes.
struct ProgramOption {
  const char* prefix;
  std::function<void(const char*)> set;
};

// The main of a program whose cases also run as first calls in a process of
// their own: its options are taken, "--first <case>" runs that case through
// runFirst (the child's side of RunSelf), and the rest goes to the benchmark
// library with the cases registerCases registers.
inline int MainWithFirstCalls(int argc, char** argv, const std::vector<ProgramOption>& options,
                              int (*runFirst)(const std::string&), void (*registerCases)()) {
  std::vector<char*> rest = {argv[0]};
  // The child mode runs after every option is taken, wherever it stands:
  // RunSelf puts the case before the options.
  const char* first = nullptr;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--first") == 0 && i + 1 < argc) {
      first = argv[++i];
      continue;
    }
    bool taken = false;
    for (const ProgramOption& option : options) {
      size_t length = std::strlen(option.prefix);
      if (std::strncmp(argv[i], option.prefix, length) != 0) continue;
      option.set(argv[i] + length);
      taken = true;
      break;
    }
    if (!taken) rest.push_back(argv[i]);
  }
  if (first != nullptr) return runFirst(first);
  return RunBenchmarks(rest, registerCases);
}

// Registers a case twice: BM_First/<name>, one iteration whose time the
// function sets from fresh processes (RunSelf), and BM_Warm/<name>, three
// iterations timed in this process. Both report milliseconds of manual time.
template <class Function, class Argument>
void RegisterFirstAndWarm(const std::string& name, Function first, Function warm, Argument argument) {
  benchmark::RegisterBenchmark(("BM_First/" + name).c_str(), first, argument)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("BM_Warm/" + name).c_str(), warm, argument)
      ->UseManualTime()
      ->Iterations(3)
      ->Unit(benchmark::kMillisecond);
}

// Registers every case of a program's list (one that lives as long as the
// program, each case with a `name`), the case itself as the argument.
template <class Case, class Function>
void RegisterEveryCase(const std::vector<Case>& cases, Function first, Function warm) {
  for (const Case& c : cases) RegisterFirstAndWarm(c.name, first, warm, &c);
}

}  // namespace tarsk_bench

#endif
