#include <qvplatform/exec.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Waits (without any time being asserted) until a detached program has written its file.
std::string waitForFile(const std::string& path) {
    for (int i = 0; i < 1000 && !std::filesystem::exists(path); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return qvtest::TempDir::read(path);
}

UINT shellCode(HINSTANCE result) {
    return static_cast<UINT>(reinterpret_cast<uintptr_t>(result));
}

class Exec : public testing::Test {
protected:
    void SetUp() override { m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : ""; }
    void TearDown() override { ::setenv("PATH", m_savedPath.c_str(), 1); }

    // A script that writes its working folder and its arguments, one a line, to out (renamed into place
    // when complete) and ends with the given status.
    std::string recorder(const std::string& name, const std::string& out, int status = 0) {
        const std::string path =
            m_dir.write(name, "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" + out +
                                  ".part'\nmv '" + out + ".part' '" + out + "'\nexit " + std::to_string(status) + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The arguments a command line hands to the recorder script.
    std::vector<std::string> argumentsOf(const std::string& arguments) {
        const std::string out = m_dir.file("args" + std::to_string(m_runs++));
        const std::string script = recorder("recorder.sh", out);
        EXPECT_GT(WinExec(("'" + script + "' " + arguments).c_str(), SW_SHOWNORMAL), 32u) << arguments;
        std::vector<std::string> lines;
        const std::string text = waitForFile(out);
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        if (!lines.empty()) {
            lines.erase(lines.begin()); // the working folder
        }
        return lines;
    }

    qvtest::TempDir m_dir;
    std::string m_savedPath;
    int m_runs = 0;
};

using Arguments = std::vector<std::string>;

TEST_F(Exec, CommandLineIsSplitLikeAShellWithoutOne) {
    const struct {
        const char* line;
        Arguments expected;
    } rows[] = {
        {"", {}},
        {"one  two\tthree", {"one", "two", "three"}},
        {"\"two words\" 'single quoted'", {"two words", "single quoted"}},
        {"a\\ b c\\\"d", {"a b", "c\"d"}},
        {"\"in \\\"double\\\" \\\\ \\$HOME \\x\"", {"in \"double\" \\ $HOME \\x"}},
        {"'no \\escape \"here\"'", {"no \\escape \"here\""}},
        {"\"\" '' x", {"", "", "x"}},
        {"joined\"quoted part\"'and more'", {"joinedquoted partand more"}},
        {"\"unterminated quote", {"unterminated quote"}},
        {"$HOME ~ *.txt", {"$HOME", "~", "*.txt"}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(argumentsOf(row.line), row.expected) << row.line;
    }
}

TEST_F(Exec, ShellCharactersRunNothing) {
    const std::string marker = m_dir.file("X");
    const Arguments got = argumentsOf("a;b ; touch '" + marker + "' $(touch " + marker + ") `touch " + marker +
                                      "` | cat && rm -rf " + m_dir.path() + "/nothing > " + marker);
    EXPECT_EQ(got, (Arguments{"a;b", ";", "touch", marker, "$(touch", marker + ")", "`touch", marker + "`", "|", "cat",
                              "&&", "rm", "-rf", m_dir.path() + "/nothing", ">", marker}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(Exec, ProgramIsFoundOnPathAndLeavesNoChild) {
    const std::string bin = m_dir.file("bin");
    std::filesystem::create_directory(bin);
    const std::string out = m_dir.file("out");
    recorder("bin/qv-recorder", out);
    ::setenv("PATH", ("/nonexistent:" + bin + ":/usr/bin:/bin").c_str(), 1);
    EXPECT_GT(WinExec("qv-recorder hello", SW_SHOWNORMAL), 32u);
    EXPECT_EQ(waitForFile(out), std::filesystem::current_path().string() + "\nhello\n");
    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "the started program must not be our child";
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(Exec, FailedStartsGiveTheSmallCodes) {
    const std::string plain = m_dir.write("plain.txt", "not a program\n");
    const std::string noInterpreter = m_dir.write("no-interpreter", "echo hi\n");
    ::chmod(noInterpreter.c_str(), 0755);
    const std::string bin = m_dir.file("bin");
    std::filesystem::create_directory(bin);
    ::chmod(m_dir.write("bin/qv-not-executable", "#!/bin/sh\n").c_str(), 0644);
    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    const struct {
        std::string line;
        UINT expected;
    } rows[] = {
        {"", 2},
        {"   ", 2},
        {"qv-no-such-program-anywhere --flag", 2},
        {m_dir.file("missing-program"), 2},
        {m_dir.file("no/such/folder/program"), 3},
        {"'" + plain + "'", 11},
        {"'" + m_dir.path() + "'", 11},
        {"'" + noInterpreter + "'", 11},
        {"qv-not-executable", 11},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(WinExec(row.line.c_str(), SW_SHOWNORMAL), row.expected) << row.line;
    }
    EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), 2u);
}

TEST_F(Exec, ShellExecuteHandsDocumentsToTheOpener) {
    const std::string bin = m_dir.file("bin");
    std::filesystem::create_directory(bin);
    const std::string document = m_dir.write("notes.txt", "text\n");
    ::setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(shellCode(ShellExecute(nullptr, "open", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 31u)
        << "no opener installed";

    ::setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);

    const std::string out = m_dir.file("opened");
    recorder("bin/xdg-open", out);
    EXPECT_GT(shellCode(ShellExecute(nullptr, "open", "notes.txt", nullptr, m_dir.path().c_str(), SW_SHOWNORMAL)), 32u);
    EXPECT_EQ(waitForFile(out), m_dir.path() + "\n" + document + "\n");
    EXPECT_GT(shellCode(ShellExecute(nullptr, nullptr, "https://example.org/x", nullptr, nullptr, SW_SHOWNORMAL)), 32u)
        << "no verb means open, an address needs no file";

    EXPECT_EQ(shellCode(ShellExecute(nullptr, "print", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), 31u);
    EXPECT_EQ(shellCode(ShellExecute(nullptr, "open", m_dir.file("gone.txt").c_str(), nullptr, nullptr, 1)), 2u);
    EXPECT_EQ(shellCode(ShellExecute(nullptr, "open", "", nullptr, nullptr, SW_SHOWNORMAL)), 2u);

    for (const auto& [status, expected] : {std::pair{2, 2u}, std::pair{3, 31u}, std::pair{4, 31u}}) {
        std::filesystem::remove(bin + "/xdg-open");
        recorder("bin/xdg-open", m_dir.file("failing" + std::to_string(status)), status);
        EXPECT_EQ(shellCode(ShellExecute(nullptr, "open", document.c_str(), nullptr, nullptr, SW_SHOWNORMAL)), expected)
            << "opener status " << status;
    }
}

TEST_F(Exec, ShellExecuteStartsAProgramWithItsParameters) {
    const std::string out = m_dir.file("ran");
    const std::string script = recorder("tool.sh", out);
    const std::string folder = m_dir.file("work");
    std::filesystem::create_directory(folder);
    EXPECT_GT(shellCode(ShellExecute(nullptr, "open", script.c_str(), "first \"second one\"", folder.c_str(), 1)), 32u);
    EXPECT_EQ(waitForFile(out), folder + "\nfirst\nsecond one\n");
}

} // namespace
