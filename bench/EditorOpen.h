#pragma once

// The child role that opens a file in the whole editor as a user does, and prints, right
// after the opened text is first painted, the steady-clock moment and the peak memory of
// the process.
int openInEditor(int argc, char* argv[]);
