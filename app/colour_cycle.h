#pragma once
// Colour cycling, run once per drawn frame: in 8-bit DirectDraw the eight groups of four
// palette entries from 208 turn; in Direct3D nine colour channels swing up and down and give
// the cycling colours of characters.
#include <cstdint>

struct CycleColor {
    uint32_t dwColor;  // ARGB
    int32_t nColorOp;  // 7 add, 10 subtract
};

// Entries 1..9 (entry 0 unused).
extern CycleColor CycleColorTable[10];
// Option labels 0..9 and an empty string that ends the table (CP932).
extern const char* const CycleColorNames[11];

// The project's switches, taken at start-up from its system data.
struct ColourCycleSettings {
    int32_t bPaletteCycle = 0;     // 8-bit palette cycling on
    int32_t nColorCycleStep = 16;  // channel step of the Direct3D cycling
};
extern ColourCycleSettings ColourCycle;

void CyclePaletteColors();
bool PingPongStep(int32_t* value, int32_t* falling, int step, int low, int high);
// Back to the state at start (tests).
void ResetColourCycle();

// In 8-bit DirectDraw mode: the blend table "bmp\hbt\hbtNN.dat" and the palette of colour set
// `colourSet`; true at once in other modes. A colour set outside 0..23 counts as 0.
bool LoadHbtPalette(int colourSet);
