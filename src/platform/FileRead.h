#pragma once
// Whole-file reads through C stdio: C++ file streams would bring their locale machinery (a large part
// of the browser download) for nothing more than this.
#include <cstddef>
#include <cstdint>
#include <string>

// Reads the file at path into out. False when it cannot be opened or a read fails (out is then empty).
// At most maxBytes + 1 bytes are read, so a caller that caps a file can tell a longer one.
bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX - 1);
