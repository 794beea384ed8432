#pragma once
// Files of a test:
//   FreshDir(tag)  a new empty folder of its own under the system's temporary folder ("nubra-TAG-XXXXXX",
//                  made by mkdtemp, so parallel test processes never share one); nothing removes it but
//                  the caller.
//   ReadAll(path)  the whole file as bytes; "" if it cannot be read.
#include <string>

std::string FreshDir(const std::string& tag);
std::string ReadAll(const std::string& path);
