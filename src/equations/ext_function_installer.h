// Replacing the user-defined functions of a network as a whole: the new texts
// are parsed into a fresh container, every node definition checks that its
// expressions still resolve against it, and only then are the calls re-linked
// and the container installed. The network model implements the small host
// interface below.
#ifndef TARSK_EQUATIONS_EXT_FUNCTION_INSTALLER_H
#define TARSK_EQUATIONS_EXT_FUNCTION_INSTALLER_H

#include <string>
#include <vector>

class VRK_extFunctionContainer;

class VRK_extFunctionHost {
 public:
  virtual ~VRK_extFunctionHost() {}
  // Node handles in handle order: the first, and the one after a handle;
  // negative at the end.
  virtual int GetFirstNode() const = 0;
  virtual int GetNextNode(int handle) const = 0;
  virtual std::string GetNodeId(int handle) const = 0;
  // The node definition's check of its expressions against container: 0 when
  // every user-function call resolves, else non-zero with the failing
  // definition's index and the message.
  virtual int CheckExternalFunctions(int handle, const VRK_extFunctionContainer& container, int* failingIndex,
                                     std::string* message) = 0;
  // Re-links the node definition's calls to container.
  virtual void SetExternalFunctions(int handle, const VRK_extFunctionContainer& container) = 0;
  // Installs container (taking ownership) and deletes the one it replaces.
  virtual void InstallExtFunctions(VRK_extFunctionContainer* container) = 0;
  // Marks the value of every node without evidence invalid.
  virtual void InvalidateValues() = 0;
};

class VRK_extFunctionInstaller {
 public:
  // A new container parsed from texts that every node accepts, or null with
  // the failing index, position and message written. A node that refuses it
  // gives position 0 and its message followed by " in node " and its id.
  static VRK_extFunctionContainer* Parse(VRK_extFunctionHost& host, const std::vector<std::string>& texts,
                                         int* failingIndex, int* errorPosition, std::string* message);
  // Parse, then re-link every node and install: 0, or -4 with the installed
  // functions left as they were.
  static int Install(VRK_extFunctionHost& host, const std::vector<std::string>& texts, int* failingIndex,
                     int* errorPosition, std::string* message);
};

#endif
