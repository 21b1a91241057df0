// What a reader passes over, fills in or leaves out is said, in a warning
// that names the word or node and the line, and the network read is what
// the warning says: a Hugin net attribute the reader does not know and a
// node attribute whose value is a list; a Netica truth table given no table
// (its rows name the first state, as a new truth table's do); a Netica node
// that gives an equation beside its table (the table is kept).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "definitions/node_def.h"
#include "foundation/logger.h"
#include "foundation/user_properties.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace said_not_dropped_test {

namespace {

using tarsk_test::LogEntries;
using tarsk_test::LogText;
using Entries = std::vector<std::string>;

struct Case {
  const char* file;  // the extension picks the reader
  std::string text;
  Entries log;  // every message, in order
  // Checks the network read against what the file and the log say.
  std::function<void(VRK_network&)> check;
};

int TypeOf(VRK_network& net, const char* id) { return net.GetNode(net.FindNode(id))->GetType(); }

TEST(SaidNotDropped, ReadersSayWhatTheyPassOverOrFillIn) {
  const std::vector<Case> cases = {
      {"attributes.net",
       "net\n{\n node_sise = (80 40);\n unknown_attr = \"1\";\n unknown_attr = \"2\";\n node_size = (80 40);\n}\n"
       "node A\n{\n states = (\"y\" \"n\");\n foo = (1 2);\n bar = \"kept\";\n}\n"
       "potential (A)\n{\n data = (0.25 0.75);\n}\n",
       {"-100|(line 3) : WARNING: 'node_sise' : Unknown net attribute; passed over",
        "-100|(line 4) : WARNING: 'unknown_attr' : Unknown net attribute (2 times, lines 4 to 5); passed over",
        "-100|(line 11) : WARNING: 'foo' : Unknown node attribute whose value is not a single text, number or word; "
        "passed over"},
       [](VRK_network& net) {
         const int a = net.FindNode("A");
         // The single value is kept as a user property, the list is not.
         const VRK_userProperties& props = net.GetNode(a)->Header().GetUserProperties();
         ASSERT_EQ(props.GetNumberOfProperties(), 1);
         EXPECT_STREQ(props.GetId(0), "bar");
         EXPECT_STREQ(props.GetValue(0), "kept");
         EXPECT_EQ(tarsk_test::TableOf(net, a), (std::vector<double>{0.25, 0.75}));
       }},
      {"truth_table.dne",
       "bnet N {\nnode A { kind = NATURE; discrete = TRUE; states = (a, b); parents = (); probs = (0.5, 0.5); };\n"
       "node TD { kind = NATURE; discrete = TRUE; chance = DETERMIN; states = (t, f); parents = (A); };\n};\n",
       {"-100|(line 3) : WARNING: Node [TD] has no table; every row of its truth table names its first state, t"},
       [](VRK_network& net) {
         EXPECT_EQ(TypeOf(net, "TD"), VRK_nodeDef::kTruthTable);
         // One row per outcome of A, each naming t.
         EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("TD")), (std::vector<double>{1, 0, 1, 0}));
       }},
      {"equation_and_table.dne",
       "bnet N {\nnode x { kind = NATURE; discrete = TRUE; states = (lo, hi); parents = ();\n"
       "equation = \"P(x|) = \"; equation = \"0.5\"; probs = (0.3, 0.7); };\n};\n",
       {"-100|(line 2) : WARNING: Node [x] gives both an equation and a table; the table is kept and the equation "
        "\"P(x|) = 0.5\" is not"},
       [](VRK_network& net) {
         EXPECT_EQ(TypeOf(net, "x"), VRK_nodeDef::kCpt);
         EXPECT_EQ(tarsk_test::TableOf(net, net.FindNode("x")), (std::vector<double>{0.3, 0.7}));
       }},
      // Without a table, the equation makes the node, and nothing is said.
      {"equation_alone.dne",
       "bnet N {\nnode x { kind = NATURE; discrete = TRUE; states = (lo, hi); parents = ();\n"
       "equation = \"P(x|) = \"; equation = \"0.5\"; };\n};\n",
       {},
       [](VRK_network& net) { EXPECT_EQ(TypeOf(net, "x"), VRK_nodeDef::kEquation); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    VRK_network net;
    const std::string path = WriteTempFile(c.file, c.text);
    const int status = net.ReadFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_EQ(status, 0) << LogText(net);
    EXPECT_EQ(LogEntries(*net.GetLogger()), c.log);
    c.check(net);
  }
}

}  // namespace

}  // namespace said_not_dropped_test
