#pragma once
// The in-memory keymap of the tests: the US layout's answers, changed character by character.
#include <qvplatform/keymap.h>

#include <unordered_map>

namespace qv::keyboard {

class MemoryKeymap final : public Keymap {
public:
    // Becomes the current keymap; the destructor restores the previous one.
    MemoryKeymap();
    ~MemoryKeymap() override;
    MemoryKeymap(const MemoryKeymap&) = delete;
    MemoryKeymap& operator=(const MemoryKeymap&) = delete;

    // From now on keyScan(character) answers answer (-1: no key gives it).
    void set(char32_t character, int16_t answer) { m_changed[character] = answer; }
    int syncs() const { return m_syncs; }

    int16_t keyScan(char32_t character) override;
    void sync() override { ++m_syncs; }

private:
    Keymap* m_previous;
    std::unordered_map<char32_t, int16_t> m_changed;
    int m_syncs = 0;
};

} // namespace qv::keyboard
