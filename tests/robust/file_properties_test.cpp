// A cleaned file keeps exactly its ACL and extended attributes, and takes
// none from where its copy was made (a default ACL there would widen who
// may read it). getfacl and getfattr are the judges.
#include "cli_process.h"
#include "job_harness.h"
#include "process.h"

#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rizuvor::test {
namespace {

// Runs a setup command; a non-zero exit records a fatal failure naming the program and its
// standard error. ASSERT in a helper only leaves this function.
void run(const std::vector<std::string>& argv)
{
    const ProcessResult r = runProcess(argv);
    ASSERT_EQ(r.exitCode, 0) << argv.front() << ": " << r.err;
}

// What getfacl and getfattr say of a file, its name left out.
std::string propertiesOf(const fs::path& file)
{
    // --omit-header leaves out the header that names the file, so outputs for the same file
    // compare equal before and after.
    const ProcessResult acl = runProcess({"getfacl", "--omit-header", "--absolute-names", file.string()});
    const ProcessResult xattrs =
        runProcess({"getfattr", "--dump", "--match=-", "--absolute-names", "--encoding=hex", file.string()});
    std::string attributes;
    for (std::size_t at = 0; at < xattrs.out.size();) {
        const std::size_t end = xattrs.out.find('\n', at);
        const std::string line = xattrs.out.substr(at, end - at);
        // The "# file:" line carries the path, so it is dropped and only attribute lines are
        // compared.
        if (line.rfind("# file:", 0) != 0)
            attributes += line + "\n";
        // A last line without a newline ends the loop by jumping to the end of the output.
        at = end == std::string::npos ? xattrs.out.size() : end + 1;
    }
    return acl.out + "--\n" + attributes;
}

// One way of giving the file, or the places around it, ACLs or attributes.
struct PropertyCase {
    const char* name;
    // Gives the file, its folder or the working directory what is to be kept or not taken.
    std::function<void(const fs::path& file, const fs::path& work)> lay;
};

// Lets gtest print a case by its name in test messages.
void PrintTo(const PropertyCase& c, std::ostream* os)
{
    *os << c.name;
}

// The default-ACL cases set what files newly made in the working directory or in the picture's
// folder would inherit. The test passes only if the cleaned file takes none of it.
const PropertyCase kCases[] = {
    {"DefaultAclOnTheWorkingDirectory",
     [](const fs::path&, const fs::path& work) { run({"setfacl", "-d", "-m", "u:nobody:rwx", work.string()}); }},
    {"DefaultAclOnThePicturesFolder",
     [](const fs::path& file, const fs::path&) {
         run({"setfacl", "-d", "-m", "u:nobody:rwx", file.parent_path().string()});
     }},
    {"AclOnTheFile", [](const fs::path& file, const fs::path&) { run({"setfacl", "-m", "u:nobody:r", file.string()}); }},
    {"UserAttributes",
     [](const fs::path& file, const fs::path&) {
         run({"setfattr", "-n", "user.comment", "-v", "kept", file.string()});
         run({"setfattr", "-n", "user.xdg.origin.url", "-v", "https://photos.test/1", file.string()});
     }},
    {"AllOfThem",
     [](const fs::path& file, const fs::path& work) {
         // Combines both default ACLs with an ACL on the file and a user attribute.
         run({"setfacl", "-d", "-m", "u:nobody:rwx", work.string()});
         run({"setfacl", "-d", "-m", "g:nogroup:rx", file.parent_path().string()});
         run({"setfacl", "-m", "u:nobody:rw,g:nogroup:r", file.string()});
         run({"setfattr", "-n", "user.comment", "-v", "kept", file.string()});
     }},
};

enum class Place { SameFileSystem, OtherFileSystem };
enum class User { Current, Nobody };

// Parameters: which properties are set, where the working directory lies, and which user runs the
// cleaner.
class FileProperties : public ::testing::TestWithParam<std::tuple<PropertyCase, Place, User>> {};

TEST_P(FileProperties, AreKeptExactlyByTheCleanedFile)
{
    const auto& [c, place, user] = GetParam();
    if (!haveProgram("getfacl") || !haveProgram("setfattr"))
        GTEST_SKIP() << "getfacl and setfattr (Debian's acl and attr) are missing";
    // A uid of -1 makes runCli keep the current user.
    uid_t uid = -1;
    gid_t gid = -1;
    if (user == User::Nobody) {
        const passwd* nobody = ::getpwnam("nobody");
        // Switching users needs root; without root, or without a "nobody" account, the case is
        // skipped.
        if (::geteuid() != 0 || !nobody)
            GTEST_SKIP() << "only root can run the cleaner as another user";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    ScratchDir pictures;
    std::unique_ptr<ScratchDir> other;
    // The working directory goes on the second file system, on a different device from the
    // picture.
    if (place == Place::OtherFileSystem) {
        const fs::path base = otherFileSystemBase();
        if (base.empty())
            GTEST_SKIP() << "no second writable file system";
        other = std::make_unique<ScratchDir>(base);
    }
    // work sits under the second scratch directory when there is one, and otherwise beside
    // "photos" in the same one.
    const fs::path work = (other ? other->path() : pictures.path()) / "work";
    const fs::path file = pictures.path() / "photos" / "a.jpg";
    fs::create_directories(work);
    fs::create_directories(file.parent_path());
    const Reference& reference = referenceFor("exif_gps.jpg");
    placeFile(file, reference.original, 0640);
    if (user == User::Nobody) {
        // work.parent_path() is the scratch root holding work, so nobody owns every folder the
        // cleaner touches as well as the file.
        for (const fs::path& path : {pictures.path(), file.parent_path(), file, work, work.parent_path()})
            ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    }
    // Properties are set after the chown and read right after, so before holds exactly what the
    // cleaned file must still show.
    c.lay(file, work);
    const std::string before = propertiesOf(file);
    const std::uint32_t modeBefore = modeOf(file);

    const CliOutcome outcome = runCli({"--report", file.string()}, work.string(), uid, gid);

    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(readBytes(file), reference.cleaned);
    // Compared as whole text, so a gained ACL entry and a lost attribute both fail.
    EXPECT_EQ(propertiesOf(file), before);
    EXPECT_EQ(modeOf(file), modeBefore);
}

INSTANTIATE_TEST_SUITE_P(Acl, FileProperties,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Place::SameFileSystem, Place::OtherFileSystem),
                                            ::testing::Values(User::Current, User::Nobody)),
                         [](const auto& info) {
                             // A name looks like "AclOnTheFile_OtherFileSystem_AsNobody"; the
                             // current user adds no suffix.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Place::SameFileSystem ? "_SameFileSystem"
                                                                                      : "_OtherFileSystem") +
                                    (std::get<2>(info.param) == User::Current ? "" : "_AsNobody");
                         });

}  // namespace
}  // namespace rizuvor::test
