// Throughput of the text-format tokenizer and of wrapped text output.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "formats/native/text_file.h"
#include "formats/native/tokenizer.h"
#include "temp_files.h"

namespace {

// A network-like text: blocks of assignments, strings, comments and long
// probability lists.
std::string MakeText(int nodes) {
  std::string s = "net\n{\n";
  char buf[64];
  for (int n = 0; n < nodes; ++n) {
    s += "  node Node_" + std::to_string(n) + "\n  {\n";
    s += "    TYPE = CPT;\n    HEADER =\n    {\n      ID = Node_" + std::to_string(n) + ";\n";
    // The text itself holds \"quoted\", so the tokenizer meets escaped quotes inside a string.
    s += "      NAME = \"A node with a \\\"quoted\\\" name\";\n    };\n";
    s += "    // parents and their order\n    PARENTS = (Node_1, Node_2);\n";
    s += "    DEFINITION =\n    {\n      NAMECHOICES = (State0, State1, State2);\n      PROBABILITIES = (";
    // 27 entries are three outcomes for each of the nine combinations of two three-state parents.
    // The values cycle through 1/45 to 9/45, so k = 0 prints 0.02222222, k = 8 prints 0.20000000
    // and k = 9 starts over.
    for (int k = 0; k < 27; ++k) {
      snprintf(buf, sizeof buf, "%s%.8f", k ? ", " : "", (k % 9 + 1) / 45.0);
      s += buf;
    }
    s += ");\n    };\n  };\n";
  }
  return s + "};\n";
}

void BM_TokenizeFile(benchmark::State& state) {
  const std::string text = MakeText(static_cast<int>(state.range(0)));
  const std::string path = tarsk_bench::ScratchPrefix() + "tokenizer_" + std::to_string(getpid()) + ".txt";
  FILE* f = fopen(path.c_str(), "wb");
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
  long tokens = 0;
  for (auto _ : state) {
    // A new tokenizer each iteration reads the file from its start; opening it is part of the
    // time.
    VRK_tokenizer t(1, nullptr);
    t.OpenFile(path.c_str());
    VRK_token tok;
    // Peeking does not advance, so each token must be consumed before the next peek. Any nonzero
    // status ends the pass.
    while (t.PeekToken(tok) == 0) {
      t.ConsumeToken();
      ++tokens;
    }
    benchmark::DoNotOptimize(tok);
  }
  remove(path.c_str());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  // The count runs over all iterations, and kIsRate divides it by the elapsed time.
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TokenizeFile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WrappedWrite(benchmark::State& state) {
  char buf[32];
  int64_t bytes = 0;
  for (auto _ : state) {
    VRK_textFile out;
    // The null device discards the output, which keeps disk speed out of the figure.
    out.Open("/dev/null", VRK_textFile::kModeWrite, nullptr);
    for (int node = 0; node < state.range(0); ++node) {
      out.Indent();
      out.WriteIndented("PROBABILITIES = ");
      out.WriteUnwrapped("(");
      for (int k = 0; k < 27; ++k) {
        snprintf(buf, sizeof buf, "%.8f", (k % 9 + 1) / 45.0);
        out.Write(buf);
        if (k < 26) out.WriteUnwrapped(", ");
        // Ten characters of number plus two of separator, so 27 * 12 = 324 bytes a node;
        // indentation and the heading are not counted.
        bytes += 12;
      }
      out.WriteUnwrapped(");\n");
      out.Unindent();
    }
    out.Close();
  }
  // Already summed over the iterations, so not multiplied by their number.
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_WrappedWrite)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
