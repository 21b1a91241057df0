// VRK_layoutOptions: how VRK_network::AutoLayout arranges the layers.
#ifndef TARSK_NETWORK_LAYOUT_OPTIONS_H
#define TARSK_NETWORK_LAYOUT_OPTIONS_H

struct VRK_layoutOptions {
  // false: each layer to the right of the one before; true: below it.
  bool layersTopToBottom = false;
  // Gap between neighbouring places as a percentage of the node width
  // (along x) and height (along y).
  int spacingPercent = 30;
  // true: every node gets nodeWidth x nodeHeight, which also sets the grid;
  // false: the grid follows the largest node and sizes stay.
  bool fixedNodeSize = false;
  int nodeWidth = 0;
  int nodeHeight = 0;
};

#endif
