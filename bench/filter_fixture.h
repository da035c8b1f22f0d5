// The filter lists the filtered scan is timed with: 20 excluded directories,
// 20 exclude and 20 include patterns that a tree of scripts/make-tree.py
// passes file by file (every file is kept, after most patterns were tried).
#ifndef TARVIK_BENCH_FILTER_FIXTURE_H
#define TARVIK_BENCH_FILTER_FIXTURE_H

#include "compare/filter_tables.h"

#include <string>

inline compare::FilterTexts benchmark_filter_texts() {
    compare::FilterTexts texts;
    for (int i = 0; i < 20; ++i) {
        std::string n = std::to_string(i);
        texts.directories += "\\NOSUCH" + n + "\\\r\n";
        texts.excluded += i < 10 ? "*.BAK" + n + "\r\n" : "TEMP" + n + ".*\r\n";
        if (i < 10) texts.included += "*.X" + n + "\r\n";
    }
    for (const char *ext : {".TXT", ".HTM", ".CPP", ".H", ".EXE", ".DLL", ".BMP", ".INI", ".DB", ".LOG"})
        texts.included += std::string("*") + ext + "\r\n";
    return texts;
}

#endif
