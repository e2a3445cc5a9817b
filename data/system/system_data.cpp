#include "data/system/system_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "base/cp932_text.h"
#include "data/record/record_json.h"
#include "data/system/system_sounds.h"

cSystemData SystemData;

namespace {

constexpr int32_t kMaxListEntries = 4096;

}  // namespace

namespace sysdata {

void ReadTexts(DataReader& in, std::vector<std::string>& list) {
    const int32_t n = in.Count(4, kMaxListEntries);
    list.assign(static_cast<size_t>(n), std::string());
    for (int32_t i = 0; i < n; ++i) {
        DataReader::Scope scope(in, "text", i);
        list[static_cast<size_t>(i)] = in.Text();
    }
}

void WriteTexts(DataWriter& out, const std::vector<std::string>& list) {
    out.I32(static_cast<int32_t>(list.size()));
    for (const std::string& text : list) {
        std::string cut = text;
        CutAtZero(cut);
        out.Text(cut);
    }
}

void TextsToJson(rec::Json& j, const char* name, const std::vector<std::string>& list) {
    rec::Json array = rec::Json::array();
    for (const std::string& text : list) array.push_back(rec::TextToJson(text));
    j[name] = std::move(array);
}

void TextsFromJson(const rec::Json& j, const char* name, std::vector<std::string>& list) {
    const auto it = j.find(name);
    if (it == j.end()) return;
    const std::string path = std::string(".") + name;
    if (!it->is_array()) rec::JsonFail(path, "expected an array");
    list.clear();
    for (size_t i = 0; i < it->size(); ++i) {
        list.push_back(rec::TextFromJson((*it)[i], path + "[" + std::to_string(i) + "]"));
    }
}

}  // namespace sysdata

void cSystemData::Normalize(const DataRefs& refs) {
    if (!refs.db.bKnown) return;
    for (int32_t& bgm : SceneBgm) {
        if (static_cast<uint32_t>(bgm) >= static_cast<uint32_t>(refs.db.nBgm)) bgm = 0;
    }
}

void cSystemData::AfterRead(const ReadContext& ctx) {
    // Start-up builds the sound table from the first 17 names; the tool always writes them
    // all, so a shorter list is a damaged file and is refused with its name.
    if (SystemSoundNames.size() < static_cast<size_t>(kSystemSoundCount)) {
        ctx.Fail("%zu system sound names where %d are needed", SystemSoundNames.size(),
                 kSystemSoundCount);
    }
    if (ctx.version <= 841) Upgrade(ctx.version);
    Normalize(ctx.Refs());
    CompleteLists();
}

bool cSystemData::CheckSysThreshold(int32_t n, int32_t value, int32_t max) const {
    if (n < 0 || static_cast<size_t>(n) >= HudItems.size()) return false;
    const cHudItem& item = HudItems[static_cast<size_t>(n)];
    if (item.bWarnPercent == 0) return item.nWarnValue >= value;
    // A gauge without a maximum has no percentage to warn about.
    if (max <= 0) return false;
    return item.nWarnValue >= static_cast<double>(value) * 100.0 / static_cast<double>(max);
}

int32_t cSystemData::GetTextWindowX(int32_t centre, int32_t first, int32_t count,
                                    int32_t cursor) const {
    int32_t widest = 0;
    for (int32_t i = first; i < first + count; ++i) {
        if (i < 0 || static_cast<size_t>(i) >= SystemTexts.size()) continue;
        widest = std::max(widest, CountChars(SystemTexts[static_cast<size_t>(i)]));
    }
    return centre - ((cursor ? 1 : 0) + widest) * 16 / 2;
}

int32_t cSystemData::CountRankingGenres(int32_t type) const {
    if (type < 0 || static_cast<size_t>(type) >= RankRules.size()) return 0;
    const cRankRule& rule = RankRules[static_cast<size_t>(type)];
    if (rule.bRanking == 0) return 0;
    return static_cast<int32_t>(
        std::count_if(rule.Genres.begin(), rule.Genres.end(), [](uint8_t on) { return on != 0; }));
}

const std::string& cSystemData::FontFaceName() const {
    if (nFontFace < 0 || nFontFace >= FONT_FACE_COUNT) return FontFaceNames[FONT_FACE_DEFAULT];
    return FontFaceNames[static_cast<size_t>(nFontFace)];
}
