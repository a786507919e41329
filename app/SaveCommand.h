#pragma once
// `wakefire save show FILE` prints a save file as JSON; `wakefire save write FILE` writes one from that
// JSON on standard input. Both exit 1 with one line on stderr when the input is not a save file, or is
// one the game would refuse to read; `write` also refuses a FILE that is anything but a regular file or a
// free name (a link, a pipe, a device is left as it is).
#include <string>

int showSaveFile(const std::string& path);
int writeSaveFile(const std::string& path);
