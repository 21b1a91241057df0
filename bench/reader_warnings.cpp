// What the warnings of the other tools' readers cost beside the reading of
// the lines they name. The aim: a read that warns takes at most 1.3 times
// the read of the same network without a word.
//
//   BM_HuginPigsLogFile: BM_HuginPigs with the log redirected to a file, as
//     a user who wants to see the warnings redirects it: a read's warnings
//     reach the file in one write as it ends. They took one write each:
//     MeanRatio 1.80 then, 1.28 now (the same load, one run each); through
//     Java (bench/java/ReaderWarningsTiming.java, medians of 60 reads, three
//     runs) 1.68 to 1.72 then, 1.19 to 1.21 now, and 1.08 to 1.10 without
//     the redirection in both.
//   BM_HuginPigs, BM_XmlbifPigs, BM_XmlbifLink: the shared pigs and link
//     networks, whose states are mostly numbers ("0" "1" "2"), read as they
//     are (renamed x0 x1 x2, a warning per node) and with an "s" put in
//     front of every state name (s0 s1 s2, read without a word), in turn
//     within each iteration (see CompareReads for the counters).
//   BM_XmlbifUnknownNames/<n>/<unknown>: an XMLBIF network holding n empty
//     elements of n distinct names the reader does not know (/1), against
//     the same bytes as white space (/0); counter PerName.
//   BM_RepeatedStates<Format>/<n>: one node of n states all named "s"
//     (renamed s, x2, x3, ...): the time per state (PerState) must not grow
//     with n.
//
// Counter Warnings: the messages the read logged (kept and only counted).
//
// Measured on a shared 8-core machine at a load of 5 to 15, against the
// state before the renaming was made linear and the warnings cheaper
// (figures of that state in brackets). MeanRatio of pigs.net 1.11 (1.15 to
// 1.16, three runs), XMLBIF Pigs 1.06 to 1.09 (1.09 to 1.11), Link 1.04 to
// 1.06 (1.05 to 1.09). Processor instructions of one read, warned against
// silent: pigs.net 24.9 and 22.9 million, 1.09 (26.8 and 23.7, 1.13);
// Pigs.bifxml 1.07 (1.11); Link.bifxml 1.03 (1.06). Timed one after the
// other, in separate runs, the same reads gave ratios of 1.0 to 2.1 for
// either state as the load came and went. 8,000 repeated names: 2.7 ms in
// Hugin, 4.6 in XMLBIF, 3.0 in MSBN (2.1, 1.7 and 1.8 s). Unknown XML
// names: 1.1 microseconds each among 100,000 and 2.2 among a million (2.8
// among a million), most of it the XML parser's own work for each new name,
// which grows with the number of names it has met.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/logger.h"
#include "network/network.h"

#include "temp_files.h"

namespace {

std::string SharedFormats() { return TARSK_BENCH_DATA "/../../../shared/formats"; }

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Scratch files by name, removed when the program ends.
class Scratch {
 public:
  ~Scratch() {
    for (const auto& entry : paths_) std::remove(entry.second.c_str());
  }
  // The path of a file holding text under the name (".net", ".bif", ...
  // ending it, for the reader's choice of format); "" when it cannot be made.
  const std::string& Put(const std::string& name, const std::string& text) {
    std::string& path = paths_[name];
    if (!path.empty()) return path;
    path = tarsk_bench::ScratchPrefix() + "reader_warnings_" + std::to_string(getpid()) + "_" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(text.data(), 1, text.size(), out) != text.size()) path.clear();
    if (out != nullptr) std::fclose(out);
    return path;
  }
  bool Has(const std::string& name) const { return paths_.count(name) != 0; }
  const std::string& Path(const std::string& name) { return paths_[name]; }

 private:
  std::map<std::string, std::string> paths_;
};

Scratch& Files() {
  static Scratch files;
  return files;
}

// Hugin: every quoted text of a "states = (...)" line gets an "s" in front.
std::string HuginStatesAsIds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line.compare(first, 6, "states") == 0) {
      bool open = false;
      for (char c : line) {
        out += c;
        if (c == '"') {
          open = !open;
          if (open) out += 's';
        }
      }
    } else {
      out += line;
    }
    out += '\n';
  }
  return out;
}

// XMLBIF: every OUTCOME's text gets an "s" in front.
std::string XmlbifStatesAsIds(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  const std::string tag = "<OUTCOME>";
  size_t at = 0;
  for (size_t found; (found = text.find(tag, at)) != std::string::npos; at = found + tag.size())
    out.append(text, at, found + tag.size() - at).append("s");
  out.append(text, at, std::string::npos);
  return out;
}

// The file of the shared network (renamed: as it is; else with its states
// made identifiers), or "" when the shared folder is not beside the project.
const std::string& SharedFile(const std::string& relative, const std::string& extension, bool renamed) {
  const std::string name = relative.substr(relative.rfind('/') + 1) + (renamed ? "_renamed" : "_ids") + extension;
  if (Files().Has(name)) return Files().Path(name);
  const std::string text = Slurp(SharedFormats() + "/" + relative);
  if (text.empty()) return Files().Path(name);
  const std::string written =
      renamed ? text : extension == ".net" ? HuginStatesAsIds(text) : XmlbifStatesAsIds(text);
  return Files().Put(name, written);
}

void ReadFile(benchmark::State& state, const std::string& path) {
  if (path.empty()) {
    state.SkipWithError("the shared formats folder is not beside the project");
    return;
  }
  double warnings = 0;
  for (auto _ : state) {
    VRK_network net;
    if (net.ReadFile(path.c_str()) != 0) {
      state.SkipWithError("the file was refused");
      return;
    }
    warnings = static_cast<double>(net.GetLogger()->GetNumberLogged());
    benchmark::DoNotOptimize(net.GetNumberOfNodes());
  }
  state.counters["Warnings"] = warnings;
}

// Where the reads' logs go: kept in the network (empty), or a log file, as
// a user who wants to see the warnings redirects it.
std::string& LogPath() {
  static std::string path;
  return path;
}

// Reads the file once; false (and the benchmark skipped) when it is refused.
bool ReadOnce(benchmark::State& state, const std::string& path, double& seconds, double& warnings) {
  VRK_network net;
  if (!LogPath().empty()) net.GetLogger()->RedirectToFile(LogPath().c_str(), nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const int status = net.ReadFile(path.c_str());
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (status != 0) {
    state.SkipWithError("the file was refused");
    return false;
  }
  warnings = static_cast<double>(net.GetLogger()->GetNumberLogged());
  return true;
}

// Reads the silent and the warned file in turn, each iteration both, so
// that a load that comes and goes on the machine weighs on both alike.
// Counters: MeanRatio, the quotient of the mean times of the warned and the
// silent read (the figure to judge by); SilentMs and WarnedMs, the fastest
// read of each, and Ratio, their quotient, which one lucky read can sway;
// Warnings, the messages of the warned read.
void CompareReads(benchmark::State& state, const std::string& silent, const std::string& warned) {
  if (silent.empty() || warned.empty()) {
    state.SkipWithError("the shared formats folder is not beside the project");
    return;
  }
  double silentBest = 1e300, warnedBest = 1e300, silentSum = 0, warnedSum = 0, quiet = 0, warnings = 0;
  for (auto _ : state) {
    double a = 0, b = 0;
    if (!ReadOnce(state, silent, a, quiet) || !ReadOnce(state, warned, b, warnings)) return;
    silentBest = std::min(silentBest, a);
    warnedBest = std::min(warnedBest, b);
    silentSum += a;
    warnedSum += b;
  }
  state.counters["SilentMs"] = silentBest * 1e3;
  state.counters["WarnedMs"] = warnedBest * 1e3;
  state.counters["Ratio"] = warnedBest / silentBest;
  state.counters["MeanRatio"] = warnedSum / silentSum;
  state.counters["Warnings"] = warnings;
  state.counters["SilentWarnings"] = quiet;
}

void BM_HuginPigs(benchmark::State& state) {
  CompareReads(state, SharedFile("hugin/pigs.net", ".net", false), SharedFile("hugin/pigs.net", ".net", true));
}
BENCHMARK(BM_HuginPigs)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same reads with the log redirected to a file, each read's warnings
// written there.
void BM_HuginPigsLogFile(benchmark::State& state) {
  LogPath() = tarsk_bench::ScratchPrefix() + "reader_warnings_" + std::to_string(getpid()) + ".log";
  CompareReads(state, SharedFile("hugin/pigs.net", ".net", false), SharedFile("hugin/pigs.net", ".net", true));
  std::remove(LogPath().c_str());
  LogPath().clear();
}
BENCHMARK(BM_HuginPigsLogFile)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_XmlbifPigs(benchmark::State& state) {
  CompareReads(state, SharedFile("xmlbif/agrum-bifxml/Pigs.bifxml", ".bif", false),
               SharedFile("xmlbif/agrum-bifxml/Pigs.bifxml", ".bif", true));
}
BENCHMARK(BM_XmlbifPigs)->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_XmlbifLink(benchmark::State& state) {
  CompareReads(state, SharedFile("xmlbif/agrum-bifxml/Link.bifxml", ".bif", false),
               SharedFile("xmlbif/agrum-bifxml/Link.bifxml", ".bif", true));
}
BENCHMARK(BM_XmlbifLink)->Unit(benchmark::kMillisecond)->MinTime(2);

// An XMLBIF network of one variable whose NETWORK element holds the
// padding first.
std::string XmlbifWith(const std::string& padding, const std::string& outcomes = "<OUTCOME>a</OUTCOME><OUTCOME>b</OUTCOME>",
                       const std::string& table = "0.2 0.8") {
  return "<?xml version=\"1.0\"?>\n<BIF VERSION=\"0.3\">\n<NETWORK>\n<NAME>n</NAME>\n" + padding +
         "\n<VARIABLE TYPE=\"nature\">\n<NAME>A</NAME>\n" + outcomes + "\n</VARIABLE>\n<DEFINITION>\n<FOR>A</FOR>\n<TABLE>" +
         table + "</TABLE>\n</DEFINITION>\n</NETWORK>\n</BIF>\n";
}

void BM_XmlbifUnknownNames(benchmark::State& state) {
  const long n = state.range(0);
  const bool unknown = state.range(1) != 0;
  const std::string name = "unknown_names_" + std::to_string(n) + (unknown ? "_1" : "_0") + ".bif";
  if (!Files().Has(name)) {
    std::string padding;
    for (long k = 0; k < n; k++) {
      const std::string element = "<junk" + std::to_string(k) + "/>";
      padding += unknown ? element : std::string(element.size(), ' ');
    }
    Files().Put(name, XmlbifWith(padding));
  }
  ReadFile(state, Files().Path(name));
  state.counters["PerName"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_XmlbifUnknownNames)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// One node of n states all named "s", in each format.
std::string RepeatedStates(const std::string& extension, int n) {
  std::string states, table;
  for (int k = 0; k < n; k++) {
    table += k == 0 ? "1" : " 0";
    if (extension == ".net") states += " \"s\"";
    if (extension == ".bif") states += "<OUTCOME>s</OUTCOME>";
    if (extension == ".dsc") states += std::string(k == 0 ? "" : ", ") + "\"s\"";
  }
  if (extension == ".net") return "net { }\nnode A { states = (" + states + " ); }\npotential (A) { data = (" + table + "); }\n";
  if (extension == ".bif") return XmlbifWith("", states, table);
  std::string commas;
  for (int k = 0; k < n; k++) commas += k == 0 ? "1" : ", 0";
  return "belief network \"n\"\nnode A {\n type : discrete [ " + std::to_string(n) + " ] = {" + states +
         "};\n}\nprobability ( A ) {\n " + commas + ";\n}\n";
}

void RepeatedStatesRead(benchmark::State& state, const std::string& extension) {
  const int n = static_cast<int>(state.range(0));
  const std::string name = "repeated_" + std::to_string(n) + extension;
  if (!Files().Has(name)) Files().Put(name, RepeatedStates(extension, n));
  ReadFile(state, Files().Path(name));
  state.counters["PerState"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

void BM_RepeatedStatesHugin(benchmark::State& state) { RepeatedStatesRead(state, ".net"); }
BENCHMARK(BM_RepeatedStatesHugin)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
void BM_RepeatedStatesXmlbif(benchmark::State& state) { RepeatedStatesRead(state, ".bif"); }
BENCHMARK(BM_RepeatedStatesXmlbif)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);
void BM_RepeatedStatesMsbn(benchmark::State& state) { RepeatedStatesRead(state, ".dsc"); }
BENCHMARK(BM_RepeatedStatesMsbn)->Arg(1000)->Arg(8000)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
