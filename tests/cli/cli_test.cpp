/*
 * End-to-end tests that run the built rizuvor-cli as a child process in a fresh temporary
 * directory, then check its exit status, standard output, standard error and the files left
 * behind. Under --report, output gives a line per file, then a size summary; standard error
 * carries the counters and the final status line. Texts follow the locale, Russian unless an
 * English one is set. Inputs come from the jpeg and gif fixture helpers and are named relative to
 * the working directory, so report lines show the names as given.
 */
#include "file_cleaner.h"
#include "fixtures.h"
#include "process.h"
#include "program_info.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace rizuvor::test {
namespace {

namespace fs = std::filesystem;

// Cleaning this file must leave exactly jpeg::baseline(), which several cases compare against.
const Bytes kJunkyJpeg = jpeg::baselineWith(jpeg::segmentOfLength(0xE1, 98));  // removes 100
// Dropping the "hello" comment block removes 9 bytes: introducer and label, one size byte, five
// data bytes and the zero terminator, leaving gif::minimal().
const Bytes kCommentedGif = gif::header() + gif::comment("hello") + gif::image() + gif::trailer();

ProcessResult cli(const std::vector<std::string>& args, const std::string& cwd)
{
    std::vector<std::string> argv{RIZUVOR_CLI};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, cwd);
}

class Cli : public testing::Test {
protected:
    std::string make(const std::string& name, const Bytes& bytes) { return dir.makeFile(name, bytes); }
    TempDir dir;
};

TEST_F(Cli, ReportsEachFileThenTheSummary)
{
    make("a.jpg", kJunkyJpeg);
    make("b.gif", gif::minimal());
    make("c.gif", kCommentedGif);
    make("notes.txt", ascii("plain text, no picture in it"));
    // missing.jpg does not exist and notes.txt holds no picture; the run still goes on to c.gif
    // and reports in argument order.
    const ProcessResult r = cli({"--report", "a.jpg", "b.gif", "notes.txt", "c.gif", "missing.jpg"}, dir.path());
    // A path given that could not be cleaned makes the status 1, as with cp.
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // The total counts only the three pictures; notes.txt adds nothing to it.
    const auto total = kJunkyJpeg.size() + gif::minimal().size() + kCommentedGif.size();
    // b.gif had nothing to remove and reads "none"; the 109 removed are 100 from a.jpg plus 9 from
    // c.gif.
    EXPECT_EQ(r.out, "Del: 100 - a.jpg\n"
                     "none - b.gif\n"
                     "Del: 9 - c.gif\n"
                     "Общий размер: " + std::to_string(total) + " байт - 0 КБ\n"
                     "Удаленно: 109 байт - 0 КБ\n"
                     "---------\n");
    // Four files were found (the missing one is not counted) and two were changed; the skip
    // message comes before the counters.
    EXPECT_EQ(r.err, "rizuvor-cli: skipped missing.jpg: no such file\n"
                     "Обнаруженно файлов:4\nОбработано файлов:2\nОбработка файлов завершенна\n");
    EXPECT_EQ(readFile(dir / "a.jpg"), jpeg::baseline());
    EXPECT_EQ(readFile(dir / "c.gif"), gif::minimal());
    // Each file is replaced through a temporary copy named kTempName, which must be gone after the
    // run.
    EXPECT_FALSE(fs::exists(dir / kTempName));
}

TEST_F(Cli, WithoutReportPrintsOnlyTheSummary)
{
    make("a.jpg", kJunkyJpeg);
    const ProcessResult r = cli({"a.jpg"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Общий размер: " + std::to_string(kJunkyJpeg.size()) +
                         " байт - 0 КБ\nУдаленно: 100 байт - 0 КБ\n---------\n");
}

TEST_F(Cli, WalksADirectoryWithoutSeparator)
{
    // The uppercase .JPG is still taken as a picture, while c.bin is left out by its extension.
    make("tree/a.JPG", kJunkyJpeg);
    make("tree/sub/b.gif", kCommentedGif);
    make("tree/c.bin", kJunkyJpeg);
    ProcessResult r = cli({"--report", "tree"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // In directory mode the summary ends without the dashed separator line that file mode prints.
    EXPECT_EQ(r.out, "Del: 100 - tree/a.JPG\nDel: 9 - tree/sub/b.gif\n"
                     "Общий размер: " + std::to_string(kJunkyJpeg.size() + kCommentedGif.size()) +
                         " байт - 0 КБ\nУдаленно: 109 байт - 0 КБ\n");
    // Directory mode prints a different completion line from file mode.
    EXPECT_EQ(r.err, "Обнаруженно файлов:2\nОбработано файлов:2\nОбработка каталогов завершенна\n");
    EXPECT_EQ(readFile(dir / "tree/c.bin"), kJunkyJpeg);

    // --all-files, a usage error with plain files, also cleans c.bin here; the trailing slash on
    // the directory is accepted.
    r = cli({"--report", "--all-files", "tree/"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Del: 100 - tree/c.bin\n"), std::string::npos) << r.out;
}

TEST_F(Cli, DryRunChangesNothing)
{
    make("a.jpg", kJunkyJpeg);
    // Eight bytes follow the GIF trailer, so a real run would remove 8.
    make("b.gif", gif::minimal() + ascii("trailing"));
    const ProcessResult r = cli({"--report", "--dry-run", "a.jpg", "b.gif"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    // The report still shows what a real run would remove.
    EXPECT_EQ(r.out.substr(0, r.out.find("Общий")), "Del: 100 - a.jpg\nDel: 8 - b.gif\n");
    EXPECT_EQ(readFile(dir / "a.jpg"), kJunkyJpeg);
    EXPECT_EQ(readFile(dir / "b.gif"), gif::minimal() + ascii("trailing"));
    EXPECT_FALSE(fs::exists(dir / kTempName));
}

TEST_F(Cli, TakesNamesThatLookLikeOptionsAfterDoubleDash)
{
    make("-odd name.jpg", kJunkyJpeg);
    // Without "--" this name would be rejected as an unknown option.
    const ProcessResult r = cli({"--report", "--", "-odd name.jpg"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Del: 100 - -odd name.jpg");
}

TEST_F(Cli, ReportLineOfANameWithANewlineStaysOneLine)
{
    make("new\nline.jpg", kJunkyJpeg);
    const ProcessResult r = cli({"--report", "new\nline.jpg"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The newline in the name is printed as backslash-n, so one file stays one report line; the
    // file itself is still cleaned.
    EXPECT_EQ(r.out.substr(0, r.out.find("Общий")), "Del: 100 - new\\nline.jpg\n");
    EXPECT_EQ(readFile(dir / "new\nline.jpg"), jpeg::baseline());
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

// Test names carry the case's name; the value itself would be bytes.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Reuses Cli's temporary directory and make helper for each parameter.
class CliUsage : public Cli, public testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsage, IsAUsageError)
{
    make("a.jpg", kJunkyJpeg);
    const ProcessResult r = cli(GetParam().args, dir.path());
    // Status 2 marks a usage error, unlike 1 for a file that could not be cleaned.
    EXPECT_EQ(r.exitCode, 2);
    // The tests' locale is not English: the usage is the Russian one.
    EXPECT_NE(r.err.find("Использование: rizuvor-cli"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(readFile(dir / "a.jpg"), kJunkyJpeg);
}

INSTANTIATE_TEST_SUITE_P(Cli, CliUsage,
                         testing::Values(UsageCase{"NoOperands", {}}, UsageCase{"UnknownOption", {"--fast", "a.jpg"}},
                                         UsageCase{"AllFilesWithFiles", {"--all-files", "a.jpg"}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HelpCase {
    const char* name;
    std::vector<std::string> locale;  // env arguments
    const char* exitStatusHeading;
};

class CliHelp : public testing::TestWithParam<HelpCase> {
protected:
    TempDir dir;
};

TEST_P(CliHelp, ExplainsInTheUsersLanguageAndSucceeds)
{
    // env -u clears each locale variable the child could inherit, so only the case's own settings
    // apply.
    std::vector<std::string> argv{"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG"};
    argv.insert(argv.end(), GetParam().locale.begin(), GetParam().locale.end());
    argv.insert(argv.end(), {RIZUVOR_CLI, "--help"});
    const ProcessResult r = runProcess(argv, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("--dry-run"), std::string::npos);
    EXPECT_NE(r.out.find(GetParam().exitStatusHeading), std::string::npos) << r.out;
}

// With no language set the help is Russian; LC_MESSAGES=en_GB wins over a Russian LANG.
INSTANTIATE_TEST_SUITE_P(Cli, CliHelp,
                         testing::Values(HelpCase{"NoLanguageSet", {}, "Код завершения"},
                                         HelpCase{"Russian", {"LANG=ru_RU.UTF-8"}, "Код завершения"},
                                         HelpCase{"English", {"LANG=en_US.UTF-8"}, "Exit status"},
                                         HelpCase{"EnglishMessagesOnly", {"LANG=ru_RU.UTF-8", "LC_MESSAGES=en_GB.UTF-8"},
                                                  "Exit status"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cli, EnglishLocaleGetsEnglishTexts)
{
    make("a.jpg", kJunkyJpeg);
    // Empty LC_ALL and LC_MESSAGES leave LANG to pick the language.
    const ProcessResult r = runProcess({"env", "LC_ALL=", "LC_MESSAGES=", "LANG=en_US.UTF-8", RIZUVOR_CLI, "--report", "a.jpg"},
                                       dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(r.out.find("Del: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Removed: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Total size: "), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Files found:1\nFiles cleaned:1\nCleaning files finished\n"), std::string::npos) << r.err;
    // No Russian unit word may remain anywhere in the output.
    EXPECT_EQ(r.out.find("байт"), std::string::npos) << r.out;
}

TEST_F(Cli, VersionIsTheProjects)
{
    const ProcessResult r = cli({"--version"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, std::string("rizuvor-cli ") + kProgramVersion + "\n");
    EXPECT_TRUE(r.err.empty());
}

TEST_F(Cli, ErrorEndsTheRunWithStatusOne)
{
    make("a.jpg", kJunkyJpeg);
    // A directory at the temporary name makes creating the copy fail before a.jpg is touched.
    fs::create_directory(dir / kTempName);  // the copy cannot be made
    const ProcessResult r = cli({"--report", "a.jpg"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    // The error is the final status: the counters come before it, and
    // nothing says the run completed.
    EXPECT_EQ(r.err, "Обнаруженно файлов:0\nОбработано файлов:0\nCannot create $.tmp: Is a directory.\n");
    // The summary separator still reaches standard output despite the error.
    EXPECT_NE(r.out.find("---------"), std::string::npos);
    EXPECT_EQ(readFile(dir / "a.jpg"), kJunkyJpeg);
}

TEST_F(Cli, InterruptStopsAfterTheFileInHand)
{
    std::vector<std::string> args{RIZUVOR_CLI, "--report"};
    // Four thousand files keep the run going long enough for the signal to land part-way through.
    for (int i = 0; i < 4000; ++i) {
        const std::string name = "f" + std::to_string(i) + ".jpg";
        make(name, kJunkyJpeg);
        args.push_back(name);
    }
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    // In the child, standard output goes to the pipe and standard error to err.txt inside dir;
    // _exit keeps the forked copy from running the test framework's own exit work.
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        if (::chdir(dir.path().c_str()) != 0 || !std::freopen("err.txt", "w", stderr))
            ::_exit(127);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    // The parent has closed its write end, so fgets sees end of file once the child exits.
    FILE* lines = ::fdopen(out[0], "r");
    char line[512];
    // The first report line shows cleaning has begun before SIGINT is sent.
    ASSERT_TRUE(std::fgets(line, sizeof line, lines));  // it is at work
    ::kill(pid, SIGINT);
    // count starts at 1 for the line already read; each further "Del: " line adds one.
    int count = 1;
    while (std::fgets(line, sizeof line, lines))
        if (std::string(line).rfind("Del: ", 0) == 0)
            ++count;
    std::fclose(lines);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // An interrupt is not a failure: the file in hand is finished and the status is 0.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(count, 4000);
    const Bytes err = readFile(dir / "err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("Обработка файлов прервана"), std::string::npos);
    // Every file reported is clean, the next one is untouched.
    EXPECT_EQ(readFile(dir / ("f" + std::to_string(count - 1) + ".jpg")), jpeg::baseline());
    EXPECT_EQ(readFile(dir / ("f" + std::to_string(count) + ".jpg")), kJunkyJpeg);
    EXPECT_FALSE(fs::exists(dir / kTempName));
}

}  // namespace
}  // namespace rizuvor::test
