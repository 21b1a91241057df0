// VRK_nodeHeader: the identity and presentation of a node (identifier, name,
// comment, display record, user properties, documentation). A rename goes
// through the owning network, which refuses invalid and duplicate identifiers
// and tells the definitions that refer to the node.
#ifndef TARSK_NETWORK_NODE_HEADER_H
#define TARSK_NETWORK_NODE_HEADER_H

#include "foundation/documentation.h"
#include "foundation/header.h"
#include "foundation/screen_info.h"
#include "foundation/user_properties.h"

class VRK_node;

class VRK_nodeHeader : public VRK_header {
 public:
  VRK_nodeHeader(VRK_node* owner, const char* id);
  // Copy for a node of another network; copy flag 1 leaves the documentation out.
  VRK_nodeHeader(const VRK_nodeHeader& source, VRK_node* owner, int copyFlags);
  ~VRK_nodeHeader() override;
  // An identifier changes only through SetId, which keeps the network's
  // identifier index in step.
  VRK_nodeHeader& operator=(const VRK_nodeHeader&) = delete;
  int SetId(const char* id) override;

  VRK_node* GetOwner() const { return owner_; }
  VRK_screenInfo& GetScreenInfo() { return screen_; }
  const VRK_screenInfo& GetScreenInfo() const { return screen_; }
  VRK_userProperties& GetUserProperties() { return properties_; }
  const VRK_userProperties& GetUserProperties() const { return properties_; }
  VRK_documentation& GetDocumentation() { return documentation_; }
  const VRK_documentation& GetDocumentation() const { return documentation_; }

 private:
  VRK_node* owner_;
  VRK_screenInfo screen_;
  VRK_userProperties properties_;
  VRK_documentation documentation_;
};

#endif
