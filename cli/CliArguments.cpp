/*
 * Turns the words of a command line into one set of options, or into an error text. The words are
 * read once from left to right, an option taking its values from the words after it, and the first
 * error ends the reading. Rules that join several options are checked after the last word, so the
 * order in which they were typed does not matter there. Text quoted back in an error first has its
 * control characters made visible and its length limited. Output names that stand for open
 * descriptors are reduced to the descriptor number, so that different spellings of one stream can
 * be compared.
 */
#include "cli/CliArguments.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "model/NumberText.h"
#include "text/LanguageTables.h"

namespace harvel {

// Counts characters, not bytes, so that a cut never falls inside a UTF-8 sequence: it is made only
// in front of a byte that starts a character. Bytes from 0x80 up are copied unchanged.
std::string Echo(std::string_view text) {
    std::string shown;
    // A UTF-8 character takes at most 4 bytes and an escape such as \x0A takes 4 too; the 3 are
    // for the dots. A short text with many escapes can outgrow this, and the string then simply
    // grows.
    shown.reserve(std::min(text.size(), kEchoLimit * 4) + 3);
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Continuation bytes have the form 10xxxxxx and are not counted. The count is compared
        // before it is raised, so a text of exactly kEchoLimit characters comes back whole, and
        // the dots appear only when one more character starts.
        if ((byte & 0xC0) != 0x80 && characters++ == kEchoLimit) {
            return shown + "...";
        }
        // A raw line feed or escape character would break up the message or act on the terminal. A
        // line feed, 0x0A, is shown as \x0A: the high four bits give the 0, the low four the A.
        if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

std::string Quote(std::string_view text) {
    return "\"" + Echo(text) + "\"";
}

// Gives the number of the already open descriptor that a name stands for, or nothing for an
// ordinary file name. "-", "/dev/stdout" and "/dev/fd/1" all give 1. Only the text is examined;
// whether the descriptor is really open is not tested.
std::optional<int> OutputDescriptor(std::string_view path) {
    if (path == "-" || path == "/dev/stdout") {
        return 1;
    }
    if (path == "/dev/stderr") {
        return 2;
    }
    if (path == "/dev/stdin") {
        return 0;
    }
    for (std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (path.starts_with(folder)) {
            const std::string_view number = path.substr(folder.size());
            // Nine digits are at most 999999999, which fits a 32-bit int, so std::stoi below
            // cannot throw. An empty number, a sign or a further path part, as in "/dev/fd/1/x",
            // makes the name an ordinary one.
            const bool digits = !number.empty() && number.size() <= 9 &&
                                number.find_first_not_of("0123456789") == std::string_view::npos;
            if (digits) {
                return std::stoi(std::string(number));
            }
        }
    }
    return std::nullopt;
}

namespace {

std::string StreamName(int descriptor) {
    switch (descriptor) {
        case 0:
            return "standard input";
        case 1:
            return "standard output";
        case 2:
            return "standard error";
        default:
            return "descriptor " + std::to_string(descriptor);
    }
}

}  // namespace

// On success the result carries the options, on a refusal only the error text, because the options
// are collected in a local object and handed over at the end. Parameter names, units and files are
// not looked up here; they are passed on as text.
CliParseResult ParseCliArguments(const std::vector<std::string>& arguments) {
    CliParseResult result;
    CliOptions options;
    // Returns a copy of the result with the error set, so each refusal can be written as one
    // return statement.
    auto fail = [&result](std::string error) {
        result.error = std::move(error);
        return result;
    };
    // The options that take one value each: given twice, one would be lost.
    std::vector<std::pair<std::string, std::string>> given;  // option, its value as given
    bool maxPairsGiven = false;
    // Returns the error text for a repeated option, or an empty string after noting the first use.
    // The same value given again is refused too: "--language 1 --language 1" fails just as two
    // different numbers do. It must be called with the value already read, since the message
    // quotes both.
    auto once = [&given](const std::string& option, const std::string& value) -> std::string {
        for (const auto& [name, first] : given) {
            if (name == option) {
                return option + " is given twice (" + Quote(first) + " and " + Quote(value) +
                       "); give it once";
            }
        }
        given.emplace_back(option, value);
        return {};
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Takes the next word and moves the loop index past it, so the word is not read again as
        // an option or a project. It is taken whatever it looks like: this lets "--report -" work,
        // but "--report --json" names a file "--json".
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            out = arguments[++i];
            return true;
        };

        if (argument == "--help" || argument == "-h") {
            // Help wins over everything after it, including bad words and a missing project, but
            // an error in an earlier word has already ended the reading.
            options.help = true;
            result.options = options;
            return result;
        }
        if (argument == "--set" || argument == "--unit") {
            std::string pair;
            if (!value(pair)) {
                return fail(argument + " needs ABBR=" + (argument == "--set" ? "TEXT" : "UNIT"));
            }
            // Only the first equals sign separates, so "X=a=b" gives the name X and the text
            // "a=b". An empty name is refused, while "X=" is accepted with an empty text.
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) {
                return fail(argument + " " + Quote(pair) +
                            ": expected ABBR=" + (argument == "--set" ? "TEXT" : "UNIT"));
            }
            // Values and units share one list, which keeps the order in which they were typed, and
            // repeats are kept as well.
            options.edits.push_back(CliEdit{argument == "--set" ? CliEdit::kValue : CliEdit::kUnit,
                                            pair.substr(0, equals), pair.substr(equals + 1)});
        } else if (argument == "--assign-range") {
            // The bounds stay as typed and are not checked as numbers here. MIN is stored before
            // MAX is found missing, which does no harm because a refusal does not return the
            // options.
            if (!value(options.minRatio) || !value(options.maxRatio)) {
                return fail("--assign-range needs MIN and MAX");
            }
            if (std::string twice = once(argument, options.minRatio + " " + options.maxRatio);
                !twice.empty()) {
                return fail(twice);
            }
            options.assignRange = true;
        } else if (argument == "--show-no-match") {
            // Switches without a value skip the check for repeats, since setting one twice changes
            // nothing.
            options.showNoMatch = true;
        } else if (argument == "--stop-short-move") {
            options.stopShortMove = true;
        } else if (argument == "--ratios") {
            options.ratios = true;
        } else if (argument == "--debug") {
            options.debug = true;
        } else if (argument == "--strict") {
            options.strict = true;
        } else if (argument == "--language") {
            std::string text;
            if (!value(text)) {
                return fail("--language needs a language number from 0 to 7 or \"builtin\"");
            }
            if (std::string twice = once(argument, text); !twice.empty()) {
                return fail(twice);
            }
            const std::optional<long long> n = ParseInteger(text);
            if (text == "builtin") {
                // An empty language stands for the built-in texts. This case has to come before
                // the number check, because "builtin" does not parse as a number and would be
                // refused there.
                options.language.reset();
            } else if (!n || *n < 0 || *n >= kLanguageCount) {
                return fail("--language " + Quote(text) +
                            ": expected a language number from 0 to 7 or \"builtin\"");
            } else {
                options.language = static_cast<int>(*n);
            }
        } else if (argument == "--unit-system") {
            std::string text;
            if (!value(text)) {
                return fail("--unit-system needs 1 (SI) or 2 (MI)");
            }
            if (std::string twice = once(argument, text); !twice.empty()) {
                return fail(twice);
            }
            const std::optional<long long> n = ParseInteger(text);
            // A text that is not a number and a number without a unit system both end as an empty
            // value, so one check refuses both.
            const std::optional<UnitSystem> system = n ? UnitSystemFromNumber(*n) : std::nullopt;
            if (!system) {
                return fail("--unit-system " + Quote(text) + ": expected 1 (SI) or 2 (MI)");
            }
            options.unitSystem = system;
        } else if (argument == "--report" || argument == "--json" || argument == "--export-catalogue" ||
                   argument == "--export-gearbox-template") {
            std::string path;
            // An empty file name is refused like a missing one. The four output options share this
            // branch and differ only in the field that receives the path.
            if (!value(path) || path.empty()) {
                return fail(argument + " needs a file name (\"-\" for standard output)");
            }
            if (std::string twice = once(argument, path); !twice.empty()) {
                return fail(twice);
            }
            (argument == "--report"             ? options.reportPath
             : argument == "--json"             ? options.jsonPath
             : argument == "--export-catalogue" ? options.exportCataloguePath
                                                : options.exportGearboxTemplatePath) = path;
        } else if (argument == "--catalogue") {
            std::string path;
            if (!value(path) || path.empty()) {
                return fail("--catalogue needs a motor catalogue file");
            }
            if (std::string twice = once(argument, path); !twice.empty()) {
                return fail(twice);
            }
            options.cataloguePath = path;
        } else if (argument == "--gearboxes") {
            std::string path;
            if (!value(path) || path.empty()) {
                return fail("--gearboxes needs a gearbox catalogue file");
            }
            if (std::string twice = once(argument, path); !twice.empty()) {
                return fail(twice);
            }
            options.gearboxesPath = path;
        } else if (argument == "--shock-factor") {
            std::string text;
            if (!value(text)) {
                return fail("--shock-factor needs a number from 1 to 3");
            }
            if (std::string twice = once(argument, text); !twice.empty()) {
                return fail(twice);
            }
            const std::optional<double> factor = ParseNumber(text);
            // Both ends are allowed. Written as a negated range, the test also refuses a NaN, for
            // which every comparison is false.
            if (!factor || !(*factor >= 1 && *factor <= 3)) {
                return fail("--shock-factor " + Quote(text) + ": expected a number from 1 to 3");
            }
            options.shockFactor = factor;
        } else if (argument == "--max-pairs") {
            std::string text;
            if (!value(text)) {
                return fail("--max-pairs needs a whole number of pairs (0 or more)");
            }
            if (std::string twice = once(argument, text); !twice.empty()) {
                return fail(twice);
            }
            const std::optional<long long> count = ParseInteger(text);
            if (!count || *count < 0) {
                return fail("--max-pairs " + Quote(text) + ": expected a whole number of pairs (0 or more)");
            }
            options.maxPairs = static_cast<std::size_t>(*count);
            // Zero is a valid count, so the number cannot show whether the option was used. This
            // flag lets the check after the loop refuse even "--max-pairs 0" without gearboxes.
            maxPairsGiven = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is not an option and goes on to be taken as the project. A project file
            // whose name starts with a dash has to be given with a folder, as in "./-axis.vzt".
            return fail("unknown option " + Quote(argument));
        } else if (options.project.empty()) {
            options.project = argument;
        } else {
            return fail("more than one project file: " + Quote(options.project) + " and " + Quote(argument));
        }
    }
    // An export needs no project, so either export option alone is enough.
    if (options.project.empty() && !options.exportCataloguePath && !options.exportGearboxTemplatePath) {
        return fail("no project file given");
    }
    if (options.shockFactor && !options.gearboxesPath) {
        return fail("--shock-factor applies to the gearboxes: give --gearboxes too");
    }
    if (maxPairsGiven && !options.gearboxesPath) {
        return fail("--max-pairs applies to the gearboxes: give --gearboxes too");
    }
    if (options.ratios && !options.jsonPath) {
        return fail("--ratios adds the ratio explorer to the JSON: give --json too");
    }
    // Two outputs on one open descriptor would run into each other.
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--report", &options.reportPath},
        {"--json", &options.jsonPath},
        {"--export-catalogue", &options.exportCataloguePath},
        {"--export-gearbox-template", &options.exportGearboxTemplatePath},
    };
    // Compares each pair of outputs once, six pairs for the four options, and skips those not
    // given.
    for (std::size_t a = 0; a < std::size(outputs); ++a) {
        for (std::size_t b = a + 1; b < std::size(outputs); ++b) {
            if (!*outputs[a].second || !*outputs[b].second) {
                continue;
            }
            const std::optional<int> first = OutputDescriptor(**outputs[a].second);
            // Two empty optionals compare equal, so without the test of the first one, two
            // ordinary file names would be reported as the same stream. "--report -" with "--json
            // /dev/fd/1" gives 1 and 1 and is refused.
            if (first && first == OutputDescriptor(**outputs[b].second)) {
                return fail(std::string(outputs[a].first) + " and " + outputs[b].first +
                            " cannot both write to " + StreamName(*first));
            }
        }
    }
    result.options = std::move(options);
    return result;
}

// The ranges named in this text, such as 0-7 for the language and 1 to 3 for the shock factor, are
// written out by hand and must be changed together with the parser and its messages. A closing
// parenthesis directly followed by a double quote would end the raw string early.
std::string CliUsage() {
    return R"(Usage: harvel-cli PROJECT.vzt [options]
       harvel-cli [--export-catalogue OUT.csv] [--export-gearbox-template OUT.csv]

Sizes the servo motor and drive of one machine axis from a project file, as
the Open and Calculate buttons of the program do, and writes the results.

Options:
  --set ABBR=TEXT        type TEXT into the value cell of the parameter ABBR
                         (e.g. --set tA=0.2 --set ML=25); a text that is not
                         a number fails the input check like a typed one
  --unit ABBR=UNIT       declare that the number of ABBR is in UNIT (e.g.
                         --unit S=cm); it must be one of the parameter's units
  --unit-system 1|2      switch the opened project to SI (1) or MI (2) as the
                         window's SI and MI buttons do: every value becomes the
                         same quantity in the new units (before any --set)
  --assign-range MIN MAX screen the motors on the inertia ratio range MIN..MAX
                         instead of the fixed limit
  --show-no-match        list the rejected motors in the screening
  --stop-short-move      stop when a move is too short to reach V (instead
                         of sizing it as a triangle)
  --ratios               add the ratio explorer to the JSON (needs --json):
                         every motor's ratios i = 1 / (1/RN) from 1 to 100
                         at which it passes, and the smallest motor of each
                         drive series at the standard ratios
  --debug                diagnostics on: per-motor lines reach the process text
  --language N|builtin   texts of language N (0-7) from the language tables
                         installed with the program; 0, English, without this
                         option; "builtin" for the built-in texts, read from no
                         table
  --strict               refuse (exit 2, nothing calculated) a project in which
                         an entry fell back to its default (missing, not a
                         number, or a unit the parameter does not have), and
                         an --assign-range bound that is not a number
  --report OUT.txt       write the result report (every section, every match)
                         ("-": standard output)
  --json OUT.json        write the session state as JSON ("-": standard output)
  --catalogue FILE       size against the motors of the catalogue file FILE
                         (CSV with unit-tagged headings) instead of the
                         built-in catalogue; a file with any bad row is
                         refused with its reasons and nothing is calculated
  --export-catalogue OUT write the built-in catalogue as a catalogue file, the
                         template for one's own ("-": standard output); with
                         no project that is all that is done
  --gearboxes FILE       check every motor with every gearhead of the gearbox
                         catalogue file FILE (CSV with unit-tagged headings),
                         the gearhead in place of the reducer (1/RN = 1/i,
                         JR = its input inertia, the efficiency as entered
                         times the gearhead's: the entered one then means the
                         mechanism without the reducer); the JSON gets
                         "drivetrains", the printout the smallest pair of each
                         drive series; a file with any bad row is refused
  --shock-factor FS      the service factor on the peak output torque above
                         1,000 cycles an hour (1 to 3; 1.15 without it)
  --max-pairs N          list at most N motor and gearhead pairs in the JSON
                         (100000 without it; 0 lists none); the counts of the
                         pairs that pass and of the checks that fail the
                         others, and the smallest pair of each drive series,
                         still cover every pair
  --export-gearbox-template OUT
                         write the gearbox catalogue template: the headings
                         and a commented example row ("-": standard output)
  -h, --help             show this help

--set and --unit apply in the order given, to parameters that the input grid
or the grid of other parameters lists for the project's mechanism; every
other option may be given once.
Without --report and --json the status and the suggested matches are printed.
An output named /dev/stdout, /dev/stderr, /dev/fd/N or /proc/self/fd/N is
written to that descriptor as it is already open (appending where it was
opened to append), as "-" is to the standard output.

Exit status: 0 the calculation succeeded, 1 it failed, 2 the project or the
catalogue cannot be opened or is refused (also by --strict), an argument is bad, or an output
cannot be written (a folder, a read-only file, the project itself, or both
outputs one file are refused before anything is calculated).
Reasons and the program's messages go to standard error.
)";
}

}  // namespace harvel
