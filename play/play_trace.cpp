// The play fields of the frame trace: the fields the scene's list, and the lists of the blocks
// and objects it holds, mark for the trace line (what a test of a stage compares frame by
// frame), and the state dump a tool asked for at one frame.
#include "actors/attack.h"
#include "actors/chara.h"
#include "actors/hero.h"
#include "actors/item_obj.h"
#include "app/frame_trace.h"
#include "base/report_log.h"
#include "platform/error_text.h"
#include "platform/file_io.h"
#include "play/play_scene.h"
#include "play/replay_digest.h"

void cPlayScene::WalkTrace(state::Visitor& v) {
    state::WalkTraced(v, *this);
    if (const std::string* path = LogicDumpPathFor(TraceLineFrame())) {
        const std::string text = LogicDump() + "\n";
        // Written whole or not at all: a dump that cannot be written leaves the file before.
        int code = 0;
        if (platform::WriteFileAtomically(*path, text.data(), text.size(), nullptr, &code)) {
            NoteLogicDump(LogicDumpOutcome::Written);
        } else {
            const std::string why = platform::ErrorText(code);
            WriteReport("the state dump could not be written to %s (%s)", path->c_str(),
                        why.c_str());
            NoteLogicDump(LogicDumpOutcome::Failed, why);
        }
    }
}

const cHero* cPlayScene::TracedHero() const {
    return static_cast<const cHero*>(m_heroes.At(0));
}

std::vector<TracedChara> cPlayScene::TracedCharas() const {
    std::vector<TracedChara> rows;
    for (size_t i = 0; i < m_charas.Size(); ++i) {
        if (const auto* chara = static_cast<const cChara*>(m_charas.At(i)))
            rows.push_back({chara, IsActing(i) ? 1 : 0});
    }
    return rows;
}

std::vector<TracedItem> cPlayScene::TracedItems() const {
    const cHero* hero = TracedHero();
    std::vector<TracedItem> rows;
    for (size_t i = 0; i < m_items.Size(); ++i) {
        const cItemObj* item = m_items.At(i);
        if (!item) continue;
        // An item that stays once taken is the hero's until the hero leaves it.
        rows.push_back({item, hero && !hero->IsNewContact(item->mv.nObjId) ? 1 : 0});
    }
    return rows;
}
