#pragma once
// What the code language reads and writes. The engine implements it over the running stage and
// its characters; tools and tests implement it over a small world of their own. The language
// never reaches past this interface.
#include <cstdint>
#include <string>

#include "base/game_random.h"

// Width codes of a stored value, as the language keeps them in an operand.
enum CodeWidth : int32_t { CODE_WIDTH_BYTE = 0, CODE_WIDTH_SHORT = 2, CODE_WIDTH_INT = 4 };

// Where a value lives and how wide it is stored. A byte is read as signed: the body impact is a
// signed byte, and every other byte-wide property keeps to 0..99 at most.
struct CodeStorage {
    void* pValue = nullptr;
    int32_t nWidth = CODE_WIDTH_INT;
};

int32_t ReadCodeStorage(const CodeStorage& storage);
// Writes the low bytes of value with the storage's width (the caller has clamped it).
void WriteCodeStorage(const CodeStorage& storage, int32_t value);

// A character as the language sees it. A world hands out one object per character, so the
// same character always comes back at the same address (the language compares them).
class CodeChara {
public:
    // The stored field of property prop (the index of `CodePropNames`), with the width it is
    // stored in (`CodePropNames` gives the usual one). Properties 0..7, "v1" to "v8", are the
    // character's variables 1..8 of its 9: `CodeCharaVarOfProp` gives the index.
    virtual CodeStorage Prop(int prop) = 0;
    // Operation kind 0: the hero's side, whose sight range drives the sight mask.
    virtual bool IsPlayerOperated() const = 0;
    // The HP and SP gauges after a change the language already applied.
    virtual void StartHpGauge(int32_t amount) = 0;
    virtual void StartSpGauge(int32_t amount) = 0;

protected:
    ~CodeChara() = default;
};

class CodeWorld {
public:
    // The character running the text.
    virtual CodeChara& Self() = 0;
    // Its target slot 1..4; null when the slot is empty.
    virtual CodeChara* Target(int slot) = 0;
    // The hero; null when the stage has none.
    virtual CodeChara* Hero() = 0;

    // Common and stage variables by number. A number outside the list is the world's to
    // report; it still hands back a value to read and write.
    virtual int32_t& CommonVar(int number) = 0;
    virtual int32_t& StageVar(int number) = 0;
    // System value sys (the index of `CodeSysNames`): remaining time, scroll speeds, score, lives.
    virtual CodeStorage SysValue(int sys) = 0;

    // After an assignment to system value sys, already written to its storage: a scroll speed
    // becomes the auto-scroll speed of its axis. A world that holds the values elsewhere
    // writes them back here; the next token of the text reads them again through SysValue.
    virtual void SysAssigned(int sys, int32_t value) = 0;
    // After an assignment to the sight range of a player-operated character: its radius in dots;
    // the sight mask follows.
    virtual void SetSightRadius(CodeChara& chara, int32_t dots) = 0;
    // Another character's HP was set below 1 by a text: its defeat is the stage's to handle.
    virtual void NoteDefeatByCommand() = 0;

    // Projects older than data version 752 reduce only the left operand and the operator.
    virtual bool CompatCodeLegacy() const = 0;
    // Projects older than data version 819 read unlimited lives as 0 instead of 100.
    virtual bool CompatUnlimitedLives() const = 0;

    // Every error of a text, once, as the CP932 text of its box. The world decides whether a
    // box is shown or the line only logged.
    virtual void CodeError(const std::string& text) = 0;

    // The game generator's draw for "rand"; a world may count the draws.
    virtual int32_t Rand(int32_t a, int32_t b) { return GetRand(a, b); }

protected:
    ~CodeWorld() = default;
};
