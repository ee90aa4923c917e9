#pragma once
// The program's command line: the window (with or without a macro to play), or a command run from a
// terminal without it. Parsing is pure: it reads the arguments and nothing else.
#include <string>
#include <vector>

enum class CommandKind {
    Window,  // no arguments, or the name of a macro to open and play in the window
    Help,    // --help, -h
    Version, // --version, -V
    Play,
    Record,
    Send,
    Convert,
    Info,
};

enum class RecordedInput { KeyboardAndMouse, KeyboardOnly, MouseOnly };

struct CommandLineOptions {
    CommandKind kind = CommandKind::Window;
    // Window: the macro named on the command line ("" for none), its words joined by single blanks.
    std::string macroArgument;
    // Play: the files; Record, Info: the one file; Convert: the input, then the output.
    std::vector<std::string> files;
    // Play: how many times the files play in turn; 0 until F12 (--loop).
    int repeat = 1;
    double speed = 1.0;
    bool fast = false;
    std::string waitWindow;
    // Record.
    RecordedInput input = RecordedInput::KeyboardAndMouse;
    int countdownSeconds = 0;
    // Send.
    std::string script;
};

struct ParsedCommandLine {
    bool ok = false;
    CommandLineOptions options;
    std::string error; // when not ok: what is wrong, one line without the program's name
};

// arguments: argv without the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The usage text of --help, ending with a newline.
const char* UsageText();
// "quorvex 1.0" and a newline.
std::string VersionText();
