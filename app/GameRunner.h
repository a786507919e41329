#pragma once
#include "engine/app/AppOptions.h"

#include <string>

int runGame(const engine::AppOptions& options);
int showSaveFile(const std::string& path);
int writeSaveFile(const std::string& path);
