#pragma once
// "コードの実行": the character command and the item command run the command's text as code
// for the character (the taker for an item), at every step the command runs.
class cCharaBase;
struct cCmdInst;
struct cEdCommand;

int ExecRunCode(cCharaBase& chara, cCmdInst& cmd);
// The item's list goes on after it whatever the text did.
int ExecItemRunCode(cCharaBase& taker, cEdCommand& cmd);
