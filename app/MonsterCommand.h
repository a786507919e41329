#pragma once
// `wakefire monster show FILE` prints one JSON object for a monster document or save file: its
// chunks, voxels, active voxels and world bounds. A file that is not one gets one line on stderr
// (the first error and its byte offset) and exit code 1.
#include <string>

int showMonsterFile(const std::string& path);
