/*
 * Builds the mail, home page and payment links from the contact texts, passing each value of the
 * payment link through encodeQueryValue.
 */
#include "base/Contact.h"

#include "base/Product.h"

namespace ovel::contact {

namespace {
using base::ProductName;
}

std::string encodeQueryValue(std::string_view value)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    // Room for the worst case, where every byte becomes three characters.
    out.reserve(value.size() * 3);
    for (const char c : value) {
        // A plain char may be signed: byte 0xE9 would then be negative and index outside hex.
        // Unsigned, it gives 14 and 9, so "%e9".
        const auto byte = static_cast<unsigned char>(c);
        // Compared as byte ranges, so the locale has no say in what counts as a letter.
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
                          || (byte >= '0' && byte <= '9') || byte == '_';
        if (kept) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

std::string mailToAddress(std::string_view address)
{
    std::string url = "mailto:";
    url += address;
    url += "?subject=";
    url += ProductName;
    return url;
}

std::string homePageUrl(std::string_view hostAndPath)
{
    std::string url = "http://";
    url += hostAndPath;
    return url;
}

std::string paymentUrl(std::string_view payee)
{
    struct Field
    {
        std::string_view key;
        std::string value;
    };
    // The service expects exactly these parameters, in this order.
    const Field fields[] = {
        {"cmd", "_xclick"},
        {"business", std::string(payee)},
        {"item_name", std::string(ProductName)},
        {"amount", "5.00"},
        {"no_shipping", "2"},
        {"no_note", "1"},
        {"currency_code", "USD"},
        {"bn", "PP-BuyNowBF"},
        {"charset", "UTF-8"},
    };
    std::string url = "https://www.paypal.com/cgi-bin/webscr";
    // The first field follows '?', each later one '&': "?cmd=_xclick&business=...".
    char separator = '?';
    for (const Field &field : fields) {
        url += separator;
        url += field.key;
        url += '=';
        // Only the value is encoded ("5.00" becomes "5%2e00"); a key goes in as written, so it
        // must be plain query text.
        url += encodeQueryValue(field.value);
        separator = '&';
    }
    return url;
}

} // namespace ovel::contact
