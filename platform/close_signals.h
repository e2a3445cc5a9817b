#pragma once
// The signals by which the system asks the program to end: SIGINT (Ctrl+C), SIGTERM (the
// session ends, kill) and SIGHUP (the terminal was closed). One handler takes all three from
// the first moment of main, so none of them kills the program without its shut-down path nor
// is lost while the start is under way. And the one signal by which a write ends it: SIGXFSZ.

namespace platform {

// Called inside the signal handler: only async-signal-safe work (lock-free atomic stores).
using CloseSignalHandler = void (*)();

// Installs the handler for the three signals. A signal the program was started with ignored
// (nohup, a background job of a script) stays ignored. SDL, started later, takes only a signal
// still at its default action, so it leaves these alone and never turns them into events.
void InstallCloseSignals(CloseSignalHandler onSignal);
// Puts back what the signals did before InstallCloseSignals.
void RestoreCloseSignals();

// A write past the file-size limit (RLIMIT_FSIZE) ends the process with SIGXFSZ unless the
// signal is ignored; ignored, the write fails with EFBIG as on a full disk, and the save says so
// and keeps the old file. The program and every tool call it first.
void FailWritesPastTheSizeLimit();

}  // namespace platform
