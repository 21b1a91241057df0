// What a reader fills in where a file says nothing, or renames where it says
// one thing twice. Such a file still reads (formats let a node's states or
// table default, and other tools write repeated state names), but the network
// then holds what the file did not give: the reader logs a warning that names
// the node and the line, so that damage that deleted a statement, or a name
// that does not come back as written, does not pass unseen.
//
// The texts below begin with "WARNING: "; subject names the node the way the
// format's other messages do (e.g. Node ("A") or Node [A]). A reader logs them
// with the warning code, VRK_fileFormat::kWarningCode, after "(line N) : ".
#ifndef TARSK_FORMATS_NATIVE_FILLED_IN_H
#define TARSK_FORMATS_NATIVE_FILLED_IN_H

#include <string>
#include <vector>

class VRK_idArray;
class VRK_nodeDef;

// The node was given no states: it keeps the two it was made with.
std::string VRK_defaultStatesWarning(const std::string& subject, const VRK_nodeDef& definition);

// The node was given no table: its table is uniform (utilities: all 1, as
// a new utility node's).
std::string VRK_defaultTableWarning(const std::string& subject, const char* what, bool utility);

// The node was given none of the statements named (each one text, such as
// "PRIOR_BELIEF" or "WEIGHTS or EXPRESSIONS"): what they set keeps the
// values a new node of its kind has.
std::string VRK_defaultSettingsWarning(const std::string& subject, const std::vector<std::string>& statements);

// Empty when every identifier is its name; otherwise the warning that lists
// each name that is no identifier with the identifier made from it, and
// each name that clashed with an earlier one with the identifier it was
// given instead.
std::string VRK_renamedOutcomesWarning(const std::string& subject, const std::vector<std::string>& names,
                                       const VRK_idArray& ids);

#endif
