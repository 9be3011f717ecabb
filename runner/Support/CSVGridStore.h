// The grid a CSV file is loaded into. The data-structure module's ds_grid
// table implements it; tests give their own.
#pragma once

class ICSVGridStore {
public:
    virtual ~ICSVGridStore() = default;
    // Creates a grid of width columns and height rows in the first free slot
    // and returns its id.
    virtual int NewGrid(int width, int height) = 0;
    // The size of an existing grid; false when there is no grid with that id.
    virtual bool GridSize(int grid, int& width, int& height) = 0;
    // Releases the cell's old content and stores a copy of the text as a
    // string value.
    virtual void SetCellText(int grid, int column, int row, const char* text) = 0;
    // Releases every cell, deletes the grid and clears its slot.
    virtual void DeleteGrid(int grid) = 0;
};
