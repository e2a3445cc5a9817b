#pragma once
// The formation and trajectory numbers a shot record stores (`nFormation`, `nTrajectory`).

// Formations, in the order of their spawners (actors/formation_spawn.cpp).
enum ShotFormation : int {
    FORM_STRAIGHT_A = 0,  // 直進A
    FORM_STRAIGHT_B = 1,  // 直進B
    FORM_SPREAD = 2,      // 拡散
    FORM_THUNDER = 3,     // 落雷
    FORM_BURST = 4,       // 爆発
    FORM_SURROUND = 5,    // 包囲
};
inline constexpr int kFormationCount = 6;

// Trajectories; a sword command keeps its sword type in the same byte instead.
enum ShotTrajectory : int {
    TRAJ_STRAIGHT = 0,      // 直進
    TRAJ_AIM_HERO = 1,      // 主人公を狙う
    TRAJ_AIM_NEAREST = 2,   // 近いキャラを狙う
    TRAJ_AIM_TARGET = 3,    // ターゲットを狙う
    TRAJ_HOME_HERO = 4,     // 主人公へ誘導
    TRAJ_HOME_NEAREST = 5,  // 近いキャラへ誘導（対象死亡時、誘導を無効化）
    TRAJ_HOME_TARGET = 6,   // ターゲットへ誘導
    TRAJ_HOME_NEAREST_RETARGET = 7,  // 近いキャラへ誘導（対象死亡時、対象を変更）
    TRAJ_WAVE = 8,                   // ウェーブ
    TRAJ_FALL = 9,                   // 落下
};
inline constexpr int kTrajectoryCount = 10;

// The four homing trajectories (4..7), which files before version 212 kept in step with an
// automatic scroll.
inline constexpr bool IsHomingTrajectory(int trajectory) {
    return trajectory >= TRAJ_HOME_HERO && trajectory <= TRAJ_HOME_NEAREST_RETARGET;
}
