#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "support/scripted_dialogs.h"

using platform::BoxAnswer;
using platform::BoxButtons;
using quorvex::test::ScriptedDialogs;

TEST(MessageBox, ScriptedAnswersMapToTheBoxButtons) {
    struct Case {
        BoxButtons buttons;
        const char* answer;
        BoxAnswer expected;
    };
    const Case cases[] = {
        {BoxButtons::YesNo, "yes", BoxAnswer::Yes},
        {BoxButtons::YesNo, " No ", BoxAnswer::No},
        {BoxButtons::YesNo, "ok", BoxAnswer::No},
        {BoxButtons::YesNo, "", BoxAnswer::No},
        {BoxButtons::OkCancel, "OK", BoxAnswer::Ok},
        {BoxButtons::OkCancel, "cancel", BoxAnswer::Cancel},
        {BoxButtons::OkCancel, "yes", BoxAnswer::Cancel},
        {BoxButtons::Ok, "ok", BoxAnswer::Ok},
        {BoxButtons::Ok, "no", BoxAnswer::Ok},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs({c.answer});
        EXPECT_EQ(platform::ScriptedMessageBox("text", "caption", c.buttons), c.expected)
            << c.answer;
    }
}

TEST(MessageBox, TranscriptRecordsEveryBoxAndAnExhaustedScript) {
    ScriptedDialogs dialogs({"yes"});
    EXPECT_EQ(platform::ScriptedMessageBox("データが存在しません！\n", "確認", BoxButtons::YesNo),
              BoxAnswer::Yes);
    EXPECT_EQ(platform::ScriptedMessageBox("second", "エラー", BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(dialogs.Transcript(),
              "message-box [Yes/No] 確認: データが存在しません！\n\n-> yes\n"
              "message-box [Yes/No] エラー: second\n-> (unexpected: script exhausted)\n");
}

TEST(MessageBox, WithoutAScriptNothingIsAnsweredHere) {
    EXPECT_EQ(platform::ScriptedMessageBox("text", "caption", BoxButtons::YesNo), std::nullopt);
}

TEST(MessageBox, TheLastResortWritesCaptionAndTextToStderr) {
    testing::internal::CaptureStderr();
    platform::WriteMessageBoxToStderr("line one\nline two", "エラー");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[エラー] line one\nline two\n");
    EXPECT_EQ(platform::DefaultAnswer(BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(platform::DefaultAnswer(BoxButtons::OkCancel), BoxAnswer::Cancel);
    EXPECT_EQ(platform::DefaultAnswer(BoxButtons::Ok), BoxAnswer::Ok);
}
