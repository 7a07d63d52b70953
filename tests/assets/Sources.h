// The data-pack sources, each read once per test run and shared by the checks.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "assets/SourceTable.h"

class Sources {
public:
    static const SourceTable& env();
    static const SourceTable& envFormats();
    static const SourceTable& roles();
    static const SourceTable& skills();
    static const SourceTable& talk();
    static const SourceTable& waza();
    static const SourceTable& tips();
    static const SourceTable& stages();
    static const SourceTable& soldiers();
    static const SourceTable& equipment();
    static const SourceTable& tools();
    static const SourceTable& ores();

    // Environment text number -> text.
    static const std::map<int, std::string>& envTexts();

    // The companion lists for the art and sound generators (empty when unreadable).
    static const std::vector<long long>& rolePictures();
    static const std::vector<long long>& effectNumbers();
    static const std::vector<long long>& soundNumbers();
};
