#include "support/ergo_grammar.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "support/grammar_random.h"

namespace tarsk_test {

namespace {

struct Node {
  int outcomes = 2;
  std::vector<int> parents;  // 0-based positions in the file
};

class ErgoWriter {
 public:
  explicit ErgoWriter(uint64_t seed) : g_(seed) {}
  std::string File();

 private:
  // Numbers stand apart by any white space; each table begins a line.
  std::string Gap() { return g_.Pick({"\t", " ", "\t", "\n", "  "}); }
  std::string Header(int section);
  std::string Probabilities();
  std::string NoisyParameters(const Node& node);
  std::string Names();
  std::string Labels();
  std::string Centers();
  std::string Word();
  // Rising values of 0 to 1, the cumulative form of the noisy parameters.
  std::string Cumulative(int count);

  GrammarRandom g_;
  std::vector<Node> nodes_;
};

std::string ErgoWriter::Header(int section) {
  static const char* const kNames[][4] = {{"Probabilities", "Prob", "P", "Probabilities"},
                                          {"Names", "Name", "N", "Names"},
                                          {"Labels", "Lab", "L", "Labels"},
                                          {"Centers", "Cent", "C", "Centers"}};
  return GrammarRandom::Cat({"\n/*", g_.Pick({"\t", " "}), kNames[section][g_.Int(0, 3)], g_.Pick({"\t", " "}), "*/\n"});
}

std::string ErgoWriter::Cumulative(int count) {
  std::vector<double> values;
  for (int i = 0; i < count; i++) values.push_back(g_.Chance(0.1) ? g_.Pick(std::vector<double>{0, 1}) : g_.Int(0, 1000) / 1000.0);
  std::sort(values.begin(), values.end());
  std::string out;
  char text[32];
  for (double v : values) {
    std::snprintf(text, sizeof text, g_.Chance(0.5) ? "%g" : "%.17g", v);
    out += text + Gap();
  }
  return out;
}

std::string ErgoWriter::NoisyParameters(const Node& node) {
  std::string out = "0\n" + Cumulative(node.outcomes - 1) + "\n";
  for (int p : node.parents)
    for (int o = 0; o + 1 < nodes_[p].outcomes; o++) out += Cumulative(node.outcomes - 1) + "\n";
  return out;
}

std::string ErgoWriter::Probabilities() {
  std::string out;
  for (const Node& node : nodes_) {
    // Noisy parameters need every variable of two states or more.
    bool single = node.outcomes == 1;
    for (int p : node.parents) single = single || nodes_[p].outcomes == 1;
    if (!single && g_.Chance(0.25)) {
      out += NoisyParameters(node);
      continue;
    }
    long long size = node.outcomes;
    for (int p : node.parents) size *= nodes_[p].outcomes;
    if (g_.Chance(0.005)) size++;  // a table of the wrong size: refused
    out += std::to_string(size) + g_.Pick({"\n", "\t", " "});
    for (long long k = 0; k < size; k++) out += GrammarRandom::Cat({g_.DecimalProbability(), k % 8 == 7 ? "\n" : Gap()});
    out += "\n";
  }
  return out;
}

// A word of the format: a run of anything but white space.
std::string ErgoWriter::Word() {
  std::string word = g_.Chance(0.8) ? g_.Name() : g_.Pick({"wet-grass", "1bad", "x.y", "-1", "3", "0.5", "_"});
  // Digits, an E and a letter are a number and a word to the format's
  // tokens ("0e" and "LNV"): no such word is one.
  size_t digits = word.find_first_not_of("0123456789");
  if (digits != 0 && digits != std::string::npos && (word[digits] == 'e' || word[digits] == 'E')) word = "w" + word;
  return word.empty() ? "w" : word;
}

std::string ErgoWriter::Names() {
  std::string out;
  std::vector<std::string> given;
  for (size_t i = 0; i < nodes_.size(); i++) {
    // A name given twice gets a free identifier (with a warning).
    std::string name = g_.Chance(0.05) && !given.empty() ? g_.Pick(given) : Word();
    given.push_back(name);
    out += name + Gap();
  }
  return out + "\n";
}

std::string ErgoWriter::Labels() {
  std::string out;
  for (const Node& node : nodes_) {
    std::vector<std::string> labels;
    for (int k = 0; k < node.outcomes; k++) labels.push_back(g_.Chance(0.05) && !labels.empty() ? g_.Pick(labels) : Word());
    for (const std::string& label : labels) out += label + Gap();
    out += "\n";
  }
  return out;
}

std::string ErgoWriter::Centers() {
  std::string out;
  // Cut short at the end of the file, the section leaves the places of the
  // nodes it lacks (with a warning).
  size_t count = g_.Chance(0.9) ? nodes_.size() : static_cast<size_t>(g_.Int(0, static_cast<int>(nodes_.size())));
  for (size_t i = 0; i < count; i++) {
    auto coordinate = [&] { return g_.Chance(0.97) ? std::to_string(g_.Int(-3000, 3000)) : g_.EdgeInt(); };
    out += GrammarRandom::Cat({coordinate(), Gap(), coordinate(), "\n"});
  }
  return out;
}

std::string ErgoWriter::File() {
  const int count = g_.Count(6, 14);
  for (int i = 0; i < count; i++) {
    Node node;
    node.outcomes = g_.Chance(0.08) ? 1 : g_.Int(2, g_.Chance(0.9) ? 4 : 7);
    for (int p : g_.Subset(i, g_.Chance(0.95) ? 3 : 5)) node.parents.push_back(p);
    nodes_.push_back(node);
  }
  // A cycle, now and then: refused.
  if (count > 1 && g_.Chance(0.01)) nodes_[0].parents.push_back(count - 1);
  std::string out = std::to_string(count) + "\n\n";
  for (const Node& node : nodes_) out += std::to_string(node.outcomes) + Gap();
  out += "\n\n";
  for (const Node& node : nodes_) {
    out += std::to_string(node.parents.size());
    for (int p : node.parents) out += "\t" + std::to_string(p + 1);
    out += "\n";
  }
  if (count == 0 && g_.Chance(0.5)) return out;
  // The sections, Probabilities always but now and then, each at times
  // left out or given twice, in any order.
  std::vector<int> sections;
  if (!g_.Chance(0.01)) sections.push_back(0);
  for (int s = 1; s < 4; s++)
    if (g_.Chance(0.85)) sections.push_back(s);
  if (!sections.empty() && g_.Chance(0.05)) sections.push_back(g_.Pick(sections));
  std::vector<int> order = g_.Order(static_cast<int>(sections.size()));
  std::string body;
  for (size_t k = 0; k < order.size(); k++) {
    int section = sections[order[k]];
    body += Header(section);
    switch (section) {
      case 0: body += Probabilities(); break;
      case 1: body += Names(); break;
      case 2: body += Labels(); break;
      default: body += Centers();
    }
  }
  // A file cut inside a section: refused as incomplete.
  if (g_.Chance(0.01) && !body.empty()) body.resize(static_cast<size_t>(g_.Int(0, static_cast<int>(body.size()))));
  return out + body;
}

}  // namespace

std::string ErgoGrammarFile(uint64_t seed) { return ErgoWriter(seed).File(); }

}  // namespace tarsk_test
