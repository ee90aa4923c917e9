#include <qvplatform/lz.h>

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kMagic = "SZDD\x88\xf0\x27\x33";

std::string szddHeader(uint32_t length, char method = 'A') {
    std::string header = kMagic + method + '\0';
    for (int shift = 0; shift < 32; shift += 8) {
        header += static_cast<char>((length >> shift) & 0xFF);
    }
    return header;
}

struct Copied {
    long result;
    std::string bytes;
};

class Lz : public testing::Test {
protected:
    // Copies source through LZOpenFile / LZCopy into a new file.
    Copied expandFile(const std::string& source) {
        OFSTRUCT in{};
        OFSTRUCT out{};
        const std::string target = m_dir.file("expanded.out");
        const int from = LZOpenFile(source.c_str(), &in, OF_READ);
        const int to = LZOpenFile(target.c_str(), &out, OF_CREATE);
        EXPECT_GE(from, 0);
        EXPECT_GE(to, 0);
        const long result = LZCopy(from, to);
        LZClose(from);
        LZClose(to);
        return {result, qvtest::TempDir::read(target)};
    }
    Copied expand(const std::string& bytes) { return expandFile(m_dir.write("source.bin", bytes)); }

    // What the mscompress tool makes of bytes.
    std::string compressWithTool(const std::string& bytes) {
        const std::string plain = m_dir.write("plain.dat", bytes);
        ::unlink((plain + "_").c_str()); // the tool does not replace an earlier output
        const std::string command = "mscompress '" + plain + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << "mscompress is missing (scripts/bootstrap installs it)";
        return qvtest::TempDir::read(plain + "_");
    }

    qvtest::TempDir m_dir;
};

std::string randomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// Text with long repeats, runs and leading blanks (which match the window's initial spaces).
std::string repetitiveText(size_t size) {
    std::string text = "                    leading blanks\n";
    for (int line = 0; text.size() < size; ++line) {
        text += "line " + std::to_string(line % 97) + ": the quick brown fox " + std::string(line % 40, 'x') + "\n";
    }
    text.resize(size);
    return text;
}

std::string allByteValues() {
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes += static_cast<char>(value);
        }
    }
    return bytes;
}

TEST_F(Lz, ExpandsWhatTheToolCompressed) {
    const std::vector<std::pair<const char*, std::string>> originals = {
        {"sixteen bytes", "0123456789abcdef"},
        {"seventeen bytes", "0123456789abcdefg"},
        {"short text", repetitiveText(200)},
        {"every byte value", allByteValues()},
        {"blanks only", std::string(5000, ' ')},
        {"one long run", std::string(10000, 'a')},
        {"text beyond the window", repetitiveText(300000)},
        {"random", randomBytes(70000, 1)},
        {"mixed", repetitiveText(9000) + randomBytes(9000, 2) + repetitiveText(9000)},
    };
    for (const auto& [name, original] : originals) {
        const std::string compressed = compressWithTool(original);
        ASSERT_EQ(compressed.substr(0, 8), kMagic) << name;
        const Copied copied = expand(compressed);
        EXPECT_EQ(copied.result, static_cast<long>(original.size())) << name;
        EXPECT_TRUE(copied.bytes == original) << name;
    }
}

TEST_F(Lz, ExpandsHandMadeTinyFiles) {
    struct Row {
        const char* name;
        std::string body;
        uint32_t length;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"empty", "", 0, ""},
        {"three literals",
         "\x07"
         "abc",
         3, "abc"},
        {"reference into the initial blanks", std::string("\x00\x00\x02", 3), 5, "     "},
        {"reference overlapping its own output",
         "\x03"
         "ab\xF0\xF3",
         8, "abababab"},
        {"length stops inside a reference", std::string("\x00\x00\x0F", 3), 4, "    "},
        {"bytes after the length are ignored",
         "\xFF"
         "abcdefgh",
         2, "ab"},
    };
    for (const auto& row : rows) {
        const Copied copied = expand(szddHeader(row.length) + row.body);
        EXPECT_EQ(copied.result, static_cast<long>(row.expected.size())) << row.name;
        EXPECT_EQ(copied.bytes, row.expected) << row.name;
    }
}

TEST_F(Lz, CopiesAnyOtherFileUnchanged) {
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty", ""},
        {"one byte", "x"},
        {"text", repetitiveText(5000)},
        {"random", randomBytes(200000, 3)},
        {"almost the magic", kMagic.substr(0, 7) + "x and more"},
        {"magic not at the start", "x" + szddHeader(3) + "\x07" + "abc"},
    };
    for (const auto& [name, bytes] : files) {
        const Copied copied = expand(bytes);
        EXPECT_EQ(copied.result, static_cast<long>(bytes.size())) << name;
        EXPECT_TRUE(copied.bytes == bytes) << name;
    }
}

TEST_F(Lz, EveryCutOfACompressedFileIsAnErrorNotACrash) {
    const std::string compressed = compressWithTool(repetitiveText(3000));
    for (size_t cut = 0; cut < compressed.size(); ++cut) {
        const Copied copied = expand(compressed.substr(0, cut));
        if (cut < kMagic.size()) {
            EXPECT_EQ(copied.result, static_cast<long>(cut)) << "too short to be compressed: copied, cut " << cut;
        } else {
            EXPECT_EQ(copied.result, LZERROR_READ) << "cut " << cut;
        }
    }
}

TEST_F(Lz, DamagedFilesGiveErrorCodes) {
    EXPECT_EQ(expand(szddHeader(3, 'B') + "\x07" + "abc").result, LZERROR_UNKNOWNALG);
    EXPECT_EQ(expand(szddHeader(1000) + "\xFF" + "abc").result, LZERROR_READ) << "shorter than its length";
    // Random data after a valid header expands to at most the stated length or fails; it never crashes.
    for (unsigned seed = 0; seed < 200; ++seed) {
        const uint32_t length = seed * 37 % 5000;
        const Copied copied = expand(szddHeader(length) + randomBytes(seed * 13 % 700, seed));
        EXPECT_TRUE(copied.result == static_cast<long>(length) || copied.result == LZERROR_READ) << seed;
        EXPECT_LE(copied.bytes.size(), length) << seed;
    }
}

TEST_F(Lz, OpenTriesTheCompressedNameAndReportsThePath) {
    const std::string original = repetitiveText(1000);
    const std::string compressed = compressWithTool(original);
    const struct {
        const char* asked;
        const char* stored;
    } names[] = {{"QVMDAT.DAT", "QVMDAT.DA_"}, {"file.ab", "file.ab_"}, {"noext", "noext._"}};
    for (const auto& name : names) {
        m_dir.write(name.stored, compressed);
        OFSTRUCT info{};
        const int fd = LZOpenFile(m_dir.file(name.asked).c_str(), &info, OF_READ);
        ASSERT_GE(fd, 0) << name.asked;
        EXPECT_EQ(std::string(info.szPathName), m_dir.file(name.stored));
        LZClose(fd);
        EXPECT_EQ(expandFile(m_dir.file(name.asked)).bytes, original) << name.asked;
    }
    OFSTRUCT info{};
    EXPECT_EQ(LZOpenFile(m_dir.file("absent.dat").c_str(), &info, OF_READ), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZOpenFile(m_dir.file("no/folder.dat").c_str(), &info, OF_CREATE), LZERROR_BADINHANDLE);
}

TEST_F(Lz, BadHandlesAndFailingWritesGiveTheirCodes) {
    const std::string source = m_dir.write("s.bin", "some bytes");
    OFSTRUCT info{};
    const int from = LZOpenFile(source.c_str(), &info, OF_READ);
    const int to = LZOpenFile(m_dir.file("t.bin").c_str(), &info, OF_CREATE);
    EXPECT_EQ(LZCopy(-1, to), LZERROR_BADINHANDLE);
    EXPECT_EQ(LZCopy(from, -1), LZERROR_BADOUTHANDLE);
    EXPECT_EQ(LZCopy(from, 9999), LZERROR_BADOUTHANDLE);
    LZClose(from);
    LZClose(to);

    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    for (const std::string& bytes : {std::string("plain bytes"), szddHeader(3) + "\x07" + "abc"}) {
        const int in = LZOpenFile(m_dir.write("w.bin", bytes).c_str(), &info, OF_READ);
        EXPECT_EQ(LZCopy(in, full), LZERROR_WRITE);
        LZClose(in);
    }
    ::close(full);

    const int folder = LZOpenFile(m_dir.path().c_str(), &info, OF_READ);
    const int out = LZOpenFile(m_dir.file("t.bin").c_str(), &info, OF_CREATE);
    EXPECT_EQ(LZCopy(folder, out), LZERROR_READ);
    LZClose(folder);
    LZClose(out);
}

} // namespace
