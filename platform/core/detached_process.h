#pragma once
// Starting a program that lives on by itself: in a session of its own, never a child that the caller must
// reap, with a failed start reported back.
#include <optional>
#include <string>
#include <vector>

namespace qv {

struct DetachedStart {
    int error = 0;                 // errno of a start that failed, 0 when the program runs
    std::optional<int> exitStatus; // with watching: the exit status of a program that ended in time
};

// Runs program (a path) with arguments (the first is its name) in folder (empty: the current one). With
// watchMilliseconds above 0 the call waits that long for the program to end and reports its exit status;
// a program still running then is left running.
DetachedStart startDetached(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder, int watchMilliseconds);

} // namespace qv
