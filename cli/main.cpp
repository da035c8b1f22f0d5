// tarvik: the comparer on the command line.
#include "cli/cli.h"
#include "platform/platform.h"

int main(int argc, char **argv) {
    cli::Console console;
    console.err_is_terminal = platform::stderr_is_terminal();
    return cli::run(std::vector<std::string>(argv + 1, argv + argc), console);
}
