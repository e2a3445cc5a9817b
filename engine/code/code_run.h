#pragma once
// One evaluation of a code text: the world it acts on and its error state. Errors abandon the
// whole text, so every stage of the evaluation stops as soon as `bError` is set.
#include <cstdint>
#include <string>

#include "engine/code/code_world.h"

// Texts of this many bytes or more are refused before anything is evaluated.
inline constexpr int kCodeTextLimit = 5120;
// Brackets nested deeper than this are refused instead of exhausting the stack.
inline constexpr int kCodeDepthLimit = 256;

struct CodeRun {
    explicit CodeRun(CodeWorld& world) : world(world) {}

    CodeWorld& world;
    bool bError = false;
    // The text of the error, CP932; empty for the silent failure of a missing target.
    std::string error;
    int nDepth = 0;

    // Sets the error, passes its text to the world and abandons the text.
    void Fail(const std::string& text);
    // Abandons the text without a message (a target slot or hero that is not there).
    void FailSilently();
};

// The error texts, CP932.
const std::string& CodeTextNoCloseBracket();                      // ")"が見つかりません！
std::string CodeTextFuncNoCloseBracket(const std::string& name);  // 関数 %s で")"が見つかりません！
std::string CodeTextFuncBadArgs(const std::string& name);  // 関数 %s の引数が不正です！
std::string CodeTextUnknownObject(const std::string& name);  // オブジェクト "%s." が…
const std::string& CodeTextObjectError();                // オブジェクトの設定エラー!
std::string CodeTextDivByZero(const std::string& flat);  // 0除算が行われました！(%s)
const std::string& CodeTextBadAssign();                  // 代入先が不正です！
const std::string& CodeTextBadOperand();                 // an operator without operand
const std::string& CodeTextTooDeep();                    // brackets nested too deep
std::string CodeTextTooLong(int length);                 // a text over the limit
