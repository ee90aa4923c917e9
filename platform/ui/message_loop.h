#pragma once
// The application's message loop and its quit message.
namespace qv::ui {

// Runs the loop until PostQuitMessage and returns its exit code; a quit posted before the loop
// started ends it at once, as a quit message waiting in the queue would.
int runMessageLoop();

} // namespace qv::ui
