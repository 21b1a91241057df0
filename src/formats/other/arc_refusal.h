// The code under which a reader of another tool's format reports an arc the
// network refused. The network tells a cycle through two nodes (-2) from a
// longer one (-11), and a repeated parent is -2 as well; to the reader all
// are a structure the file cannot give, one code whatever the cause. Only
// a lack of memory keeps its own.
#ifndef TARSK_FORMATS_OTHER_ARC_REFUSAL_H
#define TARSK_FORMATS_OTHER_ARC_REFUSAL_H

inline int VRK_arcRefusalCode(int status) { return status == 0 || status == -42 ? status : -127; }

#endif
