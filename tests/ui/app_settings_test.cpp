// The settings file: defaults when it is missing or garbled, every key written back in its order.
#include "app/settings.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The non-blank lines of a file, in order.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            found.push_back(line);
        }
    }
    return found;
}

void expectDefaults(const ShellSettings& settings) {
    EXPECT_EQ(settings.m_strLogFile, "Quorvex.log");
    EXPECT_EQ(settings.m_bShowTip, 1);
    EXPECT_EQ(settings.m_strTipFile, "Quorvex.tip");
    EXPECT_EQ(settings.m_bShowWizard, 0);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(settings.m_strUserFile[k], "");
        EXPECT_EQ(settings.m_strUserDesc[k], "&" + std::to_string(k) + " Macro");
    }
}

TEST(Settings, MissingOrGarbledFileGivesTheDefaults) {
    qvtest::TempDir dir;
    const std::string contents[] = {
        "", std::string("\x00\xff\x13[\x01QuorvexSet\nLogfile\x00=zz\n", 25),
        "ShowTip=7\nLogfile=elsewhere.log\n", // keys outside any section
    };
    for (const std::string& content : contents) {
        ShellSettings settings;
        const std::string profile = content.empty() ? dir.file("missing.INI") : dir.write("garbled.INI", content);
        settings.ReadLogFile(profile);
        settings.ReadOthers(profile);
        expectDefaults(settings);
    }
}

TEST(Settings, AllFourteenKeysAreWrittenInOrderAndReadBack) {
    qvtest::TempDir dir;
    const std::string profile = dir.file("quorvex.INI");
    ShellSettings written;
    written.Write(profile);
    std::vector<std::string> expected = {"[QuorvexSet]",        "Logfile=Quorvex.log", "ShowTip=1",
                                         "Tipfile=Quorvex.tip", "ShowWizard=0",        "[UserMacros]"};
    for (int k = 1; k <= 5; ++k) {
        expected.push_back("File" + std::to_string(k) + "=");
        expected.push_back("Desc" + std::to_string(k) + "=&" + std::to_string(k) + " Macro");
    }
    EXPECT_EQ(lines(qvtest::TempDir::read(profile)), expected);

    written.m_strLogFile = "/var/tmp/my.log";
    written.m_bShowTip = 0;
    written.m_bShowWizard = 1;
    written.m_strUserDesc[2] = "Only a description";
    written.m_strUserFile[4] = "four.qvm";
    written.m_strUserDesc[4] = "";
    written.Write(profile);
    ShellSettings read;
    read.ReadLogFile(profile);
    read.ReadOthers(profile);
    EXPECT_EQ(read.m_strLogFile, "/var/tmp/my.log");
    EXPECT_EQ(read.m_bShowTip, 0);
    EXPECT_EQ(read.m_bShowWizard, 1);
    EXPECT_EQ(read.m_strUserDesc[2], "Only a description");
    EXPECT_EQ(read.m_strUserFile[4], "four.qvm");
    EXPECT_EQ(read.m_strUserDesc[4], "");
}

} // namespace
