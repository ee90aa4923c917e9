#pragma once
// A stand-in for the media player: it takes every play command, keeps the files in order and answers
// with the file's name as return text, or with what the test set.
#include <qvplatform/mmsystem.h>

#include <optional>
#include <string>
#include <vector>

namespace qvtest {

class ScriptedPlayer final : public qv::media::Player {
public:
    ScriptedPlayer() { qv::media::setPlayer(this); }
    ~ScriptedPlayer() override { qv::media::setPlayer(nullptr); }
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    std::optional<std::string> play(const std::string& file) override {
        played.push_back(file);
        return refuse ? std::nullopt : std::optional<std::string>(file);
    }

    bool refuse = false;
    std::vector<std::string> played;
};

} // namespace qvtest
