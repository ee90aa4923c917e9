// libFuzzer target for the DIB decoder: any bytes give a picture or nothing, never a read outside
// them (the address sanitizer watches), and a picture has the size its header gives. Build with
// -DQUORVEX_FUZZ=ON and clang; run build/platform/platform_dib_fuzz.
#include <qvplatform/dib.h>

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so that a read past it is caught.
    auto copy = std::make_unique<std::byte[]>(size);
    if (size) {
        std::memcpy(copy.get(), data, size);
    }
    const std::span<const std::byte> packed(copy.get(), size);
    const std::optional<QImage> image = qv::dib::decodePacked(packed);
    if (image) {
        const std::optional<BITMAPINFOHEADER> header = qv::dib::readHeader(packed);
        if (!header || image->width() != header->biWidth || image->height() != std::abs(header->biHeight)) {
            std::abort();
        }
    }
    return 0;
}
