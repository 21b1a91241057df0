// Every writer keeps the numbers it writes: tiny and awkward values in a
// table (and, in the native formats, in a utility, an observation cost, a
// CAST baseline and a DeMorgan prior belief) read back as the very doubles
// that were written, in every format. NaN and the infinities, which the
// engine stores, read back in the native formats; the formats of other tools
// spell no such value, so their writers refuse the node by name and leave
// the old file as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "definitions/cast.h"
#include "definitions/demorgan.h"
#include "definitions/node_def.h"
#include "foundation/double_array.h"
#include "foundation/matrix.h"
#include "network/network.h"
#include "network/node.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/double_bits.h"

namespace written_numbers_test {

namespace {

using tarsk_test::Bits;

using tarsk_test::AddWithOutcomes;
using tarsk_test::LogText;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// 3e-9 and 1e-12 came back as 0 from eight decimals; 5e-324 is the smallest
// double; "%.16g" wrote 0.30000000000000004 as 0.3; "%g" wrote 0.123456789
// as 0.123457.
const double kNumbers[] = {3e-9, 1e-12, 5e-324, 0.1 + 0.2, 0.123456789, 1.0 / 3, kNaN, kInf, -kInf};

struct Format {
  const char* extension;
  bool native;  // holds NaN and the infinities
};
const Format kFormats[] = {{"xvrk", true}, {"vrk", true}, {"dne", false}, {"net", false},
                           {"dsc", false}, {"erg", false}, {"bif", false}};

// The same double; any NaN matches any NaN (the formats keep no payload).
bool Same(double a, double b) { return std::isnan(a) ? std::isnan(b) : Bits(a) == Bits(b); }

std::string Text(double x) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", x);
  return buf;
}

std::vector<double> Items(const VRK_doubleArray& items) {
  return std::vector<double>(items.Items(), items.Items() + items.GetSize());
}

void ExpectSame(const std::vector<double>& expected, const std::vector<double>& actual, const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); i++)
    EXPECT_TRUE(Same(expected[i], actual[i])) << what << " item " << i << ": " << Text(actual[i]) << " for "
                                              << Text(expected[i]);
}

// A two-outcome root "c" with the table (x, 1 - x), named like its
// identifier (XMLBIF keeps names).
int AddTable(VRK_network& net, double x) {
  int c = AddWithOutcomes(net, VRK_nodeDef::kCpt, "c", {"lo", "hi"}, {});
  net.GetNode(c)->Header().SetName("c");
  EXPECT_EQ(net.GetNode(c)->GetDefinition()->SetDefinition({x, 1 - x}), 0) << Text(x);
  return c;
}

}  // namespace

TEST(WrittenNumbers, EveryWriterKeepsTheNumbersOfATable) {
  for (const Format& format : kFormats) {
    for (double x : kNumbers) {
      const std::string what = std::string(format.extension) + " with " + Text(x);
      SCOPED_TRACE(what);
      const std::string path = TempFilePath(std::string("numbers.") + format.extension);
      VRK_network old;
      tarsk_test::AddCpt(old, "old", 2);
      ASSERT_EQ(old.WriteFile(path.c_str()), 0) << LogText(old);
      const std::string oldFile = ReadWholeFile(path);

      VRK_network net;
      AddTable(net, x);
      const int status = net.WriteFile(path.c_str());
      if (std::isfinite(x) || format.native) {
        ASSERT_EQ(status, 0) << LogText(net);
        VRK_network back;
        ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
        ASSERT_GE(back.FindNode("c"), 0);
        ExpectSame({x, 1 - x}, tarsk_test::TableOf(back, back.FindNode("c")), what);
      } else {
        // No reader of the format takes such a value back.
        EXPECT_LT(status, 0);
        EXPECT_NE(LogText(net).find("'c'"), std::string::npos) << LogText(net);
        EXPECT_EQ(ReadWholeFile(path), oldFile);
      }
    }
  }
}

// Utilities and observation costs may be NaN or infinite; baselines and
// prior beliefs are probabilities.
TEST(WrittenNumbers, TheNativeFormatsKeepEveryNumberOfANode) {
  for (const char* extension : {"xvrk", "vrk"}) {
    for (double x : kNumbers) {
      const std::string what = std::string(extension) + " with " + Text(x);
      SCOPED_TRACE(what);
      VRK_network net;
      int c = AddTable(net, 0.5);
      int u = AddWithOutcomes(net, VRK_nodeDef::kUtility, "u", {}, {c});
      ASSERT_EQ(net.GetNode(u)->GetDefinition()->SetDefinition({x, -x}), 0);
      ASSERT_EQ(net.GetNode(c)->SetCostValues({x}), 0);
      const bool probability = x >= 0 && x <= 1;
      int k = net.AddNode(VRK_nodeDef::kCast, "k");
      int d = net.AddNode(VRK_nodeDef::kDemorgan, "d");
      if (probability) {
        ASSERT_EQ(static_cast<VRK_cast*>(net.GetNode(k)->GetDefinition())->SetBaseline(x), 0);
        ASSERT_EQ(static_cast<VRK_demorgan*>(net.GetNode(d)->GetDefinition())->SetPriorBelief(x), 0);
      }
      const std::string path = TempFilePath(std::string("node_numbers.") + extension);
      ASSERT_EQ(net.WriteFile(path.c_str()), 0) << LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str()), 0) << LogText(back);
      ExpectSame({x, -x}, tarsk_test::TableOf(back, back.FindNode("u")), what + " utilities");
      ExpectSame({x}, Items(back.GetNode(back.FindNode("c"))->GetCost().GetItems()), what + " cost");
      if (probability) {
        EXPECT_TRUE(Same(x, static_cast<VRK_cast*>(back.GetNode(back.FindNode("k"))->GetDefinition())->GetBaseline()));
        EXPECT_TRUE(
            Same(x, static_cast<VRK_demorgan*>(back.GetNode(back.FindNode("d"))->GetDefinition())->GetPriorBelief()));
      }
    }
  }
}

}  // namespace written_numbers_test
