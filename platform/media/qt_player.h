#pragma once
// The player on Qt Multimedia.
#include <qvplatform/mmsystem.h>

namespace qv::media {

Player& qtPlayer();

} // namespace qv::media
