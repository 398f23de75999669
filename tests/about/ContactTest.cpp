/*
 * Checks the web and mail addresses that the contact code builds, comparing whole strings so that
 * a change in parameter order or escaping shows up. The payment tests see encoded values inside a
 * full address, while the table of cases runs the encoder alone.
 */
#include "base/Contact.h"
#include "tests/TestNames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace ovel::contact;

TEST(Contact, PaymentAddressForTheContactAddress)
{
    EXPECT_EQ(paymentUrl(),
              "https://www.paypal.com/cgi-bin/webscr?cmd=_xclick"
              "&business=pelmar%2eovel%40example%2ecom&item_name=Pelmar%20Ovel&amount=5%2e00"
              "&no_shipping=2&no_note=1&currency_code=USD&bn=PP%2dBuyNowBF&charset=UTF%2d8");
}

TEST(Contact, PaymentAddressEncodesAnyPayee)
{
    // Raw & and = would end the value and start another parameter, so the payee has to arrive as
    // a%2bb%26c%3dd%40x%2eorg.
    EXPECT_EQ(paymentUrl("a+b&c=d@x.org"),
              "https://www.paypal.com/cgi-bin/webscr?cmd=_xclick"
              "&business=a%2bb%26c%3dd%40x%2eorg&item_name=Pelmar%20Ovel&amount=5%2e00"
              "&no_shipping=2&no_note=1&currency_code=USD&bn=PP%2dBuyNowBF&charset=UTF%2d8");
}

TEST(Contact, MailAndHomePageAddresses)
{
    // The blank in the subject stays a blank here, unlike the %20 in the payment address.
    EXPECT_EQ(mailToAddress(), "mailto:pelmar.ovel@example.com?subject=Pelmar Ovel");
    EXPECT_EQ(homePageUrl(), "http://www.example.com/pelmar-ovel");
    EXPECT_EQ(homePageUrl("example.org/x"), "http://example.org/x");
}

struct EncodeCase
{
    const char *name;
    std::string input;
    std::string encoded;
};

// The expected text, which is plain ASCII, shows what a row is about.
void PrintTo(const EncodeCase &c, std::ostream *out)
{
    *out << '"' << c.encoded << '"';
}

class EncodeQueryValue : public testing::TestWithParam<EncodeCase>
{
};

TEST_P(EncodeQueryValue, KeepsOnlyLettersDigitsAndUnderscore)
{
    EXPECT_EQ(encodeQueryValue(GetParam().input), GetParam().encoded);
}

// UTF-8 is encoded byte by byte, so one two-byte letter gives %c3%a9. The NUL row passes the
// length 2, since a string made from the bare literal would end at the NUL and be empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeQueryValue,
    testing::Values(EncodeCase{"Empty", "", ""}, EncodeCase{"LettersDigitsUnderscore", "Az09_", "Az09_"},
                    EncodeCase{"Blank", "a b", "a%20b"}, EncodeCase{"Punctuation", ".-@~", "%2e%2d%40%7e"},
                    EncodeCase{"PercentSign", "%", "%25"}, EncodeCase{"Utf8", "\xC3\xA9", "%c3%a9"},
                    EncodeCase{"NulAndDelete", std::string("\0\x7F", 2), "%00%7f"}),
    ovel::test::RowName());

} // namespace
