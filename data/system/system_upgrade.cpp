// Upgrades of System.dat files from older versions of the tool. Switches that did not exist get
// the value that keeps the old behaviour; lists get the entries later versions inserted, at
// their positions, so that every index other code reads stays valid.
#include <algorithm>

#include "data/system/system_data.h"
#include "platform/text_encoding.h"

namespace {

// Inserts `value` at k in a list of fixed size: the list is first made `size` long, entries
// k .. size-2 move up one place and the last is lost.
template <class T>
T& InsertAt(std::vector<T>& list, size_t size, size_t k) {
    list.resize(size);
    ShiftUp(list, k);
    return list[k];
}

void InsertText(std::vector<std::string>& list, size_t k, const char* utf8) {
    InsertAt(list, SYSTEM_TEXT_COUNT, k) = platform::Utf8ToCp932(utf8);
}

void InsertKey(std::vector<cIniItem>& list, size_t k, const char* key, int32_t value) {
    InsertAt(list, INI_KEY_COUNT, k).SetInt(key, value);
}

}  // namespace

void cSystemData::Upgrade(int32_t v) {
    if (v < 113) bKeepTestFlows = 0;
    if (v < 157) bTitlePictures = 0;
    if (v < 167) bMapShowTotal = bMenuShowTotal = bChallengeBest = bChallengeTotal = 1;
    if (v < 168) InsertAt(CarryOverFlags, CARRY_GROUP_COUNT, 16) = 1;
    if (v < 169) {
        InsertAt(MapMenu, MAP_MENU_COUNT, 1) = cCmd{1, SJ("オートセーブ")};
        InsertText(SystemTexts, 12, "保存先が不明です！一度は「セーブ」して下さい！");
        InsertText(SystemTexts, 12, "オートセーブＯＦＦ");
        InsertText(SystemTexts, 12, "オートセーブＯＮ");
    }
    if (v < 170) bFontCentre = 0;
    if (v < 181) {
        for (size_t i = 0; i < std::min<size_t>(RankRules.size(), GAMETYPE_COUNT); ++i) {
            RankRules[i].Genres.resize(RANK_GENRE_COUNT, 0);
            RankRules[i].Genres[RANK_HPLEFT] = 0;
            RankRules[i].Genres[RANK_SPLEFT] = 0;
        }
        InsertText(SystemTexts, 8, "残りHP");
        InsertText(SystemTexts, 9, "残りSP");
    }
    if (v < 184) bReplays = 1;
    if (v < 185) bExtraLife = 1;
    if (v < 187) {
        nColorMode = 0;
        byTransmitRed = 0;
        byTransmitGreen = 177;
        byTransmitBlue = 0;
    }
    if (v < 188) bStoryVarsRestore = bChallengeVarsRestore = bFreeVarsRestore = 1;
    if (v < 191) {
        UnlimitedByType = {0, 0, 0, 1};
        bStoryContinue = 0;
        bMapShowLives = 0;
    }
    if (v < 192) bTestVarsRestore = 1;
    if (v < 193) {
        InsertText(SystemTexts, 22, "リトライ");
        InsertText(SystemTexts, 23, "マップへ戻る");
    }
    if (v < 201) InsertAt(CarryOverFlags, CARRY_GROUP_COUNT, 14) = 0;
    if (v < 202) SceneBgmLoop.assign(SCENE_BGM_COUNT, 1);
    if (v < 205) nFontFace = FONT_FACE_DEFAULT;
    if (v < 210) InsertAt(CarryOverFlags, CARRY_GROUP_COUNT, 9) = 0;
    if (v < 214) bCompat214 = 1;
    if (v < 224) bStoryRetry = bChallengeRetry = 0;
    if (v < 261) bCompat261 = 1;
    if (v < 272) bDefeatMode = 0;
    if (v < 286) {
        InsertKey(IniItems, INI_DIRECT3D, "Direct3D", 1);
        if (IniItems[INI_VSYNC].nDefault >= 3) IniItems[INI_VSYNC].nDefault = 2;
    }
    if (v < 287) bColorCycle = 0;
    if (v < 289) bPaletteCycle = nColorMode == 0 ? 1 : 0;
    if (v < 501) VarResetFlags.assign(CARRY_GROUP_COUNT, 0);
    if (v < 515) nColorCycleStep = 16;
    if (v < 525) bCompat525 = 1;
    if (v < 555) bCompat555 = 1;
    if (v < 567) InsertKey(IniItems, 4, "DD_VideoStretch", 0);
    if (v < 568) {
        InsertKey(IniItems, 4, "D3D_FontCache", 0);
        InsertKey(IniItems, 5, "DD_FontCache", 1);
    }
    if (v < 587) {
        HudItems.resize(HUD_ITEM_COUNT);
        for (int32_t item : {HUD_HP, HUD_SP}) {
            HudItems[item].nWarnValue = 33;
            HudItems[item].bWarnPercent = 1;
        }
    }
    if (v < 637) bCompat637 = v <= 616 ? 1 : 0;
    if (v < 669) bCompat669 = 1;
    if (v < 670) {
        nD3DDepth = 0;
        nDDDepth = 2;
    }
    if (v < 672) InsertKey(IniItems, INI_ENGLISH, "English", 0);
    if (v < 677) bCompat677 = 1;
    if (v < 695) bCompat695 = 1;
    if (v < 696) bCompat696 = 1;
    if (v < 697) bCompat697 = 1;
    if (v < 721) bCompat721 = 1;
    if (v < 728) bCompat728 = 1;
    if (v < 733) bCompat733 = 1;
    if (v < 744) bCompat744 = 1;
    if (v < 749) bCompat749 = 1;
    if (v < 752) bCompat752 = 1;
    if (v < 756) InsertText(SystemTexts, 22, "マップへ戻る");
    if (v < 757) bStoryPauseToMap = 0;
    if (v < 763) bCompat763a = bCompat763b = 1;
    if (v < 768) bCompat768 = 1;
    if (v < 773) bCompat773 = 1;
    if (v < 781) bCompat781 = 1;
    if (v < 782) bCompat782 = 1;
    if (v < 783) bCompat783 = 1;
    if (v < 793) bCompat793 = 1;
    if (v < 805) bCompat805 = 1;
    if (v < 808) bCompat808 = 1;
    if (v < 818) bCompat818a = bCompat818b = 1;
    if (v < 819) bCompat819 = 1;
    if (v < 821) bSaveSlots = 0;
    if (v < 822) bCompat822 = 1;
    if (v < 827) bCompat827 = 1;
    if (v < 831) bCompat831 = 1;
    if (v >= 817 && v < 833) bCompat833 = 1;
    if (v < 837) bCompat837 = 1;
    if (v < 838) bPauseKey = 1;
    if (v < 839) bCompat839 = 1;
    if (v < 841) bCompat841 = 1;
    if (v < 842) {
        IniItems.resize(INI_KEY_COUNT);
        IniItems[INI_MIDI_DIRECTMUSIC].SetInt("Midi_DirectMusic", 1);
    }
}

// Every list is read by position elsewhere; a damaged or hand-made file with a short list gets
// the missing positions from the settings of a new project, so that no read falls off a list.
void cSystemData::CompleteLists() {
    const cSystemData defaults;
    auto complete = [](auto& list, const auto& from) {
        for (size_t i = list.size(); i < from.size(); ++i) list.push_back(from[i]);
    };
    complete(CarryOverFlags, defaults.CarryOverFlags);
    complete(VarResetFlags, defaults.VarResetFlags);
    complete(HudItems, defaults.HudItems);
    complete(LivesByType, defaults.LivesByType);
    complete(UnlimitedByType, defaults.UnlimitedByType);
    complete(RankRules, defaults.RankRules);
    complete(SystemTexts, defaults.SystemTexts);
    complete(SceneBgm, defaults.SceneBgm);
    complete(SceneBgmLoop, defaults.SceneBgmLoop);
    complete(TitleMenu, defaults.TitleMenu);
    complete(MapMenu, defaults.MapMenu);
    complete(OptionMenu, defaults.OptionMenu);
    complete(RankModeNames, defaults.RankModeNames);
    complete(IniItems, defaults.IniItems);
    // Indexes into fixed tables and sizes of other lists.
    if (nFontFace < 0 || nFontFace >= FONT_FACE_COUNT) nFontFace = FONT_FACE_DEFAULT;
    nChallengeCount = std::clamp(nChallengeCount, 0, 999);
}
