// The message command's executors: what they pass to the play scene as the message-open
// state, for a flow's messages and for an item's command list.
#include <vector>

#include "engine/cmd_table.h"
#include "engine/engine_flow_runner.h"
#include "engine/exec_message.h"
#include "flow_fixture.h"
#include "test_engine_host.h"

namespace {

class MessageHost : public TestEngineHost {
public:
    int32_t ShowMessage(cCharaBase&, const cEdCommand& cmd, bool chained) override {
        shown.push_back({cmd.strText, chained});
        return 0;
    }
    bool QuitRequested() override { return quit; }
    struct Shown {
        std::string text;
        bool chained;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> shown;
    bool quit = false;
};

cEdCommand Text(cEdCommand c, const char* text) {
    c.strText = text;
    return c;
}

cEdCommand ItemMessage(const char* text) {
    cEdCommand c;
    c.nCmdSet = CMDSET_ITEM;
    c.nKind = ICMD_MESSAGE;
    c.params.assign(18, 0);
    c.strText = text;
    return c;
}

TEST_F(EngineFlowTest, MessageTheSecondOfAFlowOpensAsAFollower) {
    MessageHost messages;
    EXPECT_EQ(CharaCmdExecTable[CCMD_MESSAGE], ExecMessage);
    EXPECT_EQ(ItemCmdExecTable[ICMD_MESSAGE], ExecItemMessage);
    SetFlows({FlowOf({Text(Cmd(CCMD_MESSAGE), "a"), Text(Cmd(CCMD_MESSAGE), "b")})});
    StepsToFinish(0);
    using S = MessageHost::Shown;
    EXPECT_EQ(messages.shown, (std::vector<S>{{"a", false}, {"b", true}}));
}

TEST_F(EngineFlowTest, MessageAnItemsListChainsItsMessagesAndEachListStartsAfresh) {
    MessageHost messages;
    std::vector<cEdCommand> list = {ItemMessage("x"), ItemMessage("y")};
    RunItemCommands(chara, list);
    RunItemCommands(chara, list);
    using S = MessageHost::Shown;
    EXPECT_EQ(messages.shown,
              (std::vector<S>{{"x", false}, {"y", true}, {"x", false}, {"y", true}}));
}

TEST_F(EngineFlowTest, MessageAPendingQuitShowsNothing) {
    MessageHost messages;
    messages.quit = true;
    std::vector<cEdCommand> list = {ItemMessage("x")};
    RunItemCommands(chara, list);
    SetFlows({FlowOf({Text(Cmd(CCMD_MESSAGE), "a")})});
    StepsToFinish(0);
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
