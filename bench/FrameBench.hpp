// Whole frames of the real game: start-up in a fresh process, and match frames drawn into a
// 1920 x 1080 window (under Xvfb here) with a chosen number of live bullets.
#pragma once

namespace bench
{
// What the child process of the start-up benchmark does: starts the game in the run tree whose
// working folder is given, draws the first frame, and exits at once.
int runStartUpProbe(const char* workFolder);
// Releases the game the match benchmarks built, if any.
void endMatches();
} // namespace bench
