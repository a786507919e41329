/*
 * Plays one run with these options and returns its exit code.
 */
#pragma once
#include "app/AppOptions.h"

#include <string>

int runGame(const wakefire::AppOptions& options);
