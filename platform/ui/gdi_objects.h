#pragma once
// The live objects of one kind behind GDI handles (brushes, bitmaps): a handle names an object only
// while it lives.
#include <qvplatform/gdi.h>

#include <unordered_set>

namespace qv::ui {

template <class Object> class LiveObjects {
public:
    HGDIOBJ add(Object* object) {
        m_live.insert(object);
        return reinterpret_cast<HGDIOBJ>(object);
    }
    // nullptr when handle names no live object of this kind.
    Object* find(HGDIOBJ handle) const {
        return handle && m_live.contains(handle) ? reinterpret_cast<Object*>(handle) : nullptr;
    }
    // Deletes the object unless it is none of this kind or keep says it stays; true when deleted.
    template <class Keep> bool destroy(HGDIOBJ handle, Keep keep) {
        Object* object = find(handle);
        if (!object || keep(*object)) {
            return false;
        }
        m_live.erase(object);
        delete object;
        return true;
    }

private:
    std::unordered_set<const void*> m_live;
};

} // namespace qv::ui
