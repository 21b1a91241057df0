// Node positions at the ends of the int range through every writer: each
// format that holds a centre as an int writes it as it is and reads it back
// so; the Hugin (net) format, whose y axis points the other way, writes a
// layout mirrored about its lowest centre, which cannot hold a layout taller
// than an int spans: such a layout is refused with -2 naming the node,
// never written as a number its reader refuses or as a wrapped one.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logger.h"
#include "foundation/screen_info.h"
#include "network/network.h"
#include "network/node.h"
#include "network/node_header.h"
#include "network/submodel_set.h"
#include "support/format_corpus.h"
#include "support/network_builder.h"
#include "support/temp_files.h"
#include "support/vrk_io.h"

namespace position_limits_test {

namespace {

struct Format {
  const char* extension;
  int code;
};
// Every format that writes node positions.
const Format kFormats[] = {
    {"xvrk", VRK_network::kFormatXvrk}, {"vrk", VRK_network::kFormatVrk},     {"dne", VRK_network::kFormatNetica},
    {"dsc", VRK_network::kFormatMsbn},  {"erg", VRK_network::kFormatErgo},    {"bif", VRK_network::kFormatXmlbif},
    {"net", VRK_network::kFormatHugin},
};

// Two nodes A -> B placed at the given centres, as points (boxes of size 0,
// which lie within the int range wherever their centre does).
void Place(VRK_network& net, std::pair<int, int> a, std::pair<int, int> b) {
  int ha = tarsk_test::AddCpt(net, "A", 2);
  int hb = tarsk_test::AddCpt(net, "B", 2, {ha});
  for (auto [handle, centre] : {std::make_pair(ha, a), std::make_pair(hb, b)}) {
    VRK_screenInfo& screen = net.GetNode(handle)->Header().GetScreenInfo();
    screen.centerX = centre.first;
    screen.centerY = centre.second;
    screen.width = 0;
    screen.height = 0;
  }
}

// What a caller's setter keeps for a box placed by its corner and size: the
// centre is their sum in int arithmetic, which wraps as the caller's does.
int WrappedCentre(int corner, int size) {
  return static_cast<int>(static_cast<unsigned int>(static_cast<long long>(corner) + size / 2));
}

std::pair<int, int> Centre(const VRK_network& net, const char* id) {
  const VRK_screenInfo& screen = net.GetNode(net.FindNode(id))->Header().GetScreenInfo();
  return {screen.centerX, screen.centerY};
}

int DefaultHeight() {
  VRK_network net;
  return net.GetSubmodelSet()->NodeDefaults().height;
}

struct Layout {
  const char* what;
  std::pair<int, int> a, b;
  const char* refused = "";  // the node named when Hugin refuses the layout
};

}  // namespace

// Every format keeps centres at the ends of the int range: the formats that
// write centres as they are give them back exactly; Hugin keeps x exactly
// and y up to a shift (its reader puts the top edge of the highest box at
// 0), where the layout's height fits in an int with half a box to spare.
TEST(PositionLimits, CentresAtTheEndsOfTheIntRangeReadBackInEveryFormat) {
  const int half = DefaultHeight() / 2;
  const std::vector<Layout> layouts = {
      {"both ends of x, one y", {INT_MIN, 0}, {INT_MAX, 0}},
      {"the ends of the int range at both corners", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {"the tallest layout Hugin holds", {INT_MAX, 0}, {INT_MIN, INT_MAX - half}},
      {"the tallest layout Hugin holds, downwards", {0, INT_MIN + half + 1}, {0, 0}},
  };
  for (const Format& format : kFormats) {
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(std::string(format.extension) + ", " + layout.what);
      const long long height = static_cast<long long>(layout.b.second) - layout.a.second;
      const bool tooTall = format.code == VRK_network::kFormatHugin && (height > INT_MAX - half || height < -(INT_MAX - half));
      if (tooTall) continue;  // the next test's
      VRK_network net;
      Place(net, layout.a, layout.b);
      const std::string path = TempFilePath(std::string("limits.") + format.extension);
      ASSERT_EQ(net.WriteFile(path.c_str(), format.code), 0) << tarsk_test::LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str(), format.code), 0) << tarsk_test::LogText(back);
      const std::pair<int, int> a = Centre(back, "A"), b = Centre(back, "B");
      EXPECT_EQ(a.first, layout.a.first);
      EXPECT_EQ(b.first, layout.b.first);
      if (format.code == VRK_network::kFormatHugin) {
        EXPECT_EQ(static_cast<long long>(b.second) - a.second, height);
      } else {
        EXPECT_EQ(a.second, layout.a.second);
        EXPECT_EQ(b.second, layout.b.second);
      }
    }
  }
}

// A layout taller than Hugin's file or reader can hold is refused with -2
// naming the highest node, and no file is made: the two nodes 3e9 apart
// were written "position = (38 3000000000)", which the reader refuses.
TEST(PositionLimits, HuginRefusesALayoutTallerThanItsPositionsHold) {
  const int half = DefaultHeight() / 2;
  const std::vector<Layout> layouts = {
      // A lies 3e9 above B in the file; B lies one past an int below the
      // top edge of A's box once read.
      {"3e9 apart", {0, -1500000000}, {0, 1500000000}, "A"},
      {"the ends of the int range", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, "A"},
      {"one more than the tallest held", {0, 0}, {0, INT_MAX - half + 1}, "B"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    VRK_network net;
    Place(net, layout.a, layout.b);
    const std::string path = TempFilePath("too_tall.net");
    std::remove(path.c_str());
    EXPECT_EQ(net.WriteFile(path.c_str(), VRK_network::kFormatHugin), -2);
    const std::vector<std::string> log = tarsk_test::LogEntries(*net.GetLogger());
    ASSERT_EQ(log.size(), 1u);
    const int y = std::string(layout.refused) == "A" ? layout.a.second : layout.b.second;
    EXPECT_EQ(log[0].rfind(std::string("-2|Node '") + layout.refused +
                               "': ERROR: This Network cannot be saved in Hugin format: the node's centre y = " +
                               std::to_string(y) + " lies ",
                           0),
              0u)
        << log[0];
    EXPECT_EQ(ReadWholeFile(path), "");
  }
}

// A box placed at the end of the int range, whose centre lies beyond it,
// keeps a wrapped centre: a box at x = 2147483647 of width 76 keeps
// -2147483611 (written so, it read back at the other end of the range, and
// two such boxes one pixel apart came back in reversed order). The native
// formats keep centre and size and give the box back as it was placed;
// the formats that keep centres alone refuse it with -2 naming the node.
// A box that ends at the end of the range is written by every format.
TEST(PositionLimits, ABoxWhoseCentreLiesBeyondTheIntRangeIsNeverWrittenWrapped) {
  struct Box {
    const char* what;
    int x, y, width, height;
    bool beyond;  // its centre lies beyond the int range
  };
  const Box boxes[] = {
      {"past the right end", INT_MAX, 0, 76, 36, true},
      {"past the bottom end", 0, INT_MAX - 10, 76, 36, true},
      {"before the left end, a negative width", INT_MIN, 0, -76, 36, true},
      {"ending at the right end", INT_MAX - 76, 0, 76, 36, false},
      {"starting at the left end", INT_MIN, INT_MIN, 76, 36, false},
  };
  for (const Format& format : kFormats) {
    for (const Box& box : boxes) {
      SCOPED_TRACE(std::string(format.extension) + ", " + box.what);
      VRK_network net;
      const int a = tarsk_test::AddCpt(net, "A", 2);
      VRK_screenInfo& screen = net.GetNode(a)->Header().GetScreenInfo();
      screen.centerX = WrappedCentre(box.x, box.width);
      screen.centerY = WrappedCentre(box.y, box.height);
      screen.width = box.width;
      screen.height = box.height;
      const std::string path = TempFilePath(std::string("wrapped.") + format.extension);
      std::remove(path.c_str());
      const bool keepsSizes = format.code == VRK_network::kFormatXvrk || format.code == VRK_network::kFormatVrk;
      const int status = net.WriteFile(path.c_str(), format.code);
      if (box.beyond && !keepsSizes) {
        EXPECT_EQ(status, -2);
        const std::vector<std::string> log = tarsk_test::LogEntries(*net.GetLogger());
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].rfind("-2|ERROR: Node 'A' cannot be saved in ", 0), 0u) << log[0];
        EXPECT_NE(log[0].find("beyond the int range -2147483648 to 2147483647"), std::string::npos) << log[0];
        EXPECT_EQ(ReadWholeFile(path), "");
        continue;
      }
      ASSERT_EQ(status, 0) << tarsk_test::LogText(net);
      VRK_network back;
      ASSERT_EQ(back.ReadFile(path.c_str(), format.code), 0) << tarsk_test::LogText(back);
      const VRK_screenInfo& read = back.GetNode(back.FindNode("A"))->Header().GetScreenInfo();
      EXPECT_EQ(read.centerX, screen.centerX);
      if (format.code != VRK_network::kFormatHugin) {
        EXPECT_EQ(read.centerY, screen.centerY);
      }
      if (keepsSizes) {
        EXPECT_EQ(read.width, box.width);
        EXPECT_EQ(read.height, box.height);
      }
    }
  }
}

}  // namespace position_limits_test
