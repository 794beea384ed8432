/*
 * Creates unique temporary folders and reads whole files for tests, ending the process if a folder
 * cannot be made.
 */
#include "support/TestFiles.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

std::string FreshDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("nubra-" + tag + "-XXXXXX")).string();
    // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
    // copy.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (!::mkdtemp(path.data())) {
        // Every test after this would fail for a reason far from here.
        std::perror(("mkdtemp " + pattern).c_str());
        std::abort();
    }
    return path.data();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
