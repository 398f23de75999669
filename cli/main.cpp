#include "cli/Command.h"

#include "engine/NumericLocale.h"

#include <clocale>
#include <cstdio>

#include <langinfo.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    std::setlocale(LC_ALL, "");
    ovel::cli::Environment environment;
    environment.separators = ovel::engine::numericSeparators();
    environment.charset = nl_langinfo(CODESET);
    environment.outputIsTerminal = isatty(STDOUT_FILENO) == 1;

    // A large buffer for long runs over standard input; flushed per line
    // when that is asked for.
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return ovel::cli::run(arguments, environment, STDIN_FILENO, stdout, stderr);
}
