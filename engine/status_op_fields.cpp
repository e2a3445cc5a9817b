#include "engine/status_op_fields.h"

#include <array>
#include <cstring>

#include "actors/chara_base.h"
#include "base/guarded_access.h"

namespace {

constexpr StatusRange kVarRange{-kVarMax, kVarMax};
constexpr StatusRange kPositive{0, kVarMax};

constexpr std::array<CharaStatusDesc, kCharaStatusCount> kStatuses{{
    {WIDTH_INT, kVarRange, kVarRange},   // キャラ変数
    {WIDTH_INT, kPositive, kPositive},   // HP
    {WIDTH_INT, kPositive, kPositive},   // SP
    {WIDTH_INT, kPositive, kPositive},   // 最大HP
    {WIDTH_INT, kPositive, kPositive},   // 最大SP
    {WIDTH_BYTE, {0, 99}, {0, 99}},      // キャラID
    {WIDTH_BYTE, {0, 7}, {0, 7}},        // Z座標
    {WIDTH_SHORT, {0, 119}, {0, 119}},   // マーク番号
    {WIDTH_BYTE, {0, 40}, {0, 40}},      // 視界範囲(hbl)
    {WIDTH_INT, kPositive, kVarRange},   // 体当たりの威力
    {WIDTH_BYTE, {-20, 20}, {-20, 20}},  // 体当たりの衝撃
    {WIDTH_INT, kPositive, kPositive},   // 防御力
    {WIDTH_BYTE, {0, 20}, {0, 20}},      // 衝撃耐性
    {WIDTH_SHORT, {0, 200}, {0, 200}},   // 止まりやすさ
    {WIDTH_INT, kPositive, kVarRange},   // 倒したら獲得するスコア
}};

constexpr std::array<StatusRange, kSystemValueCount> kSystemRanges{{
    {0, 999},      // 時間
    {-480, 480},   // 横スクロール速度
    {-480, 480},   // 縦スクロール速度
    {0, kVarMax},  // スコア
    {0, 99},       // 残り人数
}};

}  // namespace

const CharaStatusDesc& CharaStatusOf(int status) {
    return kStatuses[static_cast<size_t>(status)];
}

StatusRange SystemValueRange(int which) {
    return kSystemRanges[static_cast<size_t>(which)];
}

int32_t StatusSlot::Read() const {
    switch (m_width) {
        case WIDTH_BYTE: {
            int8_t v;
            std::memcpy(&v, m_field, 1);
            return v;
        }
        case WIDTH_SHORT: {
            int16_t v;
            std::memcpy(&v, m_field, 2);
            return v;
        }
        default: {
            int32_t v;
            std::memcpy(&v, m_field, 4);
            return v;
        }
    }
}

void StatusSlot::Write(int32_t value) const {
    switch (m_width) {
        case WIDTH_BYTE: {
            const auto v = static_cast<int8_t>(value);
            std::memcpy(m_field, &v, 1);
            break;
        }
        case WIDTH_SHORT: {
            const auto v = static_cast<int16_t>(value);
            std::memcpy(m_field, &v, 2);
            break;
        }
        default:
            std::memcpy(m_field, &value, 4);
            break;
    }
}

StatusSlot CharaStatusSlot(cCharaBase& c, int status, int varNumber) {
    const StatusWidth w = CharaStatusOf(status).width;
    switch (status) {
        case STATUS_VAR:
            return {&cVector::At(c.vars, varNumber), w};
        case STATUS_HP:
            return {&c.ch.nHp, w};
        case STATUS_SP:
            return {&c.ch.nSp, w};
        case STATUS_MAX_HP:
            return {&c.ch.nMaxHp, w};
        case STATUS_MAX_SP:
            return {&c.ch.nMaxSp, w};
        case STATUS_CHARA_ID:
            return {&c.def.nCharaId, w};
        case STATUS_Z:
            return {&c.def.nZ, w};
        case STATUS_MARK:
            return {&c.def.nEmblem, w};
        case STATUS_SIGHT:
            return {&c.def.nSightRange, w};
        case STATUS_BODY_POWER:
            return {&c.def.nBodyPower, w};
        case STATUS_BODY_IMPACT:
            return {&c.def.nBodyImpact, w};
        case STATUS_DEFENCE:
            return {&c.def.nDefence, w};
        case STATUS_IMPACT_RESIST:
            return {&c.def.nImpactResist, w};
        case STATUS_STOP_EASE:
            return {&c.def.nStopEase, w};
        default:
            return {&c.def.nScore, w};
    }
}
