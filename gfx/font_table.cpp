// The three fonts' creation values and the characters their full-width sheets start with.
#include "gfx/font.h"

// Faces are CP932 ("ＭＳ ゴシック"); start-up replaces them with the project's face.
FontDef FontTable[FONT_COUNT] = {
    {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 0, 9, 10, 10, 241, FS_WINDOW, 1, 240,
     FS_SYMBOL, 2},
    {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 0, 16, 16, 16, 241, FS_WINDOW, 1, 240,
     FS_SYMBOL, 2},
    {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", 0, 30, 32, 32, 241, FS_WINDOW, 1, 240,
     FS_SYMBOL, 0},
};

DDSURFACEFILE DigitSheetFile[FONT_COUNT] = {
    {"", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

// What menus and messages show most. The list has "ト" twice (and no "ド"); the sheet layout
// keeps it that way.
const char* const FullSheetPreloadUtf8 =
    "０１２３４５６７８９ー～、。．！？「」（）｛｝・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"
    "ＰＱＲＳＴＵＶＷＸＹＺａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこ"
    "さしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだ"
    "ぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソタチツテトナニヌネ"
    "ノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデトバビブベボヴパピプペ"
    "ポァィゥェォッャュョ□■☆★％＆＜＞：";
