#include "engine/exec_stage_clear.h"

#include <algorithm>
#include <string>
#include <utility>

#include "actors/chara_base.h"
#include "base/format_string.h"
#include "base/path_helpers.h"
#include "data/behaviour/flow.h"
#include "data/worldmap/world_map.h"
#include "engine/engine_host.h"
#include "engine/flow_step.h"
#include "platform/text_encoding.h"

namespace {

// A named stage keeps only its name: the extension is cut (the newest numbered copy is found
// when the stage ends) and "." marks where it was. False when no name is left.
bool TakeStageName(std::string& text) {
    std::string name = text;
    RemoveExtension(name);
    if (name.empty() || FindLastSeparator(name) == name.size() - 1) return false;
    text = name + ".";
    return true;
}

void ChooseNextStage(EngineStageClear& clear, cEdCommand& cmd, int32_t current) {
    switch (cmd.Param(SCLR_NEXT)) {
        case STAGECLEAR_NEXT:
            clear.nNextStage = current + 1;
            break;
        case STAGECLEAR_NUMBER:
            clear.nNextStage = cmd.Param(SCLR_NUMBER);
            break;
        case STAGECLEAR_PATH: {
            clear.nNextStage = current;
            std::string name = cmd.strText;
            if (TakeStageName(name)) {
                // Given again only when it changed: the record shares the text until then.
                if (name != cmd.strText.Str()) cmd.strText = name;
                clear.strNextFile = std::move(name);
            } else {
                // The stage still ends; it goes on as if no file had been named.
                GetEngineHost().ReportError(StringPrintf(
                    SJ("ステージファイル %s が不正です。\nステージファイルとして認識できません。")
                        .c_str(),
                    cmd.strText.c_str()));
            }
            break;
        }
        case STAGECLEAR_WORLD:
            clear.nNextStage = 0;
            break;
        default:
            return;  // an unknown choice leaves the next stage as it was
    }
    clear.bNext = 1;
}

}  // namespace

int ExecStageClear(cCharaBase&, cEdCommand& cmd) {
    EngineHost& host = GetEngineHost();
    EngineStageClear clear;
    ChooseNextStage(clear, cmd, host.StageNumber());

    if (cmd.Param(SCLR_SET_MAP) != 0) {
        // Kept inside the map from above only, as the world map keeps its own lower edge.
        clear.bMapPos = 1;
        clear.nMapX = std::min(cmd.Param(SCLR_MAP_X), WorldMap.nWidth - 1);
        clear.nMapY = std::min(cmd.Param(SCLR_MAP_Y), WorldMap.nHeight - 1);
    }
    if (cmd.Param(SCLR_SET_START) != 0) {
        clear.bStart = 1;
        clear.nStartX = cmd.Param(SCLR_START_X);
        clear.nStartY = cmd.Param(SCLR_START_Y);
        clear.nStartFacing = cmd.Param(SCLR_START_FACING);
        if (clear.nStartFacing == kStageClearKeepFacing) {
            if (const cCharaBase* hero = host.Hero()) clear.nStartFacing = hero->mv.nFacing;
        }
    }
    host.SetStageClear(clear);
    return 1;
}

int ExecStageClearCmd(cCharaBase& chara, cCmdInst& cmd) {
    if (!cmd.pCmd) return 0;
    cEdCommand record = *cmd.pCmd;
    const int result = ExecStageClear(chara, record);
    // The file name is kept in the command's own record, as far as the bound has room for it.
    KeepCmdRecord(chara, cmd, std::move(record));
    GetEngineHost().RequestStageEnd(result);
    return result;
}
