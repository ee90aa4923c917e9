// Cost of showing a picture: decoding a full-screen packed DIB of each depth the viewer meets most.
#include <qvplatform/dib.h>

#include "support/bitmap_files.h"

#include <benchmark/benchmark.h>

namespace {

void decodeScreenPicture(benchmark::State& state) {
    qvtest::DibPicture picture;
    picture.width = 1024;
    picture.height = 768;
    picture.bitCount = uint16_t(state.range(0));
    if (picture.bitCount <= 8) {
        picture.palette.assign(std::size_t(1) << picture.bitCount, 0x336699);
    }
    picture.pixel = [mask = (1u << std::min<int>(picture.bitCount, 24)) - 1](int x, int y) {
        return uint32_t(x * 7 + y * 13) & mask;
    };
    const std::string packed = qvtest::packedDib(picture);
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(packed.data()), packed.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(qv::dib::decodePacked(bytes));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(packed.size()));
}
BENCHMARK(decodeScreenPicture)->Arg(1)->Arg(4)->Arg(8)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
