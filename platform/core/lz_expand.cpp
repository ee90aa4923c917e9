#include "core/lz_expand.h"

#include <qvplatform/lz.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace qv::lz {

namespace {

constexpr std::array<uint8_t, 8> kMagic = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr size_t kHeaderSize = 14; // magic, method, missing last name character, 32-bit length
constexpr uint8_t kMethodA = 'A';
constexpr unsigned kWindowSize = 4096;
constexpr unsigned kWindowStart = kWindowSize - 16;

class Reader {
public:
    explicit Reader(int fd) : m_fd(fd) {}
    // Next byte, or -1 at the end of the file; failed() tells a read error from the end.
    int next() {
        if (m_position == m_size && !refill()) {
            return -1;
        }
        return m_buffer[m_position++];
    }
    bool failed() const { return m_failed; }

private:
    bool refill() {
        ssize_t got;
        do {
            got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        } while (got < 0 && errno == EINTR);
        m_failed = got < 0;
        m_position = 0;
        m_size = got > 0 ? static_cast<size_t>(got) : 0;
        return m_size > 0;
    }

    int m_fd;
    std::array<uint8_t, 65536> m_buffer{};
    size_t m_position = 0;
    size_t m_size = 0;
    bool m_failed = false;
};

class Writer {
public:
    explicit Writer(int fd) : m_fd(fd) {}
    bool put(uint8_t byte) {
        m_buffer[m_size++] = byte;
        return m_size < m_buffer.size() || flush();
    }
    bool flush() {
        size_t done = 0;
        while (done < m_size) {
            const ssize_t written = ::write(m_fd, m_buffer.data() + done, m_size - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            done += static_cast<size_t>(written);
            m_total += static_cast<long>(written);
        }
        m_size = 0;
        return true;
    }
    long total() const { return m_total; }

private:
    int m_fd;
    std::array<uint8_t, 65536> m_buffer{};
    size_t m_size = 0;
    long m_total = 0;
};

long copyRest(Reader& reader, Writer& writer) {
    for (int byte; (byte = reader.next()) >= 0;) {
        if (!writer.put(static_cast<uint8_t>(byte))) {
            return LZERROR_WRITE;
        }
    }
    if (reader.failed()) {
        return LZERROR_READ;
    }
    return writer.flush() ? writer.total() : LZERROR_WRITE;
}

// LZSS: each flag byte announces eight items, low bit first; a set bit is one literal byte, a clear bit
// a two-byte reference of 12 bits of window position and 4 bits of length - 3.
long expand(Reader& reader, Writer& writer, uint32_t length) {
    std::array<uint8_t, kWindowSize> window;
    window.fill(' ');
    unsigned position = kWindowStart;
    uint32_t produced = 0;
    auto emit = [&](uint8_t byte) {
        window[position] = byte;
        position = (position + 1) % kWindowSize;
        ++produced;
        return writer.put(byte);
    };
    while (produced < length) {
        const int flags = reader.next();
        if (flags < 0) {
            return LZERROR_READ;
        }
        for (int bit = 0; bit < 8 && produced < length; ++bit) {
            if (flags & (1 << bit)) {
                const int literal = reader.next();
                if (literal < 0) {
                    return LZERROR_READ;
                }
                if (!emit(static_cast<uint8_t>(literal))) {
                    return LZERROR_WRITE;
                }
                continue;
            }
            const int low = reader.next();
            const int high = low < 0 ? -1 : reader.next();
            if (high < 0) {
                return LZERROR_READ;
            }
            unsigned from = static_cast<unsigned>(low) | ((static_cast<unsigned>(high) & 0xF0) << 4);
            for (unsigned count = (static_cast<unsigned>(high) & 0x0F) + 3; count > 0 && produced < length; --count) {
                if (!emit(window[from])) {
                    return LZERROR_WRITE;
                }
                from = (from + 1) % kWindowSize;
            }
        }
    }
    return writer.flush() ? writer.total() : LZERROR_WRITE;
}

} // namespace

long copyOrExpand(int source, int destination) {
    Reader reader(source);
    Writer writer(destination);
    std::array<uint8_t, kHeaderSize> header{};
    size_t got = 0;
    for (int byte; got < header.size() && (byte = reader.next()) >= 0;) {
        header[got++] = static_cast<uint8_t>(byte);
    }
    if (reader.failed()) {
        return LZERROR_READ;
    }
    const bool compressed = got >= kMagic.size() && std::memcmp(header.data(), kMagic.data(), kMagic.size()) == 0;
    if (!compressed) {
        for (size_t i = 0; i < got; ++i) {
            if (!writer.put(header[i])) {
                return LZERROR_WRITE;
            }
        }
        return copyRest(reader, writer);
    }
    if (got < kHeaderSize) {
        return LZERROR_READ;
    }
    if (header[8] != kMethodA) {
        return LZERROR_UNKNOWNALG;
    }
    const uint32_t length =
        uint32_t(header[10]) | uint32_t(header[11]) << 8 | uint32_t(header[12]) << 16 | uint32_t(header[13]) << 24;
    return expand(reader, writer, length);
}

} // namespace qv::lz
