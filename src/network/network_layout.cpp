// Automatic layout: layers along the arcs (AutoLayout) and concentric rings
// around one node (LayoutAroundNode). Both write only the node rectangles,
// and the ring layout the colours; neither logs nor opens an update scope.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <utility>
#include <vector>

#include "foundation/screen_info.h"
#include "network/layered_graph.h"
#include "network/layout_options.h"
#include "network/network.h"
#include "network/node.h"

// Computes every box before writing any, since ComputeAutoLayout reads the present node sizes from
// the same rectangles that are overwritten here.
void VRK_network::AutoLayout(const VRK_layoutOptions* options) {
  const std::vector<LayoutBox> boxes = ComputeAutoLayout(options);
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    const LayoutBox& box = boxes[static_cast<size_t>(h)];
    VRK_screenInfo& s = slots_[h]->Header().GetScreenInfo();
    s.centerX = box.centerX;
    s.centerY = box.centerY;
    s.width = box.width;
    s.height = box.height;
  }
}

std::vector<VRK_network::LayoutBox> VRK_network::ComputeAutoLayout(const VRK_layoutOptions* options) const {
  VRK_layoutOptions defaults;
  const VRK_layoutOptions& o = options != nullptr ? *options : defaults;
  // One box per slot, indexed by handle; slots without a node keep a default box that AutoLayout
  // does not read.
  std::vector<LayoutBox> boxes(slots_.size());
  std::vector<int> handles;
  // Maps handles to consecutive numbers for the layering: handles 0, 2, 5 become 0, 1, 2, and
  // unused slots keep -1.
  std::vector<int> number(slots_.size(), -1);
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    number[static_cast<size_t>(h)] = static_cast<int>(handles.size());
    handles.push_back(h);
  }
  if (handles.empty()) return boxes;
  std::vector<std::pair<int, int>> arcs;
  for (int h : handles) {
    const VRK_intArray& children = slots_[h]->Children();
    for (int i = 0; i < children.GetSize(); i++)
      arcs.push_back({number[static_cast<size_t>(h)], number[static_cast<size_t>(children[i])]});
  }
  int n = static_cast<int>(handles.size());
  // A failed layering (only possible for a cyclic graph) leaves every node
  // at the first place.
  std::vector<std::pair<int, int>> places(static_cast<size_t>(n), {0, 0});
  VRK_layerArcs(n, arcs, places);

  int w = o.nodeWidth, hgt = o.nodeHeight;
  // Without a fixed size the largest width and the largest height set the grid step, while each
  // node keeps its own size below.
  if (!o.fixedNodeSize) {
    w = 0;
    hgt = 0;
    for (int h : handles) {
      const VRK_screenInfo& s = slots_[h]->Header().GetScreenInfo();
      w = std::max(w, s.width);
      hgt = std::max(hgt, s.height);
    }
  }
  // Node sizes come from files and may be huge: places are worked out in 64
  // bits and kept within the coordinates a rectangle can have.
  auto place = [](int64_t origin, int64_t index, int64_t step) {
    int64_t at = origin + index * step;
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, at)));
  };
  // Half a node plus 10 leaves a margin of 10 before the widest node in the first place: with
  // width 72 the centre is at 46 and the edge at 10.
  int64_t x0 = w / 2 + 10, y0 = hgt / 2 + 10;
  // The percentage is extra room on top of the node size: 50 with a width of 72 gives a step of 72
  // * 150 / 100 = 108.
  int64_t spacing = static_cast<int64_t>(o.spacingPercent) + 100;
  int64_t stepX = static_cast<int64_t>(w) * spacing / 100, stepY = static_cast<int64_t>(hgt) * spacing / 100;
  for (int i = 0; i < n; i++) {
    const int h = handles[static_cast<size_t>(i)];
    const VRK_screenInfo& s = slots_[h]->Header().GetScreenInfo();
    LayoutBox& box = boxes[static_cast<size_t>(h)];
    int layer = places[static_cast<size_t>(i)].first;
    int position = places[static_cast<size_t>(i)].second;
    if (o.layersTopToBottom) {
      box.centerX = place(x0, position, stepX);
      box.centerY = place(y0, layer, stepY);
    } else {
      box.centerX = place(x0, layer, stepX);
      box.centerY = place(y0, position, stepY);
    }
    box.width = o.fixedNodeSize ? w : s.width;
    box.height = o.fixedNodeSize ? hgt : s.height;
  }
  return boxes;
}

namespace {

const int kRingNodeWidth = 72;
const int kRingNodeHeight = 48;
// Distance between neighbouring places on a ring and between rings.
const int kRingSpacing = 84;
const double kPi = 3.14159265358979323846;

// Radius at which K places on a ring lie kRingSpacing apart.
int RingRadius(int k) { return static_cast<int>(42 / std::sin(kPi / k)); }

void SetBox(VRK_screenInfo& s, int x, int y) {
  s.centerX = x;
  s.centerY = y;
  s.width = kRingNodeWidth;
  s.height = kRingNodeHeight;
}

}  // namespace

// Works around (0, 0) first and moves everything to positive coordinates at the end. An invalid
// handle returns -2 before any rectangle changes.
int VRK_network::LayoutAroundNode(int centre) {
  if (!IsValidHandle(centre)) return -2;
  std::vector<int> connected, isolated;
  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    if (h == centre) continue;
    const VRK_node* node = slots_[h];
    // Any arc puts a node on the rings, even one that does not lead to the centre; only nodes
    // without arcs go to the grid.
    if (node->Parents().GetSize() > 0 || node->Children().GetSize() > 0)
      connected.push_back(h);
    else
      isolated.push_back(h);
  }
  int n = static_cast<int>(connected.size());

  // First ring size K and ring count R; ring r has room for K + 6r nodes.
  int k = n, firstRadius = 109;
  // Up to 25 nodes share one ring, as k = n. Below 8 the radius stays at 109, which is also
  // RingRadius(8), so that a small ring does not close in on the centre.
  if (n >= 8 && n <= 25) firstRadius = RingRadius(n);
  if (n > 25) {
    // Tries first rings of 8 to 16 places and keeps the one with the fewest empty places; on a tie
    // the smaller ring stays. For n = 26, k = 10 wins: two rings of 10 and 16 leave none empty.
    int waste = n;
    for (int candidate = 8; candidate <= 16; candidate++) {
      // The ring count is the positive root of 3R² + (K - 3)R = n, rounded up, because R rings
      // hold RK + 3R(R - 1) nodes. For n = 26 and K = 10, b is 14 and R = (38 - 14) / 12 = 2.
      double b = 2.0 * candidate - 6;
      int rings = static_cast<int>(std::ceil((std::sqrt(b * b + 48.0 * n) - b) / 12));
      int room = rings * candidate + 3 * rings * (rings - 1);
      if (room - n < waste) {
        waste = room - n;
        k = candidate;
      }
    }
    firstRadius = RingRadius(k);
  }

  // Starting at 0 counts in the centre node, which sits at the origin.
  int minX = 0, minY = 0;
  size_t next = 0;
  for (int ring = 0; next < connected.size(); ring++) {
    int room = k + 6 * ring;
    // The last ring may be partly filled; dividing the circle by m rather than by room spreads its
    // nodes evenly.
    int m = std::min(room, static_cast<int>(connected.size() - next));
    double rx = firstRadius + kRingSpacing * ring;
    // Rings are flattened in the proportion of the node box: a horizontal radius of 109 gives a
    // vertical one of about 72.7.
    double ry = rx * kRingNodeHeight / kRingNodeWidth;
    for (int i = 0; i < m; i++) {
      double angle = 2 * kPi * i / m;
      int x = static_cast<int>(rx * std::cos(angle));
      int y = static_cast<int>(ry * std::sin(angle));
      SetBox(slots_[connected[next++]]->Header().GetScreenInfo(), x, y);
      minX = std::min(minX, x);
      minY = std::min(minY, y);
    }
  }

  VRK_screenInfo& middle = slots_[centre]->Header().GetScreenInfo();
  SetBox(middle, 0, 0);
  middle.color = 0x80FFFF;

  if (!isolated.empty()) {
    // A nearly square grid: 5 isolated nodes take 3 columns and 2 rows.
    int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(isolated.size()))));
    for (size_t i = 0; i < isolated.size(); i++) {
      int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
      VRK_screenInfo& s = slots_[isolated[i]]->Header().GetScreenInfo();
      // Ring places are mirrored about the horizontal axis, so -minY is also their largest y. Row
      // 0 starts 114 beyond it, and each further row adds 4032 / 72 = 56.
      SetBox(s, minX + kRingSpacing * column, (4032 * row + 4800) / 72 + 48 - minY);
      s.color = 0xFFFFFF;
    }
  }

  for (int h = GetFirstNode(); h >= 0; h = GetNextNode(h)) {
    VRK_screenInfo& s = slots_[h]->Header().GetScreenInfo();
    // Moves the smallest centre to (46, 34), half a node box plus 10, so that the outermost boxes
    // start at 10. Each node was placed above, so none is shifted from an old position.
    s.centerX += 46 - minX;
    s.centerY += 34 - minY;
  }
  return 0;
}
