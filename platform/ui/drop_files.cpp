#include "ui/drop_files.h"

#include "ui/window.h"

#include <qvplatform/user.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

struct Drop {
    std::vector<std::string> files;
    POINT point;
};

std::unordered_set<const void*>& liveDrops() {
    static std::unordered_set<const void*> drops;
    return drops;
}

Drop* dropOf(HDROP handle) {
    return handle && liveDrops().contains(handle) ? reinterpret_cast<Drop*>(handle) : nullptr;
}

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data) {
        for (const QUrl& url : data->urls()) {
            if (url.isLocalFile()) {
                files.push_back(url.toLocalFile().toStdString());
            }
        }
    }
    return files;
}

} // namespace

namespace qv::ui {

bool handleDropEvent(Window& window, QEvent& event) {
    if (!window.client || !window.client->acceptDrops()) {
        return false;
    }
    if (event.type() == QEvent::DragEnter || event.type() == QEvent::DragMove) {
        auto& drag = static_cast<QDropEvent&>(event);
        if (!localFiles(drag.mimeData()).empty()) {
            drag.acceptProposedAction();
        }
        return true;
    }
    if (event.type() != QEvent::Drop) {
        return false;
    }
    auto& drop = static_cast<QDropEvent&>(event);
    std::vector<std::string> files = localFiles(drop.mimeData());
    if (files.empty()) {
        return true;
    }
    drop.acceptProposedAction();
    const QPoint at = drop.position().toPoint();
    auto* handle = new Drop{std::move(files), POINT{at.x(), at.y()}};
    liveDrops().insert(handle);
    SendMessage(window.handle, WM_DROPFILES, WPARAM(handle), 0);
    return true;
}

} // namespace qv::ui

void DragAcceptFiles(HWND window, BOOL accept) {
    if (QWidget* client = qv::gdi::widgetOf(window)) {
        client->setAcceptDrops(accept);
    }
}

UINT DragQueryFile(HDROP handle, UINT index, char* buffer, UINT size) {
    const Drop* drop = dropOf(handle);
    if (!drop) {
        return 0;
    }
    if (index == 0xFFFFFFFF || index == 0xFFFF) {
        return UINT(drop->files.size());
    }
    if (index >= drop->files.size()) {
        return 0;
    }
    const std::string& file = drop->files[index];
    if (!buffer || size == 0) {
        return UINT(file.size());
    }
    const UINT length = std::min(UINT(file.size()), size - 1);
    std::memcpy(buffer, file.data(), length);
    buffer[length] = '\0';
    return length;
}

BOOL DragQueryPoint(HDROP handle, POINT* point) {
    const Drop* drop = dropOf(handle);
    if (!drop || !point) {
        return FALSE;
    }
    *point = drop->point;
    return TRUE;
}

void DragFinish(HDROP handle) {
    if (Drop* drop = dropOf(handle)) {
        liveDrops().erase(drop);
        delete drop;
    }
}
