// The arguments come as UTF-16 and go to the engine as UTF-8; what the
// program writes is UTF-8, which the console is told to expect for the
// program's run.
#include "cli_main.h"
#include "win32_path.h"

#include <windows.h>

namespace {

class ConsoleCodePage {
public:
    ConsoleCodePage() : previous_(::GetConsoleOutputCP()) { ::SetConsoleOutputCP(CP_UTF8); }
    ~ConsoleCodePage()
    {
        if (previous_ != 0)
            ::SetConsoleOutputCP(previous_);
    }
    ConsoleCodePage(const ConsoleCodePage&) = delete;
    ConsoleCodePage& operator=(const ConsoleCodePage&) = delete;

private:
    UINT previous_;
};

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    const ConsoleCodePage utf8;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(rizuvor::narrowed(argv[i]));
    return rizuvor::cliMain(arguments);
}
