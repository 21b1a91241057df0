// Reading native XML documents in which one piece of markup is long: a
// comment, one attribute value, a start tag with very many attributes, and an
// engine-written file whose outcome label is long (read from a file and from
// a text). Each shape at two sizes, so that the cost per byte can be compared:
// a read that grows with the square of the token's length shows four times
// the time at twice the size.
//
// BM_First/<case> reads in a fresh process (this program again with --first
// <case>), BM_Warm/<case> in this one. Counters: MB, the document's size;
// cpu_s, the processor time of the read (the machine may be shared, so wall
// time alone can mislead); ns_per_byte, wall time over the document's size.
//
// --scale=N divides every size by N (a quick look; the figures of record are
// taken with the default 1).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "definitions/disc_def.h"
#include "network/network.h"
#include "network/node.h"

#include "child_run.h"
#include "temp_files.h"
#include "two_node_document.h"

namespace {

long scale = 1;

using tarsk_bench::CpuSeconds;
using tarsk_bench::TwoNodeDocumentWith;

std::string CommentDocument(size_t bytes) {
  return TwoNodeDocumentWith("<!--" + std::string(bytes, 'c') + "-->", false);
}

// An attribute the reader does not know (a warning) with a long value.
std::string AttributeDocument(size_t bytes) {
  return TwoNodeDocumentWith(" junk=\"" + std::string(bytes, 'v') + "\"", true);
}

// The root's start tag holds `count` attributes the reader does not know.
std::string AttributesDocument(size_t count) {
  std::string insert;
  insert.reserve(count * 14);
  for (size_t i = 0; i < count; i++) insert += " a" + std::to_string(i) + "=\"1\"";
  return TwoNodeDocumentWith(insert, true);
}

// An engine-written network whose node A has an outcome label of `bytes`.
std::string LabelDocument(size_t bytes) {
  VRK_network net;
  int a = net.AddNode(18, "A");
  static_cast<VRK_discDef*>(net.GetNode(a)->GetDefinition())->SetOutcomeLabel(0, std::string(bytes, 'L').c_str());
  std::string text;
  net.WriteString(text);
  return text;
}

struct Case {
  std::string name;
  std::function<std::string()> document;
  bool fromFile;
};

const size_t kMB = 1 << 20;

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (size_t mb : {2, 8}) {
    size_t bytes = mb * kMB / static_cast<size_t>(scale);
    std::string size = std::to_string(mb) + "MB";
    cases.push_back({"comment/" + size, [bytes] { return CommentDocument(bytes); }, true});
    cases.push_back({"attribute_value/" + size, [bytes] { return AttributeDocument(bytes); }, true});
    cases.push_back({"label_readFile/" + size, [bytes] { return LabelDocument(bytes); }, true});
    cases.push_back({"label_readString/" + size, [bytes] { return LabelDocument(bytes); }, false});
  }
  for (size_t count : {250000, 1000000}) {
    size_t n = count / static_cast<size_t>(scale);
    cases.push_back({"attributes/" + std::to_string(count), [n] { return AttributesDocument(n); }, true});
  }
  return cases;
}

const std::vector<Case>& AllCases() {
  static const std::vector<Case> cases = Cases();
  return cases;
}

const Case* Find(const std::string& name) { return tarsk_bench::FindCase(AllCases(), name); }

std::string TempPath(const std::string& name) {
  std::string safe = name;
  std::replace(safe.begin(), safe.end(), '/', '_');
  return tarsk_bench::ScratchPrefix() + "xml_" + std::to_string(getpid()) + "_" + safe + ".xvrk";
}

struct Timing {
  double wall = 0, cpu = 0;
  size_t bytes = 0;
  bool ok = false;
};

// Reads the case's document once; the document is made (and written to its
// file) before the clock starts.
Timing ReadOnce(const Case& c) {
  Timing t;
  std::string text = c.document();
  t.bytes = text.size();
  std::string path;
  if (c.fromFile) {
    path = TempPath(c.name);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
      if (f != nullptr) std::fclose(f);
      return t;
    }
    std::fclose(f);
  }
  VRK_network net;
  double cpu0 = CpuSeconds();
  auto t0 = std::chrono::steady_clock::now();
  int status = c.fromFile ? net.ReadFile(path.c_str()) : net.ReadString(text.c_str());
  t.wall = tarsk_bench::Seconds(t0);
  t.cpu = CpuSeconds() - cpu0;
  t.ok = status == 0;
  if (c.fromFile) std::remove(path.c_str());
  return t;
}

void Report(benchmark::State& state, const Timing& t) {
  state.counters["MB"] = static_cast<double>(t.bytes) / kMB;
  state.counters["cpu_s"] = t.cpu;
  state.counters["ns_per_byte"] = t.bytes > 0 ? 1e9 * t.wall / static_cast<double>(t.bytes) : 0;
}

int RunFirst(const std::string& name) {
  const Case* c = Find(name);
  if (c == nullptr) return 2;
  Timing t = ReadOnce(*c);
  if (!t.ok) return 3;
  std::printf("%.9g %.9g %zu\n", t.wall, t.cpu, t.bytes);
  return 0;
}

void BM_First(benchmark::State& state, const Case* c) {
  Timing t;
  for (auto _ : state) {
    std::string out;
    bool ran = tarsk_bench::RunSelf({"--first", c->name, "--scale=" + std::to_string(scale)}, &out);
    std::istringstream in(out);
    if (!ran || !(in >> t.wall >> t.cpu >> t.bytes)) {
      state.SkipWithError(("the document was refused: " + c->name).c_str());
      return;
    }
    state.SetIterationTime(t.wall);
  }
  Report(state, t);
}

void BM_Warm(benchmark::State& state, const Case* c) {
  Timing best;
  best.wall = 1e30;
  for (auto _ : state) {
    Timing t = ReadOnce(*c);
    if (!t.ok) {
      state.SkipWithError(("the document was refused: " + c->name).c_str());
      return;
    }
    state.SetIterationTime(t.wall);
    if (t.wall < best.wall) best = t;
  }
  Report(state, best);
}

void Register() { tarsk_bench::RegisterEveryCase(AllCases(), BM_First, BM_Warm); }

}  // namespace

// Own options (--scale=N and the child mode --first <case>), the rest to the
// benchmark library.
int main(int argc, char** argv) {
  return tarsk_bench::MainWithFirstCalls(
      argc, argv, {{"--scale=", [](const char* v) { scale = std::max(1L, std::atol(v)); }}}, RunFirst, Register);
}
