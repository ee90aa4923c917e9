// libFuzzer target for LZ expansion: any file expands or copies without a read or write outside the
// buffers, a file that is not compressed is copied byte for byte, and the result is the bytes
// written or an error code. Build with -DQUORVEX_FUZZ=ON and clang; run build/platform/platform_lz_fuzz.
#include "scratch_files.h"

#include <qvplatform/lz.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = qvfuzz::inputFile(data, size);
    const std::string output = qvfuzz::scratch().file("expanded");
    OFSTRUCT sourceInfo{};
    OFSTRUCT destinationInfo{};
    const int source = LZOpenFile(input.c_str(), &sourceInfo, OF_READ);
    const int destination = LZOpenFile(output.c_str(), &destinationInfo, OF_CREATE);
    if (source < 0 || destination < 0) {
        std::abort();
    }
    const long written = LZCopy(source, destination);
    LZClose(source);
    LZClose(destination);
    if (written < LZERROR_UNKNOWNALG) {
        std::abort();
    }
    const bool compressed = size >= 4 && std::memcmp(data, "SZDD", 4) == 0;
    if (!compressed && (written != static_cast<long>(size) ||
                        contents(output) != std::string(reinterpret_cast<const char*>(data), size))) {
        std::abort();
    }
    return 0;
}
