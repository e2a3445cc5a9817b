#include <gtest/gtest.h>

#include "app/player_main.h"

TEST(PlayerMain, EndsWithErrorCodeWhenNothingCanStart) { EXPECT_NE(PlayerMain(0, nullptr), 0); }
