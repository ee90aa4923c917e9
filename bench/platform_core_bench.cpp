// Costs of the platform's file services: settings reads and atomic writes, and LZ expansion.
#include <qvplatform/lz.h>
#include <qvplatform/profile.h>

#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// A settings file like the program's: two sections, fourteen keys.
std::string settingsFile(const qvtest::TempDir& dir) {
    std::string text =
        "[QuorvexSet]\nLogfile=Quorvex.log\nShowTip=1\nTipfile=Quorvex.tip\nShowWizard=0\n\n[UserMacros]\n";
    for (int slot = 1; slot <= 5; ++slot) {
        text += "File" + std::to_string(slot) + "=/home/user/macros/macro" + std::to_string(slot) + ".qvm\n";
        text += "Desc" + std::to_string(slot) + "=&" + std::to_string(slot) + " Macro\n";
    }
    return dir.write("Quorvex.INI", text);
}

void profileRead(benchmark::State& state) {
    qvtest::TempDir dir;
    const std::string file = settingsFile(dir);
    char buffer[260];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetPrivateProfileString("UserMacros", "Desc5", "", buffer, sizeof buffer, file.c_str()));
    }
}
BENCHMARK(profileRead);

void profileWrite(benchmark::State& state) {
    qvtest::TempDir dir;
    const std::string file = settingsFile(dir);
    int value = 0;
    for (auto _ : state) {
        const std::string text = std::to_string(++value);
        benchmark::DoNotOptimize(WritePrivateProfileString("QuorvexSet", "ShowTip", text.c_str(), file.c_str()));
    }
}
BENCHMARK(profileWrite)->Unit(benchmark::kMicrosecond);

// 1 MB of program-like bytes: runs of repeated text mixed with random stretches.
std::string sampleBytes() {
    std::mt19937 generator(7);
    std::string bytes;
    while (bytes.size() < (1u << 20)) {
        if (generator() % 3 == 0) {
            for (int i = 0; i < 200; ++i) {
                bytes += static_cast<char>(generator() & 0xFF);
            }
        } else {
            bytes += "section " + std::to_string(generator() % 50) + ": repeated text and values 0000 ";
        }
    }
    bytes.resize(1u << 20);
    return bytes;
}

void lzExpand(benchmark::State& state) {
    qvtest::TempDir dir;
    const std::string plain = dir.write("sample.bin", sampleBytes());
    if (std::system(("mscompress '" + plain + "' >/dev/null 2>&1").c_str()) != 0) {
        state.SkipWithError("mscompress is not installed");
        return;
    }
    const std::string compressed = plain + "_";
    const std::string target = dir.file("expanded.bin");
    for (auto _ : state) {
        OFSTRUCT info{};
        const int from = LZOpenFile(compressed.c_str(), &info, OF_READ);
        const int to = LZOpenFile(target.c_str(), &info, OF_CREATE);
        benchmark::DoNotOptimize(LZCopy(from, to));
        LZClose(from);
        LZClose(to);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (1 << 20));
}
BENCHMARK(lzExpand)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
