// VRK_conversionData: the record that carries a definition into a definition
// of another type when a node's type changes. The giving definition lends its
// outcome identifiers, discretization, outcome information and table, or
// hands over new objects that the record then owns and deletes.
#ifndef TARSK_DEFINITIONS_CONVERSION_DATA_H
#define TARSK_DEFINITIONS_CONVERSION_DATA_H

class VRK_network;
class VRK_idArray;
class VRK_doubleArray;
class VRK_matrix;
class VRK_outcomeInfoSet;

class VRK_conversionData {
 public:
  VRK_conversionData(VRK_network* net, int node) : network(net), handle(node) {}
  ~VRK_conversionData();
  VRK_conversionData(const VRK_conversionData&) = delete;
  VRK_conversionData& operator=(const VRK_conversionData&) = delete;

  VRK_network* network;
  int handle;
  const VRK_idArray* outcomeIds = nullptr;
  bool idsOwned = false;
  const VRK_doubleArray* discretization = nullptr;
  bool discretizationOwned = false;
  const VRK_outcomeInfoSet* outcomeInfos = nullptr;
  bool infosOwned = false;
  const VRK_matrix* table = nullptr;
  bool tableOwned = false;
};

#endif
