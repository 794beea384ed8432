#pragma once
// Where the privacy and rating controls lead: the address the settings (or remote configuration) give,
// else for the privacy policy the page that ships with the game; "" when there is none, and then the
// control is hidden.
#include <string>

namespace Addresses {
std::string PrivacyPolicy();
std::string Rating();
}  // namespace Addresses
