// Writes the seed corpora of the fuzzers into <folder>/<fuzzer>/: the
// networks of the test data, generated networks with every feature the
// documents can carry (as XML documents and text files), and expressions.
#include <sys/stat.h>

#include <cstdio>
#include <random>
#include <string>

#include "fuzz_support.h"
#include "support/reader_checks.h"
#include "network/network.h"
#include "support/expression_stress.h"
#include "support/network_corpus.h"

namespace {

void Save(const std::string& dir, const std::string& name, const std::string& text) {
  // The result is ignored because the folder usually exists already from an earlier Save. mkdir
  // makes one level only, so main has to create the root before the first call. A failed write is
  // reported on stderr and the run goes on; the exit code stays 0.
  mkdir(dir.c_str(), 0755);
  if (!tarsk_test::WriteText(dir + "/" + name, text)) std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  std::string root = argv[1];
  mkdir(root.c_str(), 0755);
  const std::string data = TARSK_TEST_DATA;
  for (const char* name : {"asia.xvrk", "alarm.xvrk", "child.xvrk"}) {
    std::string text = tarsk_test::ReadBytes(data + "/" + name);
    Save(root + "/xvrk", name, text);
    Save(root + "/xml_framework", name, text);
    VRK_network network;
    // The raw document is saved above whether or not it loads; only a network that loads can be
    // converted to the other formats.
    if (network.ReadString(text.c_str()) == 0) {
      std::string path = tarsk_test::ScratchPath("-seed.vrk");
      if (network.WriteFile(path.c_str(), VRK_network::kFormatVrk) == 0) {
        std::string vrk = tarsk_test::ReadBytes(path);
        Save(root + "/vrk", std::string(name) + ".vrk", vrk);
        // The tokenizer harness takes two bytes off the front. Byte 0x01 gives variant 1 + 1 % 4 =
        // 2; 0x55 has bits 0, 2, 4 and 6 set, so it steps back after every second token, and its
        // bit 0 also adds the extra blanks.
        Save(root + "/tokenizer", std::string("1") + name, "\x01\x55" + vrk);
      }
      std::remove(path.c_str());
      // The tool formats whose test data holds no file of their own.
      path = tarsk_test::ScratchPath("-seed.erg");
      if (network.WriteFile(path.c_str(), VRK_network::kFormatErgo) == 0)
        Save(root + "/ergo", std::string(name) + ".erg", tarsk_test::ReadBytes(path));
      std::remove(path.c_str());
    }
  }
  std::string golden = tarsk_test::ReadBytes(data + "/vrk/golden.vrk");
  Save(root + "/vrk", "golden.vrk", golden);
  // First bytes 0 to 3 reach the tokenizer variants 1 to 4. The byte is built as a one-character
  // string because a zero byte in a C string would end it.
  for (int variant = 0; variant < 4; variant++)
    Save(root + "/tokenizer", "golden" + std::to_string(variant), std::string(1, static_cast<char>(variant)) + "\x0f" + golden);

  for (unsigned seed = 1; seed <= 12; seed++) {
    VRK_network network;
    tarsk_test::BuildCorpusNetwork(network, seed);
    // Snapshot aborts the whole program if the network cannot be written, unlike the text format
    // below, which is just left out.
    Save(root + "/xvrk", "corpus" + std::to_string(seed) + ".xvrk", tarsk_fuzz::Snapshot(network));
    std::string path = tarsk_test::ScratchPath("-seed.vrk");
    if (network.WriteFile(path.c_str(), VRK_network::kFormatVrk) == 0)
      Save(root + "/vrk", "corpus" + std::to_string(seed) + ".vrk", tarsk_test::ReadBytes(path));
    std::remove(path.c_str());
  }

  // The fixed seed gives the same texts on every run. The equation loop further down draws from
  // this generator too, so changing the number of expressions here changes the equations as well.
  std::mt19937 rng(7);
  int count = 0;
  // The elements and attributes are those the framework harness binds, including the required need
  // with its id.
  Save(root + "/xml_framework", "small.xml",
       "<?xml version=\"1.0\"?>\n<root version=\"1.5\">\n <item i=\"1\" d=\"2.5\" b=\"true\">text\\n</item>\n"
       " <item><item i=\"-3\"/></item>\n <words> a b  c\td </words>\n <tree><tree><words>x</words></tree></tree>\n"
       " <need id=\"n\"/>\n</root>\n");

  // The counter moves only for texts that are kept, so the file names have no gaps.
  for (const std::string& text : tarsk_test::AdversarialExpressionTexts())
    if (text.size() < 3000) Save(root + "/expression", "adversarial" + std::to_string(count++), text);
  for (int i = 0; i < 200; i++)
    Save(root + "/expression", "random" + std::to_string(i), tarsk_test::RandomExpressionText(rng, 4));
  Save(root + "/expression", "functions", "f(x)=x^2+1\ng(a,b)=f(a)*b\ng(x,f(y{t-1}))+Normal(0,1)");

  // Data files: byte 0 holds the reading options (bit 0 no header line, bits
  // 1-2 the missing-value token), the rest is the file.
  for (const char* name : {"EM.csv", "asia3-faulty.csv", "asia3_withguill.csv", "asia_250_1.csv",
                           "database_missingvalue.csv"}) {
    std::string text = tarsk_test::ReadBytes(data + "/learning/" + name);
    // Cuts after the last newline at index 8000 or below, so the last row stays whole. With no
    // newline there, rfind gives npos, npos + 1 wraps to 0 and the text becomes empty.
    if (text.size() > 8000) text.resize(text.rfind('\n', 8000) + 1);
    Save(root + "/data_file", name, std::string(1, '\0') + text);
  }
  // 0x03 is binary 011: no header line, missing-value choice 1. The byte stands apart from the
  // text because "\x031" would be read as one longer hex escape.
  Save(root + "/data_file", "options", std::string(1, '\x03') + "1\t2.5\t?\n\"a\"\"b\"\t-1e30\tx\n");
  // 0x04 is binary 100: a header line, missing-value choice 2.
  Save(root + "/data_file", "quoted", std::string(1, '\x04') + "\"id 1\",b,c\n\" x\",NA,3\nNA,\"y,z\",4.5\n");

  // Equations: byte 0 picks the node (x, y or z), the rest is its equation.
  count = 0;
  // The node number serves both as the leading byte and as the index of the left-hand name, so
  // node 2 gives byte 2 followed by "z=".
  for (int node = 0; node < 3; node++) {
    for (int i = 0; i < 20; i++)
      Save(root + "/equation", "random" + std::to_string(count++),
           std::string(1, static_cast<char>(node)) + "xyz"[node] + "=" + tarsk_test::RandomExpressionText(rng, 3));
  }
  Save(root + "/equation", "parents", std::string(1, '\x02') + "z=If(d=1,Normal(x,1),y*Step(x))");
  Save(root + "/equation", "self", std::string(1, '\x01') + "y=y+1");
  Save(root + "/equation", "implicit", std::string(1, '\x00') + "x*y=3");

  // A generator of its own keeps these bytes independent of how many expressions were drawn above.
  // The cast keeps the low 8 bits of each draw.
  std::mt19937 bytes(11);
  for (int i = 0; i < 50; i++) {
    std::string ops;
    for (int k = 0; k < 400; k++) ops += static_cast<char>(bytes());
    Save(root + "/network_ops", "ops" + std::to_string(i), ops);
  }
  return 0;
}
