// The drawing layer fixture of the graphics tests, built into this suite too, so the play
// scene's drawing is checked pixel by pixel in the same five modes.
#include "gfx/dd_fixture.cpp"
