#include "keyboard/keymap_choice.h"

#include <qvplatform/keyboard.h>
#include <qvplatform/keymap_memory.h>

namespace qv::keyboard {

MemoryKeymap::MemoryKeymap() : m_previous(explicitKeymap()) {
    setCurrentKeymap(this);
}

MemoryKeymap::~MemoryKeymap() {
    setCurrentKeymap(m_previous);
}

int16_t MemoryKeymap::keyScan(char32_t character) {
    if (const auto changed = m_changed.find(character); changed != m_changed.end()) {
        return changed->second;
    }
    return character <= 0xFFFF ? usKeyScan(char16_t(character)) : -1;
}

} // namespace qv::keyboard
