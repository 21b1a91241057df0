#include "support/reader_checks.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>

#include "definitions/node_def.h"
#include "equations/equation_def.h"
#include "equations/expression.h"
#include "equations/ext_function_container.h"
#include "foundation/user_properties.h"
#include "learning/data/data_file.h"
#include "learning/data/dataset.h"
#include "learning/structure/bk_knowledge.h"
#include "network/network.h"
#include "network/node.h"
#include "support/expression_stress.h"

namespace tarsk_test {

namespace {

bool g_update = false;

// What the network's Logger holds, one entry a line.
std::string LogText(const VRK_network& network) {
  std::string out;
  const VRK_network::Logger* log = network.GetLogger();
  for (int i = 0; i < log->GetNumberOfErrors(); i++)
    out += "  log " + std::to_string(log->GetError(i)) + ": " + log->GetErrorMessage(i) + "\n";
  return out;
}

// The network as a native XML document; *ok false when it cannot be written.
std::string Snapshot(VRK_network& network, bool* ok) {
  std::string out;
  *ok = network.WriteString(out) == 0;
  return out;
}

// Two CPT nodes, an arc and a property: a read that fails must leave them.
void BuildBaseNetwork(VRK_network& network) {
  int a = network.AddNode(VRK_nodeDef::kCpt, "base_a");
  int b = network.AddNode(VRK_nodeDef::kCpt, "base_b");
  network.AddArc(a, b);
  network.GetNode(b)->GetDefinition()->SetDefinition(std::vector<double>{0.25, 0.75, 0.5, 0.5});
  network.GetUserProperties().AddProperty("base_property", "kept");
}

// Updates a small network that was read, with the settings that only make an
// update slow (sample counts) capped.
std::string MaybeUpdate(VRK_network& network) {
  if (!g_update || network.GetNumberOfNodes() > 24) return "";
  if (network.GetNumberOfSamples() > 1000) network.SetNumberOfSamples(1000);
  if (network.GetNumberOfDiscretizationSamples() > 1000) network.SetNumberOfDiscretizationSamples(1000);
  int updated = network.UpdateBeliefs();
  return updated > 0 ? "UpdateBeliefs returned a positive status\n" + LogText(network) : "";
}

// A network that was read must write as a document that reads back and
// writes again as the same document. A network that was edited (or read from
// another tool's format) may list its nodes in the layout section in another
// order once read, a reader numbering the nodes in document order, and gets
// the default layout of nodes that had none: its nodes must write the same,
// and the document read from it must write unchanged.
std::string CheckDocumentRoundTrip(VRK_network& network, bool edited = false) {
  bool ok = false;
  std::string written = Snapshot(network, &ok);
  if (!ok) {
    // Text formats can carry control characters in names and comments; the
    // XML writer refuses such a text naming it, which is the sound answer.
    const VRK_network::Logger* log = network.GetLogger();
    int last = log->GetNumberOfErrors() - 1;
    if (last >= 0 && log->GetError(last) == -2 &&
        std::string(log->GetErrorMessage(last)).find("which no XML document can hold") != std::string::npos)
      return MaybeUpdate(network);
    return "a network that was read cannot be written\n" + written + "\n" + LogText(network);
  }
  VRK_network again;
  if (again.ReadString(written.c_str()) != 0)
    return "a written document does not read back\n" + written + "\n" + LogText(again);
  std::string rewritten = Snapshot(again, &ok);
  auto nodes = [](const std::string& text) { return text.substr(0, text.find("<extensions>")); };
  if (!ok || (edited ? nodes(rewritten) != nodes(written) : rewritten != written))
    return "a document changed on its way through the reader\nfirst:\n" + written + "\nsecond:\n" + rewritten;
  if (edited) return CheckDocumentRoundTrip(again);
  return MaybeUpdate(network);
}

// Reads the input into a network with content of its own; a failure must
// leave that content as it was, a success must survive a round trip (built:
// the network was not read from a native document, so its layout section
// may settle once, see CheckDocumentRoundTrip).
template <class Read>
std::string CheckNetworkRead(Read read, bool built = false) {
  VRK_network network;
  BuildBaseNetwork(network);
  bool ok = false;
  std::string before = Snapshot(network, &ok);
  int status = read(network);
  if (status > 0) return "a read returned a positive status " + std::to_string(status);
  if (status != 0) {
    // Only the code of an empty file (-102) says all there is to say.
    if (status != -102 && network.GetLogger()->GetNumberOfErrors() == 0) return "a failed read without a message";
    std::string after = Snapshot(network, &ok);
    if (after != before) return "a failed read changed the network\n" + LogText(network) + after;
    return "";
  }
  return CheckDocumentRoundTrip(network, built);
}

// ---- Native XML ------------------------------------------------------------

// Whether an XML text declares UTF-8, or no encoding at all.
bool DeclaresUtf8(const std::string& text) {
  if (text.compare(0, 5, "<?xml") != 0) return true;
  const size_t end = text.find("?>");
  const size_t at = text.find("encoding", 0);
  if (at == std::string::npos || (end != std::string::npos && at > end)) return true;
  size_t quote = text.find_first_of("\"'", at);
  if (quote == std::string::npos) return true;
  size_t close = text.find(text[quote], quote + 1);
  if (close == std::string::npos) return true;
  std::string name = text.substr(quote + 1, close - quote - 1);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name == "UTF-8";
}

// The string reader, and the file reader (which feeds the parser in chunks)
// on the same text: both must agree.
std::string CheckXvrk(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  int stringStatus = 0;
  std::string stringRead;
  std::string problem = CheckNetworkRead([&](VRK_network& network) {
    stringStatus = network.ReadString(text.c_str());
    bool ok = false;
    if (stringStatus == 0) stringRead = Snapshot(network, &ok);
    return stringStatus;
  });
  if (!problem.empty() || text.find('\0') != std::string::npos) return problem;
  // A NUL ends the text of the string reader only.
  static const std::string path = ScratchPath("-in.xvrk");
  if (!WriteBytes(path, data, size)) return "scratch file not written";
  // A text is decoded already, whatever its declaration names; a file is
  // decoded as it declares, and refused where no decoder has that name. So
  // the two agree only where the declaration names UTF-8 or nothing; else
  // the file read keeps the contract of a read on its own.
  if (!DeclaresUtf8(text))
    return CheckNetworkRead([&](VRK_network& network) { return network.ReadFile(path.c_str()); });
  VRK_network fromFile;
  int fileStatus = fromFile.ReadFile(path.c_str());
  if ((fileStatus == 0) != (stringStatus == 0))
    return "the file and the string reader disagree: " + std::to_string(stringStatus) + " " +
           std::to_string(fileStatus) + "\n" + LogText(fromFile);
  bool ok = false;
  if (fileStatus == 0 && Snapshot(fromFile, &ok) != stringRead)
    return "the file and the string reader read different networks";
  return "";
}

// ---- Native text -------------------------------------------------------------

// The format writes probabilities with 8 decimals, so the first write may
// round; from then on writing what was read must give the same file.
std::string CheckVrkFileRoundTrip(VRK_network& network) {
  static const std::string output = ScratchPath("-out.vrk");
  if (network.WriteFile(output.c_str(), VRK_network::kFormatVrk) != 0) {
    // The writer may refuse what the format cannot hold, with a message.
    if (network.GetLogger()->GetNumberOfErrors() == 0) return "the text writer failed without a message";
    return "";
  }
  std::string first = ReadBytes(output);
  VRK_network again;
  if (again.ReadFile(output.c_str(), VRK_network::kFormatVrk) != 0)
    return "a written file does not read back\n" + first + "\n" + LogText(again);
  if (again.WriteFile(output.c_str(), VRK_network::kFormatVrk) != 0)
    return "a network read from a written file does not write\n" + first + "\n" + LogText(again);
  std::string second = ReadBytes(output);
  if (first != second) return "a file changed on its way through the reader\nfirst:\n" + first + "\nsecond:\n" + second;
  return "";
}

std::string CheckVrk(const uint8_t* data, size_t size) {
  static const std::string input = ScratchPath("-in.vrk");
  if (!WriteBytes(input, data, size)) return "scratch file not written";
  std::string problem;
  std::string checked = CheckNetworkRead([&](VRK_network& network) {
    int status = network.ReadFile(input.c_str(), VRK_network::kFormatVrk);
    if (status == 0) problem = CheckVrkFileRoundTrip(network);
    return status;
  });
  return problem.empty() ? checked : problem;
}

// ---- Other tools' formats ----------------------------------------------------------

// A file in another tool's format, read with VRK_network::ReadFile and the
// format's code: a failure leaves the network as it was, a success survives
// a round trip through the native XML document (what the engine holds of the
// file), and writing the network back in the same format either works or
// says why.
template <int kFormat>
std::string CheckOtherFormat(const uint8_t* data, size_t size) {
  static const std::string input = ScratchPath("-in.other");
  static const std::string output = ScratchPath("-out.other");
  if (!WriteBytes(input, data, size)) return "scratch file not written";
  std::string problem;
  std::string checked = CheckNetworkRead([&](VRK_network& network) {
    int status = network.ReadFile(input.c_str(), kFormat);
    if (status == 0 && network.WriteFile(output.c_str(), kFormat) != 0 &&
        network.GetLogger()->GetNumberOfErrors() == 0)
      problem = "the writer of the format failed without a message";
    return status;
  }, true);
  return problem.empty() ? checked : problem;
}

// ---- Background knowledge -------------------------------------------------------------

// A knowledge file: read answers 0 or -103 with a message; what was read
// writes (or is refused with -2 and a message when no reader could take it)
// and then reads back and writes again to the same file.
std::string CheckBkFile(const uint8_t* data, size_t size) {
  static const std::string input = ScratchPath("-in.bk.xml");
  static const std::string output = ScratchPath("-out.bk.xml");
  if (!WriteBytes(input, data, size)) return "scratch file not written";
  VRK_bkKnowledge knowledge;
  std::string error;
  int status = knowledge.ReadFile(input, &error);
  if (status != 0) {
    if (status != -103) return "a failed read answered " + std::to_string(status);
    if (error.empty()) return "a failed read without a message";
    return "";
  }
  error.clear();
  status = knowledge.WriteFile(output, &error);
  if (status == -2) return error.empty() ? "a refused write without a message" : "";
  if (status != 0) return "knowledge that was read cannot be written: " + error;
  std::string first = ReadBytes(output);
  VRK_bkKnowledge again;
  if (again.ReadFile(output, &error) != 0) return "a written knowledge file does not read back: " + error + "\n" + first;
  if (again.WriteFile(output, &error) != 0) return "knowledge read from a written file does not write: " + error;
  std::string second = ReadBytes(output);
  if (second != first) return "a knowledge file changed on its way through the reader\nfirst:\n" + first + "\nsecond:\n" + second;
  return "";
}

// ---- Equations -------------------------------------------------------------------

// Byte 0 picks the node (x, y, or z, which has a discrete parent it may
// name); the rest is its equation. A refused text must leave the network as
// it was, with the position of the fault inside the text.
std::string CheckEquation(const uint8_t* data, size_t size) {
  if (size < 1) return "";
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  VRK_network network;
  int x = network.AddNode(VRK_nodeDef::kEquation, "x");
  int y = network.AddNode(VRK_nodeDef::kEquation, "y");
  int d = network.AddNode(VRK_nodeDef::kCpt, "d");
  int z = network.AddNode(VRK_nodeDef::kEquation, "z");
  auto equation = [&](int handle) { return dynamic_cast<VRK_equation*>(network.GetNode(handle)->GetDefinition()); };
  int position = -1;
  std::string message;
  if (equation(x)->SetEquation("x=Normal(0,1)", &position, &message) != 0 ||
      equation(y)->SetEquation("y=x*2+Uniform(-1,1)", &position, &message) != 0 ||
      equation(z)->SetEquation("z=If(d=0,y,x)", &position, &message) != 0)
    return "the base equations are refused: " + message;
  (void)d;
  equation(x)->SetBounds(-5, 5);
  int target = (data[0] % 3 == 0) ? x : (data[0] % 3 == 1) ? y : z;
  bool ok = false;
  std::string before = Snapshot(network, &ok);
  position = -1;
  message.clear();
  int status = equation(target)->SetEquation(text, &position, &message);
  if (status > 0) return "SetEquation returned a positive status";
  if (status != 0) {
    if (message.empty()) return "a refused equation without a message";
    if (position > static_cast<int>(text.size()))
      return "an error position outside the text: " + std::to_string(position) + " " + message;
    std::string after = Snapshot(network, &ok);
    if (after != before) return "a refused equation changed the network\n" + message + "\n" + after;
    return "";
  }
  return CheckDocumentRoundTrip(network, true);
}

// ---- Expressions -----------------------------------------------------------------

// The last line is an expression, the lines before it user-function
// definitions. A text that parses must print as a text that parses to the
// same print, copy, evaluate and simplify; a text that does not parse must
// name a position inside it.
std::string CheckExpression(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= input.size(); i++) {
    if (i == input.size() || input[i] == '\n') {
      lines.push_back(input.substr(start, i - start));
      start = i + 1;
    }
  }
  std::string text = lines.back();
  lines.pop_back();
  VRK_extFunctionContainer functions;
  int failing = -1, position = -1;
  std::string message;
  if (!lines.empty()) functions.SetDefinitions(lines, &failing, &position, &message);
  position = -1;
  std::unique_ptr<VRK_expression> tree(VRK_expression::Parse(text, &position, &message, nullptr, &functions));
  if (!tree) {
    if (position < 0 || position > static_cast<int>(text.size()))
      return "an error position outside the text\n" + text + "\n" + message + " at " + std::to_string(position);
    return "";
  }
  std::string problem = CheckExpressionTree(*tree, &functions);
  return problem.empty() ? "" : "expression check failed\n" + text + "\n" + problem;
}

// ---- Data files ----------------------------------------------------------------------

// Identifiers, kinds, state names and every visible cell.
std::string DumpDataSet(const VRK_dataset& set) {
  std::ostringstream out;
  out.precision(9);
  out << set.GetNumberOfRecords() << " records\n";
  for (int v = 0; v < set.GetNumberOfVariables(); v++) {
    // A column without a value has no kind a file could show: a reader
    // makes it an int column.
    bool anyValue = false;
    for (int r = 0; r < set.GetNumberOfRecords() && !anyValue; r++) anyValue = !set.IsMissing(v, r);
    out << '[' << set.GetVariableId(v) << "] " << (!anyValue ? '-' : set.IsDiscrete(v) ? 'i' : 'f');
    for (const std::string& name : set.GetStateNames(v)) out << " <" << name << '>';
    out << ':';
    for (int r = 0; r < set.GetNumberOfRecords(); r++) {
      if (set.IsMissing(v, r))
        out << " ?";
      else if (set.IsDiscrete(v))
        out << ' ' << set.Int(v, r);
      else
        out << ' ' << set.Float(v, r);
    }
    out << '\n';
  }
  return out.str();
}

// Byte 0 picks the reading options (bit 0: no header line, bits 1-2: the
// missing-value token) and the separator the data set is written with (bits
// 3-4); the rest is the file. What was read must write (floats with all
// their digits) and read back to the same content, or the writer must say
// why no reader could take it back.
std::string CheckDataFile(const uint8_t* data, size_t size) {
  if (size < 1) return "";
  static const char* const kTokens[] = {"*", "?", "NA", "-"};
  VRK_datasetParseParams params;
  params.hasHeader = (data[0] & 1) == 0;
  params.missingValueToken = kTokens[(data[0] >> 1) & 3];
  static const std::string input = ScratchPath("-in.txt");
  static const std::string output = ScratchPath("-out.txt");
  if (!WriteBytes(input, data + 1, size - 1)) return "scratch file not written";

  VRK_dataset set;
  set.AddIntVariable("base");
  set.SetStateNames(0, {"kept", "too"});
  set.AddEmptyRecord();
  set.SetInt(0, 0, 1);
  std::string before = DumpDataSet(set);
  std::string error;
  int status = set.ReadFile(input.c_str(), &params, &error);
  if (status > 0) return "ReadFile returned a positive status";
  if (status != 0) {
    if (error.empty()) return "a failed read without a message";
    if (DumpDataSet(set) != before) return "a failed read changed the data set: " + error;
    return "";
  }
  std::string read = DumpDataSet(set);
  VRK_datasetWriteParams writeParams;
  writeParams.missingValueToken = params.missingValueToken;
  writeParams.hasHeader = params.hasHeader;
  writeParams.floatFormat = "%.9g";
  static const char kSeparators[] = {'\t', ',', ';', ' '};
  writeParams.separator = kSeparators[(data[0] >> 3) & 3];
  if (set.WriteFile(output.c_str(), &writeParams, &error) != 0) {
    // The writer refuses what no reader could take back, saying why.
    if (error.rfind("Can't write data file, ", 0) == 0) return "";
    return "a data set that was read cannot be written: " + error;
  }
  VRK_dataset back;
  if (back.ReadFile(output.c_str(), &params, &error) != 0)
    return "a written data file does not read back: " + error + "\n" + ReadBytes(output);
  std::string again = DumpDataSet(back);
  if (again != read)
    return "a data file changed on its way through the reader\nwritten:\n" + ReadBytes(output) + "\nfirst:\n" + read +
           "\nsecond:\n" + again;
  return "";
}

}  // namespace

const std::vector<ReaderTarget>& ReaderTargets() {
  static const std::vector<ReaderTarget> targets = {
      {"xvrk", CheckXvrk},
      {"vrk", CheckVrk},
      {"equation", CheckEquation},
      {"expression", CheckExpression},
      {"data_file", CheckDataFile},
      {"bk_knowledge", CheckBkFile},
      {"netica", CheckOtherFormat<VRK_network::kFormatNetica>},
      {"hugin", CheckOtherFormat<VRK_network::kFormatHugin>},
      {"msbn", CheckOtherFormat<VRK_network::kFormatMsbn>},
      {"ergo", CheckOtherFormat<VRK_network::kFormatErgo>},
      {"xmlbif", CheckOtherFormat<VRK_network::kFormatXmlbif>},
      {"ki", CheckOtherFormat<VRK_network::kFormatKi>},
  };
  return targets;
}

ReaderCheck FindReaderCheck(const std::string& name) {
  for (const ReaderTarget& target : ReaderTargets())
    if (name == target.name) return target.check;
  return nullptr;
}

void SetUpdateReadNetworks(bool on) { g_update = on; }

namespace {

// The suffixes this process has named scratch files by. Kept apart from the
// process number, so that a forked child that exits removes its own files,
// never its parent's. Never freed: it must outlive the removal at exit.
std::set<std::string>& NamedSuffixes() {
  static auto* suffixes = new std::set<std::string>();
  return *suffixes;
}

std::string PathOf(const std::string& suffix) {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  // The process number, written at one width: a name of one length in every
  // run, so that the fuzzers' coverage does not follow the number's digits.
  char pid[16];
  std::snprintf(pid, sizeof pid, "%010ld", static_cast<long>(getpid()));
  return std::string(dir) + "/tarsk-reader-" + pid + suffix;
}

}  // namespace

std::string ScratchPath(const std::string& suffix) {
  // A process that ends normally (a fuzzing run that reached its limit
  // among them) leaves none of its scratch files behind.
  static const bool removedAtExit = (NamedSuffixes(), std::atexit(RemoveScratchFiles) == 0);
  (void)removedAtExit;
  NamedSuffixes().insert(suffix);
  return PathOf(suffix);
}

void RemoveScratchFiles() {
  for (const std::string& suffix : NamedSuffixes()) std::remove(PathOf(suffix).c_str());
}

bool WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

std::string ReadBytes(const std::string& path) {
  std::string out;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  std::fclose(f);
  return out;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteBytes(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace tarsk_test
