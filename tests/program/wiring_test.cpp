// The start-up wiring: the request handler goes in and comes out with the window, and a scene a
// test put in before the start keeps its place.
#include <gtest/gtest.h>

#include "app/requests.h"
#include "app/scene.h"
#include "app/scene_kinds.h"
#include "app/scene_manager.h"
#include "program/window_proc.h"
#include "program/wiring.h"
#include "support/scoped_override.h"

namespace {

using quorvex::test::ScopedOverride;

cScene* CreateTestTitle() {
    return nullptr;
}

using HandlerFn = AppAnswer (*)(const AppRequest&);

TEST(Wiring, InstallsTheWindowRequestHandlerAndRemovesIt) {
    ScopedOverride handler(SetAppRequestHandler, nullptr);
    InstallWiring();
    AppRequestHandler installed = SetAppRequestHandler(nullptr);
    ASSERT_TRUE(installed);
    ASSERT_NE(installed.target<HandlerFn>(), nullptr);
    EXPECT_EQ(*installed.target<HandlerFn>(), &MainWindowOnRequest);

    InstallWiring();
    RemoveWiring();
    EXPECT_FALSE(SetAppRequestHandler(nullptr));
}

TEST(Wiring, KeepsASceneATestPutInBeforeTheStart) {
    ScopedOverride handler(SetAppRequestHandler, nullptr);
    ScopedOverride title(SetSceneCreator, SCENE_TITLE, CreateTestTitle);
    InstallWiring();
    RemoveWiring();
    EXPECT_EQ(GetSceneCreator(SCENE_TITLE), &CreateTestTitle);
}

}  // namespace
