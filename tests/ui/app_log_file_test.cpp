// The log file: emptied by mode 1, appended to line by line, and silent when it cannot be written.
#include "app/log_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(LogFile, ModeOneEmptiesAndLinesAreAppendedWithLineBreaks) {
    qvtest::TempDir dir;
    const std::string path = dir.write("Quorvex.log", "old line\n");
    CLogFile log;
    EXPECT_EQ(log.Open(1, path), 0);
    EXPECT_EQ(qvtest::TempDir::read(path), "");
    EXPECT_EQ(log.WriteLine("Quorvex LogFile Created!"), 1);
    EXPECT_EQ(log.WriteLine("Error Loading:/tmp/x.qvm"), 1);
    EXPECT_EQ(qvtest::TempDir::read(path), "Quorvex LogFile Created!\nError Loading:/tmp/x.qvm\n");
    EXPECT_EQ(log.Error(), 0);
}

TEST(LogFile, OtherModesKeepTheFileAndCreateAMissingOne) {
    qvtest::TempDir dir;
    const std::string kept = dir.write("kept.log", "first\n");
    CLogFile log;
    EXPECT_EQ(log.Open(0, kept), 0);
    log.WriteLine("second");
    EXPECT_EQ(qvtest::TempDir::read(kept), "first\nsecond\n");
    EXPECT_EQ(log.Open(2, dir.file("new.log")), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("new.log")));
}

TEST(LogFile, UnwritablePlaceDropsLinesSilently) {
    qvtest::TempDir dir;
    const std::string path = dir.file("missing-directory/Quorvex.log");
    CLogFile log;
    EXPECT_EQ(log.Open(1, path), 1);
    EXPECT_EQ(log.Error(), 1);
    EXPECT_EQ(log.WriteLine("Loaded Profile"), 1);
    EXPECT_EQ(log.Error(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
