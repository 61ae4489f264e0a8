#include "cli/CliArguments.h"

#include "model/NumberText.h"
#include "text/LanguageTables.h"

namespace harvel {

CliParseResult ParseCliArguments(const std::vector<std::string>& arguments) {
    CliParseResult result;
    CliOptions options;
    auto fail = [&result](std::string error) {
        result.error = std::move(error);
        return result;
    };

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            out = arguments[++i];
            return true;
        };

        if (argument == "--help" || argument == "-h") {
            options.help = true;
            result.options = options;
            return result;
        }
        if (argument == "--set" || argument == "--unit") {
            std::string pair;
            if (!value(pair)) {
                return fail(argument + " needs ABBR=" + (argument == "--set" ? "TEXT" : "UNIT"));
            }
            const std::size_t equals = pair.find('=');
            if (equals == std::string::npos || equals == 0) {
                return fail(argument + " \"" + pair +
                            "\": expected ABBR=" + (argument == "--set" ? "TEXT" : "UNIT"));
            }
            options.edits.push_back(CliEdit{argument == "--set" ? CliEdit::kValue : CliEdit::kUnit,
                                            pair.substr(0, equals), pair.substr(equals + 1)});
        } else if (argument == "--assign-range") {
            if (!value(options.minRatio) || !value(options.maxRatio)) {
                return fail("--assign-range needs MIN and MAX");
            }
            options.assignRange = true;
        } else if (argument == "--show-no-match") {
            options.showNoMatch = true;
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
            const std::optional<long long> n = ParseInteger(text);
            if (text == "builtin") {
                options.language.reset();
            } else if (!n || *n < 0 || *n >= kLanguageCount) {
                return fail("--language \"" + text +
                            "\": expected a language number from 0 to 7 or \"builtin\"");
            } else {
                options.language = static_cast<int>(*n);
            }
        } else if (argument == "--unit-system") {
            std::string text;
            if (!value(text)) {
                return fail("--unit-system needs 1 (SI) or 2 (MI)");
            }
            const std::optional<long long> n = ParseInteger(text);
            const std::optional<UnitSystem> system = n ? UnitSystemFromNumber(*n) : std::nullopt;
            if (!system) {
                return fail("--unit-system \"" + text + "\": expected 1 (SI) or 2 (MI)");
            }
            options.unitSystem = system;
        } else if (argument == "--report" || argument == "--json") {
            std::string path;
            if (!value(path) || path.empty()) {
                return fail(argument + " needs a file name (\"-\" for standard output)");
            }
            (argument == "--report" ? options.reportPath : options.jsonPath) = path;
        } else if (argument == "--catalogue") {
            std::string path;
            if (!value(path) || path.empty()) {
                return fail("--catalogue needs a motor catalogue file");
            }
            options.cataloguePath = path;
        } else if (argument == "--export-catalogue") {
            std::string path;
            if (!value(path) || path.empty()) {
                return fail("--export-catalogue needs a file name (\"-\" for standard output)");
            }
            options.exportCataloguePath = path;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return fail("unknown option \"" + argument + "\"");
        } else if (options.project.empty()) {
            options.project = argument;
        } else {
            return fail("more than one project file: \"" + options.project + "\" and \"" + argument + "\"");
        }
    }
    if (options.project.empty() && !options.exportCataloguePath) {
        return fail("no project file given");
    }
    if (options.reportPath == "-" && options.jsonPath == "-") {
        return fail("--report and --json cannot both write to standard output");
    }
    if (options.exportCataloguePath == "-" && (options.reportPath == "-" || options.jsonPath == "-")) {
        return fail(std::string("--export-catalogue and ") +
                    (options.reportPath == "-" ? "--report" : "--json") +
                    " cannot both write to standard output");
    }
    result.options = std::move(options);
    return result;
}

std::string CliUsage() {
    return R"(Usage: harvel-cli PROJECT.vzt [options]
       harvel-cli --export-catalogue OUT.csv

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
  --ratios               add the ratio explorer to the JSON: every motor's
                         ratios i = 1 / (1/RN) from 1 to 100 at which it
                         passes, and the smallest motor of each drive series
                         at the standard ratios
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
  --json OUT.json        write the session state as JSON ("-": standard output)
  --catalogue FILE       size against the motors of the catalogue file FILE
                         (CSV with unit-tagged headings) instead of the
                         built-in catalogue; a file with any bad row is
                         refused with its reasons and nothing is calculated
  --export-catalogue OUT write the built-in catalogue as a catalogue file, the
                         template for one's own ("-": standard output); with
                         no project that is all that is done
  -h, --help             show this help

--set and --unit apply in the order given, to parameters that the input grid
or the grid of other parameters lists for the project's mechanism.
Without --report and --json the status and the suggested matches are printed.

Exit status: 0 the calculation succeeded, 1 it failed, 2 the project or the
catalogue cannot be opened or is refused (also by --strict), an argument is bad, or an output
cannot be written (a folder, a read-only file, the project itself, or both
outputs one file are refused before anything is calculated).
Reasons and the program's messages go to standard error.
)";
}

}  // namespace harvel
