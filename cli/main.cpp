#include "Command.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>

#include <langinfo.h>

namespace {

bool writeAll(std::FILE *stream, const std::string &text)
{
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size()
        && std::fflush(stream) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    using ovel::engine::separatorFromSetting;
    const ovel::engine::Separators locale{
        separatorFromSetting(nl_langinfo(RADIXCHAR), "."),
        separatorFromSetting(nl_langinfo(THOUSEP), ","),
    };

    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const ovel::cli::Outcome outcome = ovel::cli::run(arguments, locale);

    if (!writeAll(stdout, outcome.out)) {
        std::fprintf(stderr, "ovel: cannot write the listing: %s\n", std::strerror(errno));
        return ovel::cli::Failure;
    }
    writeAll(stderr, outcome.err);
    return outcome.status;
}
