// Replacing a whole file: by rename where that keeps what the file is, else in place; the old content
// survives every failure and no temporary file stays behind.
#include <qvplatform/file_writer.h>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/without_privileges.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using qv::files::replaceWholeFile;
using qvtest::TempDir;

std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat attributes(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

TEST(FileWriter, ANewFileAndAReplacedOneAreWholeAndAlone) {
    TempDir dir;
    ASSERT_TRUE(replaceWholeFile(dir.file("sub/new.txt"), "first"));
    const ino_t first = attributes(dir.file("sub/new.txt")).st_ino;
    ASSERT_TRUE(replaceWholeFile(dir.file("sub/new.txt"), "second, longer"));
    EXPECT_EQ(TempDir::read(dir.file("sub/new.txt")), "second, longer");
    EXPECT_NE(attributes(dir.file("sub/new.txt")).st_ino, first) << "replaced by a rename";
    EXPECT_EQ(entries(dir.file("sub")), std::vector<std::string>{"new.txt"});
}

TEST(FileWriter, HardLinksGoOnSharingTheFile) {
    TempDir dir;
    const std::string file = dir.write("a.qvm", "old content");
    std::filesystem::create_hard_link(file, dir.file("b.qvm"));
    ASSERT_TRUE(replaceWholeFile(file, "new"));
    EXPECT_EQ(TempDir::read(dir.file("b.qvm")), "new");
    EXPECT_EQ(attributes(file).st_ino, attributes(dir.file("b.qvm")).st_ino);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.qvm", "b.qvm"}));
}

TEST(FileWriter, AFailedWriteInPlaceLeavesTheOldContent) {
    TempDir dir;
    const std::string file = dir.write("a.qvm", "old content");
    std::filesystem::create_hard_link(file, dir.file("b.qvm"));
    {
        const qvtest::FileSizeLimit full(1000);
        EXPECT_FALSE(replaceWholeFile(file, std::string(5000, 'x')));
    }
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.qvm", "b.qvm"}));
}

TEST(FileWriter, AFailedReplacementLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string file = dir.write("a.qvm", "old content");
    {
        const qvtest::FileSizeLimit full(1000);
        EXPECT_FALSE(replaceWholeFile(file, std::string(5000, 'x')));
    }
    EXPECT_EQ(TempDir::read(file), "old content");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"a.qvm"});
}

TEST(FileWriter, AnotherUsersFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a file away";
    }
    TempDir dir;
    const std::string file = dir.write("theirs.qvm", "old");
    ASSERT_EQ(::chown(file.c_str(), qvtest::kNobody, qvtest::kNobody), 0);
    ::chmod(file.c_str(), 0640);
    ASSERT_TRUE(replaceWholeFile(file, "new"));
    const struct stat info = attributes(file);
    EXPECT_EQ(info.st_uid, qvtest::kNobody);
    EXPECT_EQ(info.st_gid, qvtest::kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(TempDir::read(file), "new");
}

TEST(FileWriter, ExtendedAttributesAreKept) {
    TempDir dir;
    const std::string file = dir.write("tagged.qvm", "old");
    if (::setxattr(file.c_str(), "user.quorvex.test", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "the folder's file system takes no user attributes";
    }
    ASSERT_TRUE(replaceWholeFile(file, "new"));
    char value[16] = {};
    EXPECT_EQ(::getxattr(file.c_str(), "user.quorvex.test", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
    EXPECT_EQ(TempDir::read(file), "new");
}

// What a user who may not give files away, or may not write the folder, still saves.
TEST(FileWriter, WithoutPrivilegesWritableFilesAreWrittenInPlace) {
    TempDir dir;
    // Made by root when the test runs as root: a file the user may write but not own.
    const std::string shared = dir.write("shared.qvm", "old shared");
    ::chmod(shared.c_str(), 0666);
    const uid_t sharedOwner = attributes(shared).st_uid;
    EXPECT_EQ(qvtest::withoutPrivileges(
                  dir.path(),
                  [&]() -> std::string {
                      const std::string folder = dir.file("ro");
                      std::filesystem::create_directory(folder);
                      const std::string file = dir.write("ro/mine.qvm", "old mine, longer than the new");
                      ::chmod(folder.c_str(), 0500);
                      const bool mine = replaceWholeFile(file, "new mine");
                      const bool created = replaceWholeFile(folder + "/other.qvm", "x");
                      bool failedInPlace = false;
                      {
                          const qvtest::FileSizeLimit full(1000);
                          failedInPlace = !replaceWholeFile(file, std::string(5000, 'x'));
                      }
                      const auto left = entries(folder);
                      ::chmod(folder.c_str(), 0700);
                      if (!mine || TempDir::read(file) != "new mine") {
                          return "a writable file in an unwritable folder was not written";
                      }
                      if (created || !failedInPlace || left != std::vector<std::string>{"mine.qvm"}) {
                          return "a new file was made, a failure reported success, or something was left";
                      }
                      if (!replaceWholeFile(shared, "new shared") || TempDir::read(shared) != "new shared") {
                          return "a writable file of another owner was not written";
                      }
                      return attributes(shared).st_uid == sharedOwner ? "" : "the owner changed";
                  }),
              "");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"ro", "shared.qvm"}));
}

} // namespace
