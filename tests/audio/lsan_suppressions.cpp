// The test encoder makes surround files with libvorbisenc, whose set-up for channel counts
// without a coupling map keeps a few blocks it never frees. That is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_encode_setup_init\n";
}
