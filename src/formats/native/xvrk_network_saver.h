// XmlNetworkSaver: the writer behind SaveXmlNetwork. It streams the document
// through the XML writer it is, section by section in the document's order,
// and chooses each node's element through the definition visitor it also is.
//
// Private to the writer: xvrk_writer.cpp writes the document and its
// sections, xvrk_writer_nodes.cpp the node elements, and
// xvrk_writer_equations.cpp those of equation and multi-attribute utility
// nodes.
#ifndef TARSK_FORMATS_NATIVE_XVRK_NETWORK_SAVER_H
#define TARSK_FORMATS_NATIVE_XVRK_NETWORK_SAVER_H

#include <string>

#include "formats/native/node_def_visitor.h"
#include "foundation/xml_writer.h"

class VRK_case;
class VRK_network;
class VRK_intArray;
class IXmlWriterExtension;

class XmlNetworkSaver : public XmlWriter, public VRK_nodeDefVisitor {
 public:
  // extension: the extension writer, null for none (not owned).
  XmlNetworkSaver(VRK_network* network, IXmlWriterExtension* extension)
      : network_(network), extension_(extension) {}

  // The root element and everything in it.
  void WriteNetwork();
  // The node being written (empty between nodes), for a message when the
  // write fails there.
  const std::string& CurrentNode() const { return currentNode_; }
  // The node at which the output first refused text; empty when it did not,
  // or did outside the nodes.
  const std::string& FailedNode() const { return failedNode_; }

  void VisitCpt(VRK_cpt& definition) override;
  void VisitTruthTable(VRK_truthTable& definition) override;
  void VisitNoisyMax(VRK_noisyMAX& definition) override;
  void VisitNoisyAdder(VRK_noisyAdder& definition) override;
  void VisitCast(VRK_cast& definition) override;
  void VisitDeMorgan(VRK_demorgan& definition) override;
  void VisitDecision(VRK_decision& definition) override;
  void VisitUtility(VRK_utility& definition) override;
  void VisitEquation(VRK_equation& definition) override;
  void VisitMau(VRK_mau& definition) override;

 private:
  void WriteProperties();
  void WriteAlgorithmParameters();
  void WriteFunctions();
  void WriteNodes();
  void WriteDynamic();
  void WriteObservationCosts();
  void WriteCases();
  void WriteCase(const VRK_case& oneCase);

  // A node element's start and its common children: states, discretization,
  // parents and, with a list name, the definition's table.
  void WriteNodeHeader(VRK_nodeDef& definition, const char* elementName, const char* listName,
                       bool discrete);
  void WriteParents(const VRK_intArray& handles);
  void WriteIntList(const char* name, const VRK_intArray& values);
  void EnterNode(const char* id);
  // False, noting the node, once the output refused text: the rest of the
  // document is not written.
  bool LeaveNode();

  VRK_network* network_;
  IXmlWriterExtension* extension_;
  // The node element the latest visit opened.
  std::string elementName_;
  std::string currentNode_;
  std::string failedNode_;
  // While the `dynamic` section is written the visits see temporal
  // definitions: they write these parents instead of a node header, and the
  // plate node's own definition names the outcomes.
  bool temporalMode_ = false;
  const VRK_intArray* temporalParents_ = nullptr;
  const VRK_nodeDef* nodeDefinition_ = nullptr;
};

#endif
