#include "program/player_main.h"

#include <cstdio>
#include <cstdlib>

#include "audio/midi_output.h"
#include "base/report_log.h"
#include "base/signal_close.h"
#include "platform/close_signals.h"
#include "platform/display_loss.h"
#include "program/startup.h"
#include "program/startup_sequence.h"
#include "program/wiring.h"

namespace {

// The window system took the display away (its connection, or the game's window destroyed by
// another client): the system ended the program's display, and the program closes as the
// system's close signals close it (no box waits for an answer nobody can give). Other X errors
// are only recorded.
void OnDisplayTrouble(platform::DisplayTrouble trouble, const char* what) {
    WriteReport("Display : %s", what);
    if (trouble == platform::DisplayTrouble::Lost) RequestAppCloseOnSignal();
}

}  // namespace

int PlayerMain(int argc, char** argv) {
    // First of all: an interrupt at any moment of the start is a close request the start looks
    // for, never a kill without the shut-down path nor an event nobody reads yet.
    platform::InstallCloseSignals(&RequestAppCloseOnSignal);
    // A save past the file-size limit is refused as on a full disk, with its box.
    platform::FailWritesPastTheSizeLimit();
    platform::SetDisplayTroubleHandler(&OnDisplayTrouble);
    InstallWiring();
    const int exitCode = RunPlayer(CommandLineOf(argc, argv));
    // A quit while the General MIDI sound bank loads leaves the load running inside the
    // synthesiser library on its worker; it cannot be interrupted. Everything of the game is
    // saved and closed by now: the process ends here, so the quit does not wait for the load
    // and the load never runs on into the libraries' and statics' tear-down.
    // Only the standard streams are flushed: flushing every stream would wait on the one the
    // library is reading the sound bank through.
    if (MidiLoadInProgress()) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
