#pragma once
// What the ribbon and the status bar show for a table, a grid or a cross
// table: the values of the area or column the user picked inside it (the
// object's table-link state), or of the object as a whole when nothing is
// picked. Other objects have none of these values.

class CDrawObj;
class CFont;

namespace areaquery {

// The areas of a picked column, as the status bar names them.
enum class Area { Title, Detail, Total };

struct PickedColumn {
    Area area = Area::Detail;
    int number = 0;      // 1-based
};

// The row-line style of a whole picked detail area (the style as stored:
// solid 0, dotted 1, dashed 2, band 10); -1 in every other case.
int RowLineStyle(const CDrawObj &object);

// The line width (0.1 mm) of the picked area or column; the outer frame's
// width when nothing is picked; -1 where the pick has no width to show and
// for objects that are not tables, grids or cross tables.
int LineWidth(const CDrawObj &object);

// The font of the picked area or column of a table or grid (a column
// without its own font gives its area's); none when nothing is picked.
CFont *PickedFont(const CDrawObj &object);

// The column picked in a table or cross table; false when no single column
// of a title, detail or total area is picked.
bool PickedColumnOf(const CDrawObj &object, PickedColumn &column);

} // namespace areaquery
