#include "app/command_line_options.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace {

constexpr int kMostRepetitions = 1000000;
constexpr double kSlowestSpeed = 0.01;
constexpr double kFastestSpeed = 100.0;
constexpr int kLongestCountdown = 3600;

const std::map<std::string_view, CommandKind> kCommands = {
    {"play", CommandKind::Play},       {"record", CommandKind::Record}, {"send", CommandKind::Send},
    {"convert", CommandKind::Convert}, {"info", CommandKind::Info},
};

CommandLineOptions only(CommandKind kind) {
    CommandLineOptions options;
    options.kind = kind;
    return options;
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}
bool isVersion(std::string_view argument) {
    return argument == "--version" || argument == "-V";
}

std::optional<int> wholeNumber(std::string_view text, int lowest, int highest) {
    int value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> speedFactor(std::string_view text) {
    double value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (failure != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < kSlowestSpeed ||
        value > kFastestSpeed) {
        return std::nullopt;
    }
    return value;
}

// Reads one command's arguments: its options (--name VALUE or --name=VALUE) and its operands.
class CommandParser {
public:
    CommandParser(std::string_view command, const std::vector<std::string>& arguments, std::size_t first)
        : m_command(command), m_arguments(arguments), m_at(first) {}

    ParsedCommandLine run(CommandKind kind);

private:
    bool fail(const std::string& text) {
        if (m_error.empty()) {
            m_error = std::string(m_command) + ": " + text;
        }
        return false;
    }
    // The value of the option just read: after "=", else the next argument.
    std::optional<std::string> value(std::string_view name, const std::optional<std::string>& attached) {
        if (attached) {
            return attached;
        }
        if (m_at >= m_arguments.size()) {
            fail(std::string(name) + " needs a value");
            return std::nullopt;
        }
        return m_arguments[m_at++];
    }
    bool option(CommandKind kind, std::string_view name, const std::optional<std::string>& attached);
    bool playOption(std::string_view name, const std::optional<std::string>& attached);
    bool recordOption(std::string_view name, const std::optional<std::string>& attached);
    bool operandsFit(CommandKind kind);

    std::string_view m_command;
    const std::vector<std::string>& m_arguments;
    std::size_t m_at;
    CommandLineOptions m_options;
    std::string m_error;
    bool m_repeatGiven = false;
    bool m_loopGiven = false;
    bool m_speedGiven = false;
    bool m_inputGiven = false;
    bool m_help = false;
};

bool CommandParser::playOption(std::string_view name, const std::optional<std::string>& attached) {
    if (name == "--loop" || name == "--fast") {
        if (attached) {
            return fail(std::string(name) + " takes no value");
        }
        (name == "--loop" ? m_loopGiven : m_options.fast) = true;
        return true;
    }
    if (name == "--repeat") {
        const auto text = value(name, attached);
        const auto count = text ? wholeNumber(*text, 1, kMostRepetitions) : std::nullopt;
        if (!count) {
            return text && fail("--repeat needs a whole number from 1 to " + std::to_string(kMostRepetitions) +
                                ", not '" + *text + "'");
        }
        m_options.repeat = *count;
        m_repeatGiven = true;
        return true;
    }
    if (name == "--speed") {
        const auto text = value(name, attached);
        const auto factor = text ? speedFactor(*text) : std::nullopt;
        if (!factor) {
            return text && fail("--speed needs a number from 0.01 to 100, not '" + *text + "'");
        }
        m_options.speed = *factor;
        m_speedGiven = true;
        return true;
    }
    if (name == "--wait-window") {
        const auto text = value(name, attached);
        if (text && text->empty()) {
            return fail("--wait-window needs a window caption");
        }
        if (text) {
            m_options.waitWindow = *text;
        }
        return text.has_value();
    }
    return fail("unknown option '" + std::string(name) + "'");
}

bool CommandParser::recordOption(std::string_view name, const std::optional<std::string>& attached) {
    if (name == "--keyboard-only" || name == "--mouse-only") {
        if (attached) {
            return fail(std::string(name) + " takes no value");
        }
        const RecordedInput input = name == "--keyboard-only" ? RecordedInput::KeyboardOnly : RecordedInput::MouseOnly;
        if (m_inputGiven && m_options.input != input) {
            return fail("--keyboard-only and --mouse-only exclude each other");
        }
        m_options.input = input;
        m_inputGiven = true;
        return true;
    }
    if (name == "--countdown") {
        const auto text = value(name, attached);
        const auto seconds = text ? wholeNumber(*text, 0, kLongestCountdown) : std::nullopt;
        if (!seconds) {
            return text && fail("--countdown needs whole seconds from 0 to " + std::to_string(kLongestCountdown) +
                                ", not '" + *text + "'");
        }
        m_options.countdownSeconds = *seconds;
        return true;
    }
    return fail("unknown option '" + std::string(name) + "'");
}

bool CommandParser::option(CommandKind kind, std::string_view name, const std::optional<std::string>& attached) {
    switch (kind) {
    case CommandKind::Play:
        return playOption(name, attached);
    case CommandKind::Record:
        return recordOption(name, attached);
    default:
        return fail("unknown option '" + std::string(name) + "'");
    }
}

bool CommandParser::operandsFit(CommandKind kind) {
    const std::size_t count = m_options.files.size();
    switch (kind) {
    case CommandKind::Play:
        return count >= 1 || fail("names no macro to play");
    case CommandKind::Record:
        return count == 1 || fail("needs exactly one file to record into");
    case CommandKind::Info:
        return count == 1 || fail("needs exactly one file");
    case CommandKind::Convert:
        return count == 2 || fail("needs an input and an output file");
    case CommandKind::Send:
        if (count != 1) {
            return fail("needs exactly one script (quote it)");
        }
        m_options.script = m_options.files[0];
        m_options.files.clear();
        return true;
    default:
        return true;
    }
}

ParsedCommandLine CommandParser::run(CommandKind kind) {
    m_options.kind = kind;
    bool operandsOnly = false;
    // The whole line is read: a --help after a mistake still shows the help.
    while (m_at < m_arguments.size()) {
        const std::string& argument = m_arguments[m_at++];
        // A script may begin with "-": only a first --help or -h asks for help.
        const bool scriptText = kind == CommandKind::Send && !(m_options.files.empty() && isHelp(argument));
        if (operandsOnly || argument.size() < 2 || argument[0] != '-' || (scriptText && argument != "--")) {
            m_options.files.push_back(argument);
        } else if (argument == "--") {
            operandsOnly = true;
        } else if (isHelp(argument)) {
            m_help = true;
        } else {
            const std::size_t equals = argument.find('=');
            const std::optional<std::string> attached =
                equals == std::string::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
            option(kind, std::string_view(argument).substr(0, equals), attached);
        }
    }
    if (m_help) {
        return {true, only(CommandKind::Help), ""};
    }
    if (m_error.empty() && m_repeatGiven && m_loopGiven) {
        fail("--repeat and --loop exclude each other");
    }
    if (m_error.empty() && m_speedGiven && m_options.fast) {
        fail("--fast plays every event at once; --speed does not go with it");
    }
    if (m_error.empty() && operandsFit(kind)) {
        if (m_loopGiven) {
            m_options.repeat = 0;
        }
        return {true, m_options, ""};
    }
    return {false, {}, m_error};
}

} // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {true, {}, ""};
    }
    const std::string& first = arguments[0];
    if (isHelp(first)) {
        return {true, only(CommandKind::Help), ""};
    }
    if (isVersion(first)) {
        return {true, only(CommandKind::Version), ""};
    }
    if (const auto command = kCommands.find(first); command != kCommands.end()) {
        return CommandParser(first, arguments, 1).run(command->second);
    }
    // "--" keeps a macro whose name begins with "-" or is a command's name.
    const bool named = first == "--";
    if (!named && first.size() > 1 && first[0] == '-') {
        return {false, {}, "unknown option '" + first + "'"};
    }
    // The window's own form: the whole command line names the macro, blanks and all.
    CommandLineOptions window;
    for (std::size_t index = named ? 1 : 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        window.macroArgument += (window.macroArgument.empty() ? "" : " ") + argument;
    }
    return {true, window, ""};
}

const char* UsageText() {
    return "Usage: quorvex [FILE]\n"
           "       quorvex play FILE... [--repeat N | --loop] [--speed F] [--fast] [--wait-window CAPTION]\n"
           "       quorvex record FILE [--keyboard-only | --mouse-only] [--countdown S]\n"
           "       quorvex send SCRIPT\n"
           "       quorvex convert IN OUT\n"
           "       quorvex info FILE\n"
           "Record and play keyboard and mouse macros on an X display.\n"
           "\n"
           "  (no command)        open the window; with FILE, open that macro and play it\n"
           "  -- FILE             the same for a macro named like a command or an option\n"
           "  play FILE...        play macros (.qvm) or text event lists in turn, without the window\n"
           "    --repeat N        play them N times\n"
           "    --loop            play them again and again until F12\n"
           "    --speed F         play F times as fast (2 halves every pause, 0.5 doubles it)\n"
           "    --fast            play every event at once\n"
           "    --wait-window CAPTION  wait for the window with this caption and give it the focus first\n"
           "  record FILE         record until F12 and save a macro (a text event list if FILE ends in .txt)\n"
           "    --keyboard-only   record the keyboard only\n"
           "    --mouse-only      record the mouse only\n"
           "    --countdown S     start recording after S seconds\n"
           "  send SCRIPT         type a keystroke script, e.g. 'Hello{ENTER}' or '^c'\n"
           "  convert IN OUT      turn a macro into a text event list or back (OUT ending in .txt: text)\n"
           "  info FILE           show a macro's description, options and length\n"
           "  -h, --help          show this help and exit\n"
           "  -V, --version       show the version and exit\n"
           "\n"
           "F12 stops a playback or ends a recording.\n"
           "Exit status: 0 done, 1 error, 2 wrong usage, 3 stopped with F12.\n";
}

std::string VersionText() {
    return std::string("quorvex ") + QUORVEX_VERSION + "\n";
}
