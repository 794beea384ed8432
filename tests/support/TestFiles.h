#pragma once
// Files of a test:
//   FreshDir(tag)  a new empty folder of its own under the system's temporary folder ("nubra-TAG-XXXXXX",
//                  made by mkdtemp, so parallel test processes never share one). The process that made it
//                  removes it, with whatever is inside, when it exits normally; a caller may remove it
//                  earlier.
//   RemoveTree(p)  removes p and everything under it, folders a test made read-only included; false if
//                  something stayed.
//   ReadAll(path)  the whole file as bytes; "" if it cannot be read.
#include <string>

std::string FreshDir(const std::string& tag);
bool RemoveTree(const std::string& path);
std::string ReadAll(const std::string& path);
