#pragma once
// The bitmaps of the default game: the fixed sheets the player loads by name, the stage
// backgrounds, the world-map picture and the pictures of the picture database. Each sheet is
// drawn in code at the size its cell layout asks for, from the sprites of the pixel maps.
#include <string>
#include <vector>

#include "tools/qvgame/image.h"
#include "tools/qvgame/pixel_map.h"

namespace qvgame {

struct SheetFile {
    std::string path;  // relative to the game folder, '/' separated
    Image image;
};

// Every bitmap of the game folder. False with `error` when a sprite the sheets need is missing.
bool BuildSheets(const SpriteSet& sprites, std::vector<SheetFile>& out, std::string& error);

// Cell positions shared with the records (graphic numbers of blocks, characters, items, shots).
namespace cells {
// Blocks: number n sits at ((n / 15) x 32, (n % 15) x 32); 0 is the empty block.
enum Block : int {
    kGrassTop = 1,
    kDirt = 2,
    kBrick = 3,
    kStone = 4,
    kPrize = 5,
    kUsedPrize = 6,
    kCloud = 7,
    kSpikes = 8,
    kIce = 9,
    kWood = 10,
    kWater = 11,
    kLava = 12,
    kSpring = 13,
    kCaveWall = 14,
    kCaveFloor = 15,
    kBush = 16,
    kFlowers = 17,
    kGoalPost = 18,
    kBlockCount = 19
};
// Characters: row of the character sheet; patterns are columns. Graphic number 0 stands for
// no picture (a placed player character without one is no hero), so row 0 stays empty.
enum Chara : int { kHero = 1, kSlime = 2, kBat = 3, kFlagChara = 4 };
// Items: number n at ((n / 15) x 64 (+32 for the second frame), (n % 15) x 32).
enum Item : int { kCoin = 1, kHeart = 2, kGem = 3, kGoalFlag = 4, kItemCount = 5 };
// Shots: number n at 16 x 16 cells ((n / 30) x 32 (+16 second frame), (n % 30) x 16).
enum Shot : int { kHeroBall = 1, kSeed = 2, kStar = 3 };
}  // namespace cells

}  // namespace qvgame
