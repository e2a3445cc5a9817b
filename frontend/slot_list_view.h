#pragma once
// The save-slot list as the title and the world-map menu run it: ten rows at most, moved a
// row with up and down and a page of nine rows with right and left.

class SlotListView {
public:
    // Reads every slot file into the slot list and puts the cursor on `row` (kept inside the
    // list) with that row at the top.
    void Open(int row, int x, int y);
    // Moves the cursor by this frame's directions; true when a direction was pressed.
    bool Move(int dirBits);
    // The list window and the list cursor on the back buffer.
    void Draw() const;
    // The list window alone (a question drawn over it has the cursor).
    void DrawList() const;
    // The cursor's slot.
    int Row() const;
    int First() const { return m_nFirst; }
    int Rows() const;

private:
    int m_nFirst = 0;
    int m_nX = 0;
    int m_nY = 0;
};
