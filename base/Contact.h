#pragma once

#include "base/TranslatableText.h"

#include <string>
#include <string_view>

// Who stands behind Pelmar Ovel and where to find them. The About dialog shows
// these (the converter hands them to it) and `ovel --help` names them, so
// they live in one place.
namespace ovel::contact {

// One address serves as the mail link's text, the mail recipient and the payee.
inline constexpr std::string_view EMail = "pelmar.ovel@example.com";

// The home page as the link shows it: host and path, no scheme.
inline constexpr std::string_view HomePage = "www.example.com/pelmar-ovel";

// Shown in the user's language, where the window has it.
inline constexpr std::string_view CreditsEntry =
    OVEL_TRANSLATABLE("TqvAboutForm", "Dedicated to Tamara, who counted every byte");

// Percent-encodes a query value the way the payment service's own buttons do:
// letters, digits and the underscore stay, every other byte becomes %xx in
// lower-case hex ("a.b@c" -> "a%2eb%40c").
std::string encodeQueryValue(std::string_view value);

// "mailto:<address>?subject=Pelmar Ovel"
std::string mailToAddress(std::string_view address = EMail);

// "http://" followed by the home page's host and path.
std::string homePageUrl(std::string_view hostAndPath = HomePage);

// The buy-now address of the payment service for one licence, paid to payee.
std::string paymentUrl(std::string_view payee = EMail);

} // namespace ovel::contact
