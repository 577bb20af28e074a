/*
 * Parses the program's arguments into a CommandLine or a WrongCall with a translated message. A
 * Reading walks the arguments once, left to right; its cursor next_ is shared with jobs, which may
 * take the argument after an option as its value. Long options, bundled short options and the one
 * folder each set fields of line_, and the walk stops at the first wrong argument or at a request
 * for help or the version.
 */
#include "cli/command_line.h"

#include <charconv>

#include "platform/translation.h"

namespace ugf2sgf {
namespace {

std::optional<unsigned> numberOfJobs(std::string_view text)
{
    unsigned jobs = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, jobs);
    // Refused: an empty text, a sign or trailing bytes ("4x" stops before end), a value beyond
    // unsigned's range, 0, or more than mostJobs; leading zeros are taken, "08" giving 8.
    if (text.empty() || error != std::errc() || stop != end || jobs < 1 || jobs > mostJobs) {
        return std::nullopt;
    }
    return jobs;
}

WrongCall badJobs(std::string_view option, std::string_view value)
{
    return {platform::withValues(platform::translated("option {option} needs a number of jobs from 1 to {most}, not '{value}'"),
                                 {{"{option}", option}, {"{most}", std::to_string(mostJobs)}, {"{value}", value}})};
}

// Walks the arguments once, left to right.
class Reading {
public:
    explicit Reading(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    std::variant<CommandLine, WrongCall> result()
    {
        bool optionsEnded = false;
        bool folderGiven = false;
        while (next_ < arguments_.size()) {
            const std::string_view argument = arguments_[next_++];
            std::optional<WrongCall> wrong;
            // After "--" every argument, even "-r", is the folder; a lone "-" is the folder too,
            // since a short option needs a letter after its dash.
            if (!optionsEnded && argument == "--") {
                optionsEnded = true;
            } else if (!optionsEnded && argument.starts_with("--")) {
                wrong = longOption(argument);
            } else if (!optionsEnded && argument.starts_with('-') && argument.size() > 1) {
                wrong = shortOptions(argument);
            } else if (folderGiven) {
                wrong = WrongCall{platform::withValues(platform::translated("one folder only: '{first}' and '{second}'"),
                                                      {{"{first}", line_.folder}, {"{second}", argument}})};
            } else {
                line_.folder = argument;
                folderGiven = true;
            }
            if (wrong) {
                return *wrong;
            }
            // Help and version end the walk at once, so later arguments go unread: "--help
            // --bogus" shows help, while "--bogus --help" is a wrong call.
            if (line_.action != CommandLine::Action::convert) {
                return line_;
            }
        }
        return line_;
    }

private:
    std::optional<WrongCall> longOption(std::string_view argument)
    {
        // Split at the first '=': "--jobs=4" attaches "4", and "--jobs=" attaches an empty value
        // that numberOfJobs refuses; an unknown option is named without its value.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const std::optional<std::string_view> attached =
            equals == std::string_view::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
        if (name == "--jobs") {
            return jobs(name, attached);
        }
        if (name == "--help" || name == "--version" || name == "--recursive" || name == "--utf8") {
            if (attached) {
                return WrongCall{platform::withValues(platform::translated("option {option} takes no value"), {{"{option}", name}})};
            }
            if (name == "--help") {
                line_.action = CommandLine::Action::showHelp;
            } else if (name == "--version") {
                line_.action = CommandLine::Action::showVersion;
            } else if (name == "--recursive") {
                line_.recursive = true;
            } else {
                line_.utf8 = true;
            }
            return std::nullopt;
        }
        return WrongCall{platform::withValues(platform::translated("unknown option {option}"), {{"{option}", name}})};
    }

    std::optional<WrongCall> shortOptions(std::string_view argument)
    {
        for (std::size_t n = 1; n < argument.size(); ++n) {
            switch (argument[n]) {
            // Letters bundle: "-rj4" sets recursive and four jobs. 'h' returns at once, so letters
            // after it are not checked: "-hx" shows help.
            case 'h': line_.action = CommandLine::Action::showHelp; return std::nullopt;
            case 'r': line_.recursive = true; break;
            case 'j': {
                const std::string_view rest = argument.substr(n + 1);
                // The rest of the argument is the number, or, when nothing follows the j, the next
                // argument: "-j4" and "-j 4" both give four jobs.
                return jobs("-j", rest.empty() ? std::nullopt : std::optional(rest));
            }
            default:
                return WrongCall{platform::withValues(platform::translated("unknown option {option}"),
                                                      {{"{option}", "-" + std::string(1, argument[n])}})};
            }
        }
        return std::nullopt;
    }

    // The number of jobs: attached to the option, or the next argument.
    std::optional<WrongCall> jobs(std::string_view option, std::optional<std::string_view> attached)
    {
        if (!attached) {
            if (next_ == arguments_.size()) {
                return WrongCall{platform::withValues(platform::translated("option {option} needs a number of jobs"),
                                                      {{"{option}", option}})};
            }
            // The next argument is taken whatever it is, so "--jobs --help" refuses "--help" as a
            // number instead of showing help.
            attached = arguments_[next_++];
        }
        const auto number = numberOfJobs(*attached);
        if (!number) {
            return badJobs(option, *attached);
        }
        line_.jobs = number;
        return std::nullopt;
    }

    std::span<const std::string_view> arguments_;
    std::size_t next_ = 0;
    CommandLine line_;
};

}  // namespace

std::variant<CommandLine, WrongCall> parseCommandLine(std::span<const std::string_view> arguments)
{
    // A fresh Reading for each call, so no state carries over between parses.
    return Reading(arguments).result();
}

}  // namespace ugf2sgf
