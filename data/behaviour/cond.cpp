#include "data/behaviour/cond.h"

#include "platform/text_encoding.h"

namespace {

// The upgrades compare the stored bytes as signed values.
int S8(uint8_t value) {
    return static_cast<int8_t>(value);
}

constexpr uint8_t kOldSystemOwner = 2;  // the system owner before the target slots 2 to 4
constexpr uint8_t kSystemOwner = 5;

void RenumberStatus(cEdCond& c, int threshold) {
    if (c.nLeftSource == 0 && c.nLeftOwner != kOldSystemOwner && S8(c.nLeftStatus) >= threshold) {
        ++c.nLeftStatus;
    }
    if (c.nRightKind == 2 && c.nRightOwner != kOldSystemOwner && S8(c.nRightStatus) >= threshold) {
        ++c.nRightStatus;
    }
}

}  // namespace

void cEdCond::AfterRead(const ReadContext& ctx) {
    const int32_t v = ctx.version;
    if (v < DATA_VERSION) {
        if (v < 160 && S8(nKind) >= 5) nKind += 2;  // kinds 5 and 6 were inserted
        if (v < 161 && nKind == COND_STATUS3 && nLeftStatus == 2) nCompare ^= 1;
        if (v < 168 && nKind == COND_STATUS) RenumberStatus(*this, 10);
        if (v < 203 && nKind == COND_STATUS) RenumberStatus(*this, 5);
        if (v < 210 && nKind == COND_STATUS2 && nLeftOwner != kOldSystemOwner &&
            S8(nLeftStatus) >= 6) {
            ++nLeftStatus;
        }
        if (v < 657 && nKind == COND_DISTANCE) nLeftOwner = 0;
        if (v < 745 && nKind == COND_DISTANCE) nLeftSource = 0;
        if (v < 746 && nKind == COND_DISTANCE) {
            nRightKind = 1;
            nRightOwner = 1;
        }
        if (v < 767 && (nKind == COND_STATUS || nKind == COND_STATUS2)) {
            // Target slots 2 to 4 went in before the system owner, which moved from 2 to 5.
            if (S8(nLeftOwner) >= 2) nLeftOwner += 3;
            if (S8(nRightOwner) >= 2) nRightOwner += 3;
        }
    }
    if (nKind != COND_NONE && !IsValid()) {
        ctx.NoteRepair("condition kind %d with values outside their ranges never holds", nKind);
    }
}

bool cEdCond::IsValid() const {
    switch (nKind) {
        case COND_COMMON_VAR:
        case COND_STAGE_VAR:
        case COND_CHARA_VAR:
            return nCompare <= 7;
        case COND_STATUS: {
            // A character has statuses 0..14, the system owner (5) 0..4.
            const auto statusOk = [](uint8_t owner, uint8_t status) {
                return status <= (owner == kSystemOwner ? 4 : 14);
            };
            return nCompare <= 7 && nLeftOwner <= 5 && nLeftSource <= 1 && nLeftScope <= 1 &&
                   nRightKind <= 3 && nRightOwner <= 5 && nRightScope <= 1 &&
                   (nLeftSource != 0 || statusOk(nLeftOwner, nLeftStatus)) &&
                   (nRightKind != 2 || statusOk(nRightOwner, nRightStatus));
        }
        case COND_STATUS2:
            return nCompare <= 7 && nLeftOwner <= 5;
        case COND_STATUS3:
            return nCompare <= 1 && nLeftOwner <= 5;
        case COND_DISTANCE:
            return nCompare <= 1 && nLeftOwner <= 4 && nLeftSource <= 2 && nMeasure <= 6;
        default:
            return false;
    }
}

const std::vector<std::string>& CondKindLabels() {
    static const auto labels =
        platform::Cp932Labels({"", "コモン変数条件", "ステージ変数条件", "キャラ変数条件",
                               "ステータス条件", "ステータス条件2", "ステータス条件3", "距離条件"});
    return labels;
}
const std::vector<std::string>& CondListModeLabels() {
    static const auto labels =
        platform::Cp932Labels({"全ての条件が真なら成立", "1つ以上の条件が真なら成立"});
    return labels;
}
const std::vector<std::string>& CondDistanceOwnerLabels() {
    static const auto labels = platform::Cp932Labels(
        {"主人公", "ターゲット1", "ターゲット2", "ターゲット3", "ターゲット4"});
    return labels;
}
const std::vector<std::string>& CondMeasureLabels() {
    static const auto labels = platform::Cp932Labels({"横", "前", "後", "縦", "前Y", "後Y", "円"});
    return labels;
}
const std::vector<std::string>& CondWithinLabels() {
    static const auto labels = platform::Cp932Labels({"以内", "外"});
    return labels;
}
const std::vector<std::string>& CondAreaDisplayLabels() {
    static const auto labels =
        platform::Cp932Labels({"表示しない", "表示する", "テストプレイ時のみ表示"});
    return labels;
}
