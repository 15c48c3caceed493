#include "panel/buttongrid.h"

namespace ButtonGrid {

std::optional<Cell> cell(int index, int panelWidth, int columns, int rowHeight)
{
    if (columns < 1 || index < 0)
        return std::nullopt;
    // C++ integer division truncates toward zero, as div does.
    const int width = (panelWidth - columns * 10) / columns;
    const int column = index % columns + 1;
    const int row = index / columns + 1;
    return Cell{(width + 10) * (column - 1) + 5, (rowHeight + 10) * (row - 1) + 5, width, rowHeight};
}

} // namespace ButtonGrid
