// The settings of a new project. Members an older System.dat does not store keep these, so
// they are part of the file format too.
#include "data/system/system_data.h"
#include "platform/text_encoding.h"

namespace {

std::vector<std::string> Texts(std::initializer_list<const char*> utf8) {
    std::vector<std::string> out;
    for (const char* text : utf8) out.push_back(platform::Utf8ToCp932(text));
    return out;
}

std::vector<cCmd> Menu(std::initializer_list<const char*> utf8) {
    std::vector<cCmd> out;
    for (const char* caption : utf8) out.push_back(cCmd{1, platform::Utf8ToCp932(caption)});
    return out;
}

}  // namespace

void cSystemData::SetDefaults() {
    Clear();
    nExtraLifeScore = 100;
    bPauseBackOnly = 1;
    nFontFace = FONT_FACE_DEFAULT;
    bReplays = 1;
    bTitlePictures = 1;
    bSaveSlots = 1;
    bStoryVarsRestore = 1;
    bChallengeVarsRestore = 1;
    bFreeVarsRestore = 1;
    bStoryRetry = 1;
    bStoryPauseToMap = 1;
    bChallengeRetry = 1;
    nColorCycleStep = 16;
    bLivesCarry = 1;
    bStoryContinue = 1;
    bMapShowLives = 1;
    nChallengeCount = 40;
    bChallengeAllOpen = 1;
    bMapShowTotal = 1;
    bMenuShowTotal = 1;
    bChallengeBest = 1;
    bChallengeTotal = 1;
    nD3DDepth = 0;
    nDDDepth = 2;

    CarryOverFlags = {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0};
    VarResetFlags.assign(CARRY_GROUP_COUNT, 0);
    VarResetFlags[11] = 1;
    VarResetFlags[12] = 1;

    struct HudDefault {
        const char* label;
        int32_t width;
    };
    static const HudDefault kHud[HUD_ITEM_COUNT] = {
        {"スコア", 4}, {"スコア", 3}, {"HP", 0}, {"SP", 0}, {"人", 2}};
    HudItems.assign(HUD_ITEM_COUNT, cHudItem{});
    for (int32_t i = 0; i < HUD_ITEM_COUNT; ++i) {
        HudItems[i].bShow = 1;
        HudItems[i].bIcon = 1;
        HudItems[i].nValueWidth = kHud[i].width;
        HudItems[i].strLabel = platform::Utf8ToCp932(kHud[i].label);
    }

    RankRules.assign(GAMETYPE_COUNT, cRankRule{});
    for (int32_t type = GAMETYPE_STORY; type <= GAMETYPE_FREE; ++type) {
        RankRules[type].bRanking = 1;
        RankRules[type].Genres.assign(RANK_GENRE_COUNT, 1);
    }

    TitleMenu = Menu({"はじめから", "つづきから", "チャレンジ", "フリー", "リプレイ", "オプション",
                      "しゅうりょう"});
    MapMenu = Menu({"セーブ", "オートセーブ", "もどる", "タイトルへ"});
    OptionMenu = Menu({"", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"});
    RankModeNames = Texts({"手動登録（登録名入力）", "手動登録（登録名固定）",
                           "自動登録（登録名入力）", "自動登録（登録名固定）"});

    LivesByType = {5, 5, 5, 99};
    UnlimitedByType = {1, 1, 1, 1};

    SystemTexts = Texts({
        "ワールド",
        "ステージ",
        "スコア",
        "ハイスコア",
        "トータルスコア",
        "スコア",
        "残り時間",
        "クリア時間",
        "残りHP",
        "残りSP",
        "ステージに挑む",
        "やっぱりやめる",
        "セーブする",
        "やっぱりやめる",
        "オートセーブＯＮ",
        "オートセーブＯＦＦ",
        "保存先が不明です！一度は「セーブ」して下さい！",
        "タイトルへ戻る",
        "やっぱりやめる",
        "しゅうりょう",
        "つづける",
        "リトライ",
        "マップへ戻る",
        "リトライ",
        "マップへ戻る",
        "Vキーでジャンルの切り替え",
        "スペースキーでタイトルへ戻る",
        "スペースキーで終了",
        "F3キーでランキングへ登録",
    });
    // A project always supplies its own; a new one has none.
    SystemSoundNames.clear();

    SceneBgm.assign(SCENE_BGM_COUNT, 0);
    SceneBgmLoop.assign(SCENE_BGM_COUNT, 1);

    IniItems.assign(INI_KEY_COUNT, cIniItem{});
    IniItems[INI_DIRECT3D].SetInt("Direct3D", 2);
    IniItems[INI_WINDOWMODE].SetInt("WindowMode", 0);
    IniItems[INI_BPP].SetInt("Bpp", 0);
    IniItems[INI_VSYNC].SetInt("VSync", 2);
    IniItems[INI_D3D_FONTCACHE].SetInt("D3D_FontCache", 0);
    IniItems[INI_DD_FONTCACHE].SetInt("DD_FontCache", 1);
    IniItems[INI_DD_VIDEOSTRETCH].SetInt("DD_VideoStretch", 0);
    IniItems[INI_SHOWFPS].SetInt("ShowFps", 1);
    IniItems[INI_FREESTAGE].SetText("FreeStage", "");
    IniItems[INI_ENGLISH].SetInt("English", 0);
    IniItems[INI_MIDI_DIRECTMUSIC].SetInt("Midi_DirectMusic", 1);
}
