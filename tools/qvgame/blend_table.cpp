#include "tools/qvgame/blend_table.h"

namespace qvgame {

std::vector<uint8_t> BuildBlendTable(const Palette& palette) {
    std::vector<uint8_t> table(65536);
    for (int a = 0; a < 256; ++a)
        for (int b = a; b < 256; ++b) {
            int r = (palette[a].r + palette[b].r) >> 1;
            int g = (palette[a].g + palette[b].g) >> 1;
            int bl = (palette[a].b + palette[b].b) >> 1;
            // Entry 0 is the transparent colour: a mix never becomes see-through.
            int best = a == 0 && b == 0 ? 0 : 1;
            int bestDist = 1 << 30;
            for (int i = 1; i < 256; ++i) {
                int dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - bl;
                int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
                if (d < bestDist) {
                    bestDist = d;
                    best = i;
                }
            }
            if (a == 0 && b == 0) best = 0;
            table[size_t(a) * 256 + size_t(b)] = static_cast<uint8_t>(best);
            table[size_t(b) * 256 + size_t(a)] = static_cast<uint8_t>(best);
        }
    return table;
}

}  // namespace qvgame
