#pragma once
// Executors of the attack and summon commands: "ショット", "ソード", "ブロック召喚", "キャラ召喚"
// and "アイテム召喚". They decide when a volley, a slash or a summon happens during the
// command's time; the formations and attacks of the actors decide where and how many.
class cCharaBase;
struct cCmdInst;

// A volley or summon at the first step and again every tenth of a second while the command
// runs: a command of n tenths fires n times, at least once.
int ExecShot(cCharaBase& chara, cCmdInst& cmd);
int ExecSummonBlock(cCharaBase& chara, cCmdInst& cmd);
int ExecSummonChara(cCharaBase& chara, cCmdInst& cmd);
int ExecSummonItem(cCharaBase& chara, cCmdInst& cmd);
// One slash per run of the command; the rest of its time lets the slash play out.
int ExecSword(cCharaBase& chara, cCmdInst& cmd);
