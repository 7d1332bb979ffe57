#pragma once

#include "bench/Measurement.h"

// Files dropped on the frame, each opening a document window of its own: a thousand at
// once against four times a quarter of them, so that the ratio shows whether the cost grows
// with the number of files alone.
Measurement dropManyFilesOnTheFrame();

// The child process's part: starts the program, drops the files its arguments name (a
// folder and a count) on the frame, and prints the seconds the drop took.
int dropFilesInChild(int argc, char* argv[]);
