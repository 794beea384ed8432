#pragma once
// Whole-file reads through C stdio: C++ file streams would bring their locale machinery (a large part
// of the browser download) for nothing more than this.
#include <cstddef>
#include <cstdint>
#include <string>

// Reads the file at path into out. False when it cannot be opened or a read fails (out is then empty).
// At most maxBytes + 1 bytes are read, so a caller that caps a file can tell a longer one.
bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes = SIZE_MAX - 1);

// A file named by someone else (a file:// address): only a regular file is read, and nothing waits on
// one that is not (a FIFO, a device, a folder), so an address cannot hold the frame loop.
enum class FileReadResult { Ok, Unreadable, NotRegular, TooLarge };
// Reads at most maxBytes of the regular file at path into out; why names a failure in one line.
FileReadResult ReadRegularFile(const std::string& path, std::string& out, size_t maxBytes, std::string& why);

// The local path a file:// address names: "file:///p" or "file://localhost/p", %XX escapes decoded.
// False for another host, a relative path, an escaped NUL or a bad escape.
bool FileAddressPath(const std::string& url, std::string& path);
