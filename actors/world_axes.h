#pragma once
// The scroll axes of the installed world, without a virtual call: every character clamps its
// position against them several times a logic step. A world's axes are members of it, so
// their addresses are taken once, when the world is installed, and hold until it leaves.
class cScrollAxis;

const cScrollAxis& InstalledAxisX();
const cScrollAxis& InstalledAxisY();
