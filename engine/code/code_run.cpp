#include "engine/code/code_run.h"

#include "base/format_string.h"
#include "platform/text_encoding.h"

void CodeRun::Fail(const std::string& text) {
    if (bError) return;
    bError = true;
    error = text;
    world.CodeError(text);
}

void CodeRun::FailSilently() {
    bError = true;
}

const std::string& CodeTextNoCloseBracket() {
    return SJ("\")\"が見つかりません！");
}

std::string CodeTextFuncNoCloseBracket(const std::string& name) {
    return StringPrintf(SJ("関数 %s で\")\"が見つかりません！").c_str(), name.c_str());
}

std::string CodeTextFuncBadArgs(const std::string& name) {
    return StringPrintf(SJ("関数 %s の引数が不正です！").c_str(), name.c_str());
}

std::string CodeTextUnknownObject(const std::string& name) {
    return StringPrintf(SJ("オブジェクト \"%s.\" が認識できません！").c_str(), name.c_str());
}

const std::string& CodeTextObjectError() {
    return SJ("オブジェクトの設定エラー!");
}

std::string CodeTextDivByZero(const std::string& flat) {
    return StringPrintf(SJ("0除算が行われました！(%s)").c_str(), flat.c_str());
}

const std::string& CodeTextBadAssign() {
    return SJ("代入先が不正です！");
}

const std::string& CodeTextBadOperand() {
    return SJ("演算子の前後に値がありません！");
}

const std::string& CodeTextTooDeep() {
    return SJ("括弧の入れ子が深すぎます！");
}

std::string CodeTextTooLong(int length) {
    return StringPrintf(SJ("コードが長すぎます！(%dバイト)").c_str(), length);
}
