// SDL's X11 video start asks D-Bus for its input method; when the display named refuses the
// connection, libdbus keeps the buffer of that first message for the process. That is the
// library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
