#pragma once
// The drawing tools: one instance per object kind the user can draw, made
// once for the whole program in a fixed order and looked up by object kind.
// The engine side names the tool's family and the print type whose kind
// descriptor makes the object; the view adds the mouse handling per family.

#include <vector>

struct DrawTool {
    enum class Family { Select, Rect, Poly, Graph };
    Family family = Family::Select;
    int objectKind = 0;   // ObjectKind
    int printType = -1;   // the kind descriptor that makes the object; -1 for selection
};

// Every tool, in the order they are made.
const std::vector<DrawTool> &DrawTools();
// The first tool of the kind, or null (data objects and tiles have none).
const DrawTool *FindDrawTool(int objectKind);
