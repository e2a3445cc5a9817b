#pragma once
// The statuses of a character and the system values of the stage as conditions and the status
// operation name them by number ("キャラ変数" .. "倒したら獲得するスコア", "時間" .. "残り人数"):
// where each lives, how wide it is stored and the range each of the two users keeps it in.
// Conditions and the operation differ on two ranges ("体当たりの威力" and the score may go
// below 0 through the operation, never through a condition's operand); both stay as games
// rely on them.
#include <cstdint>

class cCharaBase;

inline constexpr int kCharaStatusCount = 15;
inline constexpr int kSystemValueCount = 5;
// The object number that names the stage's system values instead of a character.
inline constexpr int kObjectSystem = 5;
// Variables, and the statuses and operands measured with them, stay within -kVarMax..kVarMax.
inline constexpr int32_t kVarMax = 999999;

// Where a condition's or the operation's operand comes from.
enum OperandSource : int {
    OPERAND_CONSTANT = 0,
    OPERAND_RANDOM = 1,
    OPERAND_STATUS = 2,
    OPERAND_VARIABLE = 3
};

enum CharaStatus : int {
    STATUS_VAR = 0,
    STATUS_HP = 1,
    STATUS_SP = 2,
    STATUS_MAX_HP = 3,
    STATUS_MAX_SP = 4,
    STATUS_CHARA_ID = 5,
    STATUS_Z = 6,
    STATUS_MARK = 7,
    STATUS_SIGHT = 8,
    STATUS_BODY_POWER = 9,
    STATUS_BODY_IMPACT = 10,
    STATUS_DEFENCE = 11,
    STATUS_IMPACT_RESIST = 12,
    STATUS_STOP_EASE = 13,
    STATUS_SCORE = 14,
};

// Stored width of a status: 4, 2 or 1 bytes (narrow ones are read as signed values).
enum StatusWidth : int { WIDTH_INT = 4, WIDTH_SHORT = 2, WIDTH_BYTE = 1 };

struct StatusRange {
    int32_t low = 0;
    int32_t high = 0;
};

struct CharaStatusDesc {
    StatusWidth width;
    StatusRange condRange;  // an operand taken as a percentage is clamped to it
    StatusRange opRange;    // the status operation clamps its result to it
};

// Rows 0..14, by status number.
const CharaStatusDesc& CharaStatusOf(int status);
// Rows 0..4, by system value number.
StatusRange SystemValueRange(int which);

// One stored status of a character: its place and width.
class StatusSlot {
public:
    StatusSlot(void* field, StatusWidth width) : m_field(field), m_width(width) {}
    StatusWidth Width() const { return m_width; }
    // The stored value, narrow widths sign-extended.
    int32_t Read() const;
    // Stores the low bits the width holds.
    void Write(int32_t value) const;

private:
    void* m_field;
    StatusWidth m_width;
};

// Status 0..14 of a character; status 0 is its character variable `varNumber`, reached through
// the guarded access (a number outside the list logs, asks for the close and uses entry 0).
StatusSlot CharaStatusSlot(cCharaBase& chara, int status, int varNumber);

// What conditions, operations and code read of unlimited lives (UNLIMITED_LIVES), or 0 under
// CompatUnlimitedLives.
inline constexpr int32_t kUnlimitedLivesRead = 100;
