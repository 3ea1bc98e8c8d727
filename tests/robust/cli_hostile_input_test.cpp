// rizuvor-cli on odd names, long paths, links, locked folders, hard links,
// files it may not write and files named like its temporary copy: each gets
// a clear outcome, a skipped path says why, and no file is lost or left
// half done.
#include "cli_process.h"
#include "file_cleaner.h"
#include "job_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <memory>
#include <pwd.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// What a case lays out and what must come of it.
struct Scenario {
    std::vector<std::string> args;
    std::string workDir;              // the tree's root when empty
    std::vector<fs::path> cleaned;    // end up cleaned
    std::vector<fs::path> untouched;  // end up as they were
    int exitCode = 0;
    std::string errorSays;            // part of standard error, when it matters
    // Exactly the "rizuvor-cli: skipped PATH: REASON" lines of standard
    // error, in any order (a walk takes a folder's files as they come).
    std::vector<std::string> skipped;
    bool unprivileged = false;        // run as an ordinary user, so that permissions count
    // Takes back what the scratch folder's removal could not (mounts, file
    // flags). A case that cannot be laid out here (not root) has no args.
    std::function<void()> undo;
};

std::string skippedLine(const fs::path& path, const std::string& reason)
{
    return "rizuvor-cli: skipped " + path.string() + ": " + reason;
}

std::vector<std::string> skippedLinesOf(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("rizuvor-cli: skipped ", 0) == 0)
            lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Sets or clears a file flag such as FS_IMMUTABLE_FL; false where the file
// system has no flags.
bool setFileFlag(const fs::path& path, int flag, bool on)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | flag : flags & ~flag;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

struct HostileCase {
    const char* name;
    std::function<Scenario(const fs::path& root)> lay;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.name;
}

const Reference& sample()
{
    return referenceFor("exif_gps.jpg");
}

fs::path picture(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    placeFile(path, sample().original, 0644);
    return path;
}

Scenario oddNames(const fs::path& root, bool walk)
{
    Scenario s;
    for (const std::string& name : {std::string("with space.jpg"), std::string("new\nline.jpg"),
                                   std::string("-leading dash.jpg"), std::string("\xff\xfe latin1 \xe9.jpg"),
                                   std::string(251, 'n') + ".jpg"})
        s.cleaned.push_back(picture(root / name));
    if (walk) {
        s.args = {root.string()};
    } else {
        s.args = {"--"};
        for (const fs::path& file : s.cleaned)
            s.args.push_back(file.filename().string());  // relative: "-leading dash.jpg" stays an operand after --
    }
    return s;
}

// A path of about 4,000 characters: folders of 200 characters each.
fs::path deepFolder(const fs::path& root)
{
    fs::path dir = root;
    while (dir.string().size() < 3750)
        dir /= std::string(200, 'd');
    return dir;
}

const HostileCase kCases[] = {
    {"OddNamesInAWalk", [](const fs::path& root) { return oddNames(root, true); }},
    {"OddNamesAsOperands", [](const fs::path& root) { return oddNames(root, false); }},
    {"LeadingDashWithoutDoubleDashIsAUsageError",
     [](const fs::path& root) {
         Scenario s;
         s.untouched = {picture(root / "-x.jpg")};
         s.args = {"-x.jpg"};
         s.exitCode = 2;
         s.errorSays = "unknown option -x.jpg";
         return s;
     }},
    {"PathOf4000CharactersInAWalk",
     [](const fs::path& root) {
         Scenario s;
         s.cleaned = {picture(deepFolder(root) / "deep.jpg")};
         s.args = {root.string()};
         return s;
     }},
    {"PathOf4000CharactersAsOperand",
     [](const fs::path& root) {
         Scenario s;
         s.cleaned = {picture(deepFolder(root) / "deep.jpg")};
         s.args = {s.cleaned.front().string()};
         return s;
     }},
    {"SymbolicLinkLoops",
     [](const fs::path& root) {
         Scenario s;
         s.cleaned = {picture(root / "real.jpg")};
         fs::create_symlink("loop-b.jpg", root / "loop-a.jpg");
         fs::create_symlink("loop-a.jpg", root / "loop-b.jpg");
         fs::create_symlink(".", root / "again");
         fs::create_directory(root / "sub");
         fs::create_symlink("..", root / "sub" / "up");
         s.args = {root.string()};
         const std::string notFollowed = "a symbolic link, not followed in a directory walk";
         s.skipped = {skippedLine(root / "loop-a.jpg", notFollowed), skippedLine(root / "loop-b.jpg", notFollowed)};
         return s;
     }},
    {"LinksOutOfTheTree",
     [](const fs::path& root) {
         // A walk follows no link: a link to a file elsewhere would let
         // whoever may write the tree have any picture rewritten. It says so.
         Scenario s;
         const fs::path outside = root.parent_path() / "outside";
         s.untouched = {picture(outside / "target.jpg"), picture(outside / "folder" / "inside.jpg")};
         fs::create_directories(root);
         fs::create_symlink(outside / "target.jpg", root / "link.jpg");
         fs::create_symlink(outside / "folder", root / "folder-link");
         s.args = {root.string()};
         s.skipped = {skippedLine(root / "link.jpg", "a symbolic link, not followed in a directory walk")};
         return s;
     }},
    {"LinksFollowedWhenAsked",
     [](const fs::path& root) {
         // The target is cleaned and the link stays a link; a link to a
         // folder is still not entered.
         Scenario s;
         const fs::path outside = root.parent_path() / "outside";
         s.cleaned = {picture(outside / "target.jpg")};
         s.untouched = {picture(outside / "folder" / "inside.jpg")};
         fs::create_directories(root);
         fs::create_symlink(outside / "target.jpg", root / "link.jpg");
         fs::create_symlink(outside / "folder", root / "folder-link");
         s.args = {"--follow-links", root.string()};
         return s;
     }},
    {"LinkNamedAsOperandIsFollowed",
     [](const fs::path& root) {
         Scenario s;
         const fs::path outside = root.parent_path() / "outside";
         s.cleaned = {picture(outside / "target.jpg")};
         fs::create_symlink(outside / "target.jpg", root / "link.jpg");
         s.args = {(root / "link.jpg").string()};
         return s;
     }},
    {"OperandsThatCannotBeCleaned",
     [](const fs::path& root) {
         // Each says why, and any of them makes the status 1, as with cp.
         Scenario s;
         s.cleaned = {picture(root / "good.jpg")};
         s.untouched = {picture(root / "locked.jpg"), picture(root / "dir" / "in.jpg")};
         fs::permissions(root / "locked.jpg", fs::perms::owner_read | fs::perms::group_read);
         ::mkfifo((root / "fifo.jpg").c_str(), 0644);
         s.args = {"missing.jpg", "", "dir", "locked.jpg", "fifo.jpg", "good.jpg", "/dev/null"};
         s.exitCode = 1;
         s.skipped = {skippedLine("missing.jpg", "no such file"), skippedLine("", "empty name"),
                      skippedLine("dir", "a directory"), skippedLine("locked.jpg", "read-only"),
                      skippedLine("fifo.jpg", "not a regular file"), skippedLine("/dev/null", "not a regular file")};
         std::sort(s.skipped.begin(), s.skipped.end());
         return s;
     }},
    {"OperandThatCannotBeRead",
     [](const fs::path& root) {
         Scenario s;
         s.untouched = {picture(root / "secret.jpg")};
         fs::permissions(root / "secret.jpg", fs::perms::owner_write);
         s.args = {"secret.jpg"};
         s.exitCode = 1;
         s.skipped = {skippedLine("secret.jpg", "permission denied")};
         s.unprivileged = true;
         return s;
     }},
    {"ImmutableAndAppendOnlyOperands",
     [](const fs::path& root) {
         Scenario s;
         s.untouched = {picture(root / "immutable.jpg"), picture(root / "append.jpg")};
         s.undo = [root] {
             setFileFlag(root / "immutable.jpg", FS_IMMUTABLE_FL, false);
             setFileFlag(root / "append.jpg", FS_APPEND_FL, false);
         };
         if (!setFileFlag(root / "immutable.jpg", FS_IMMUTABLE_FL, true) ||
             !setFileFlag(root / "append.jpg", FS_APPEND_FL, true)) {
             s.args.clear();
             return s;
         }
         s.args = {"immutable.jpg", "append.jpg"};
         s.exitCode = 1;
         s.skipped = {skippedLine("append.jpg", "not permitted (immutable or append-only)"),
                      skippedLine("immutable.jpg", "not permitted (immutable or append-only)")};
         return s;
     }},
    {"OperandOnAReadOnlyMount",
     [](const fs::path& root) {
         Scenario s;
         fs::create_directories(root / "ro");
         auto mount = std::make_shared<ScratchMount>(root / "ro");
         s.undo = [mount] {};  // unmounts when the scenario goes
         if (!mount->mounted())
             return Scenario{};
         s.untouched = {picture(root / "ro" / "a.jpg")};
         if (!mount->makeReadOnly())
             return Scenario{};
         s.args = {"ro/a.jpg"};
         s.exitCode = 1;
         s.skipped = {skippedLine("ro/a.jpg", "read-only file system")};
         return s;
     }},
    {"FoldersWithoutReadOrSearchPermission",
     [](const fs::path& root) {
         // Found by the walk: said, yet no reason for a status of 1.
         Scenario s;
         s.cleaned = {picture(root / "open.jpg")};
         s.untouched = {picture(root / "unreadable" / "a.jpg"), picture(root / "unsearchable" / "b.jpg")};
         fs::permissions(root / "unreadable", fs::perms::owner_write | fs::perms::owner_exec);
         fs::permissions(root / "unsearchable", fs::perms::owner_read | fs::perms::owner_write);
         s.args = {root.string()};
         s.skipped = {skippedLine(root / "unreadable", "cannot read the directory: Permission denied"),
                      skippedLine(root / "unsearchable" / "b.jpg", "permission denied")};
         s.unprivileged = true;
         return s;
     }},
    {"UnreadableFolderNamed",
     [](const fs::path& root) {
         Scenario s;
         s.untouched = {picture(root / "shut" / "a.jpg")};
         fs::permissions(root / "shut", fs::perms::owner_write | fs::perms::owner_exec);
         s.args = {(root / "shut").string()};
         s.exitCode = 1;
         s.skipped = {skippedLine(root / "shut", "cannot read the directory: Permission denied")};
         s.unprivileged = true;
         return s;
     }},
    {"UnwritableWorkingDirectory",
     [](const fs::path& root) {
         Scenario s;
         s.untouched = {picture(root / "a.jpg")};
         fs::create_directory(root / "shut");
         fs::permissions(root / "shut", fs::perms::owner_read | fs::perms::owner_exec);
         s.args = {(root / "a.jpg").string()};
         s.workDir = (root / "shut").string();
         s.exitCode = 1;
         s.errorSays = "$.tmp";
         s.unprivileged = true;
         return s;
     }},
    {"HardLinkAsOperand",
     [](const fs::path& root) {
         // The named link gets the cleaned file; the other keeps the old one.
         Scenario s;
         s.cleaned = {picture(root / "a.jpg")};
         fs::create_hard_link(root / "a.jpg", root / "b.jpg");
         s.untouched = {root / "b.jpg"};
         s.args = {(root / "a.jpg").string()};
         return s;
     }},
    {"HardLinksInAWalk",
     [](const fs::path& root) {
         Scenario s;
         s.cleaned = {picture(root / "a.jpg"), root / "b.jpg"};
         fs::create_hard_link(root / "a.jpg", root / "b.jpg");
         s.args = {root.string()};
         return s;
     }},
    {"TemporaryCopyNameAsOperand",
     [](const fs::path& root) {
         Scenario s;
         s.untouched = {picture(root / kTempName)};
         s.args = {kTempName, (root / kTempName).string()};
         s.exitCode = 1;
         s.skipped = {skippedLine(root / kTempName, "the temporary copy $.tmp itself"),
                      skippedLine(kTempName, "the temporary copy $.tmp itself")};
         std::sort(s.skipped.begin(), s.skipped.end());
         return s;
     }},
    {"LeftTemporaryCopyInAWalkOfEveryFile",
     [](const fs::path& root) {
         // A "$.tmp" in the working directory is what a killed run left: it is
         // never cleaned as a picture, and the run clears it.
         Scenario s;
         placeFile(root / kTempName, Bytes(sample().cleaned.begin(), sample().cleaned.begin() + 100), 0600);
         s.cleaned = {picture(root / "a.jpg")};
         s.args = {"--all-files", root.string()};
         return s;
     }},
    {"TemporaryCopyNameHardLinkedToAnotherFile",
     [](const fs::path& root) {
         // A "$.tmp" that is another name of someone's file is not ours to empty.
         Scenario s;
         s.cleaned = {picture(root / "a.jpg")};
         s.untouched = {picture(root / "keep" / "bystander.jpg")};
         fs::create_hard_link(root / "keep" / "bystander.jpg", root / kTempName);
         s.args = {(root / "a.jpg").string()};
         return s;
     }},
    {"FifoAndDeviceNamedLikePictures",
     [](const fs::path& root) {
         Scenario s;
         s.cleaned = {picture(root / "a.jpg")};
         ::mkfifo((root / "fifo.jpg").c_str(), 0644);
         fs::create_symlink("/dev/zero", root / "zero.jpg");
         s.args = {root.string()};
         s.skipped = {skippedLine(root / "fifo.jpg", "not a regular file"),
                      skippedLine(root / "zero.jpg", "a symbolic link, not followed in a directory walk")};
         return s;
     }},
};

class HostileInput : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInput, GetsAClearOutcomeAndLosesNothing)
{
    ScratchDir scratch;
    const fs::path root = scratch.path() / "tree";
    fs::create_directories(root);
    const Scenario s = GetParam().lay(root);

    uid_t uid = -1;
    gid_t gid = -1;
    if (s.unprivileged && ::geteuid() == 0) {
        // Root passes every folder permission: run as nobody instead.
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            GTEST_SKIP() << "running as root and there is no user nobody to run as";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        fs::permissions(scratch.path(), fs::perms::all, fs::perm_options::add);
        for (auto it = fs::recursive_directory_iterator(scratch.path(), fs::directory_options::skip_permission_denied);
             it != fs::recursive_directory_iterator(); ++it)
            ASSERT_EQ(::lchown(it->path().c_str(), uid, gid), 0);
        ASSERT_EQ(::lchown(scratch.path().c_str(), uid, gid), 0);
    }

    const CliOutcome run = runCli(s.args, s.workDir.empty() ? root.string() : s.workDir, uid, gid);
    EXPECT_EQ(run.exitCode, s.exitCode) << run.err;
    if (!s.errorSays.empty()) {
        EXPECT_NE(run.err.find(s.errorSays), std::string::npos) << run.err;
    }
    std::vector<std::string> skipped = s.skipped;
    std::sort(skipped.begin(), skipped.end());
    EXPECT_EQ(skippedLinesOf(run.err), skipped);
    for (const fs::path& file : s.cleaned)
        EXPECT_EQ(readBytes(file), sample().cleaned) << file << " is not cleaned";
    for (const fs::path& file : s.untouched)
        EXPECT_EQ(readBytes(file), sample().original) << file << " changed";
    for (const fs::path& dir : {root, fs::path(s.workDir.empty() ? root : fs::path(s.workDir))}) {
        std::error_code ec;
        const bool tempNamedFile = std::any_of(s.untouched.begin(), s.untouched.end(),
                                               [&](const fs::path& f) { return f == dir / kTempName; });
        if (!tempNamedFile) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(dir / kTempName, ec))) << "a temporary copy stayed in " << dir;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, HostileInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rizuvor::test
