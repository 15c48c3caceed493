#pragma once

#include <optional>

// Where the n-th button of a navigation screen goes in the button screen's grid: columns of equal
// width with 10 pixels between them and a margin of 5, rows of RowHeight with 10 between them.
namespace ButtonGrid {

struct Cell
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// index counts from 0 in record order. Width w = (panelWidth − columns × 10) div columns; column c
// and row r (from 1) give left = (w + 10) × (c − 1) + 5 and top = (rowHeight + 10) × (r − 1) + 5.
// Nothing for columns below 1 (the grid cannot be built).
std::optional<Cell> cell(int index, int panelWidth, int columns, int rowHeight);

} // namespace ButtonGrid
