// SPDX-License-Identifier: MIT
// The manual page tolvex-host(1), written from the command line's own table: each
// command with its usage, description and options, the global options, and the
// environment variables the options read; the sections around them say what the
// program does, where its files are and how it ends.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <ctime>
#include <sstream>

#include "help_format.h"
#include "help_writer.h"

namespace {

// Text for roff: backslashes escaped, no line read as a request.
std::string RoffText(const std::string& text) {
    std::string out;
    // True at the start because callers put the result at the beginning of a line as well as
    // within one.
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) {
            // roff takes a dot or an apostrophe at the start of a line as a request and would
            // swallow the line; \& prints nothing but moves the character off the first place. In
            // the middle of a line both are harmless and stay as they are.
            out += "\\&";
        }
        // A lone backslash would start a roff escape; \e prints one. So ".a\b" comes out as
        // "\&.a\eb".
        out += c == '\\' ? std::string("\\e") : std::string(1, c);
        lineStart = c == '\n';
    }
    return out;
}

// Filled text: source lines of at most 78 columns, which man fills to the reader's width.
std::string FilledText(const std::string& text) {
    // Wrapping comes first: it can bring a dot to the start of a line, which RoffText must see,
    // and the added escapes then don't count towards the 78 columns. The closing newline lets the
    // caller write a request next.
    return RoffText(WrappedText(text, 78, 0, 0)) + "\n";
}

// An option's name as roff shows it: "\fB\-\-kind\fR \fIKIND\fR".
std::string OptionName(const CLI::Option& option) {
    std::string names;
    // CLI11 gives the names without their dashes, so these are added here, escaped as \- so that
    // roff prints real minus signs that can be searched for and copied.
    for (const std::string& name : option.get_snames()) {
        names += (names.empty() ? "" : ", ") + std::string("\\fB\\-") + name + "\\fR";
    }
    for (const std::string& name : option.get_lnames()) {
        names += (names.empty() ? "" : ", ") + std::string("\\fB\\-\\-") + name + "\\fR";
    }
    // An option that can be given by position is shown by its plain name in italics, and the
    // dashed names gathered above are dropped.
    if (option.get_positional()) {
        return "\\fI" + option.get_name() + "\\fR";
    }
    // An expected maximum of 0 marks a flag, which takes no value and so shows no type.
    if (option.get_expected_max() != 0) {
        const std::string type = option.get_type_name();
        // CLI11 appends a validator's description to the type after a colon, so "KIND:{a,b}" is
        // cut to "KIND". Without a colon, find gives npos and substr keeps the whole name.
        names += " \\fI" + RoffText(type.substr(0, type.find(':'))) + "\\fR";
    }
    return names;
}

// `text` with `sentence` after it, a full stop between them.
std::string WithSentence(const std::string& text, const std::string& sentence) {
    if (text.empty()) {
        return sentence;
    }
    // "The store" with "Required." becomes "The store. Required."; a text that already ends in a
    // full stop gets only the space.
    return text + (text.back() == '.' ? " " : ". ") + sentence;
}

// Builds one tagged paragraph per listed option. The additions in parentheses come before the
// sentences, since WithSentence closes the description with a full stop and anything in
// parentheses after that would stand apart from it.
std::string OptionEntries(const CLI::App& command) {
    std::ostringstream out;
    for (const CLI::Option* option : ListedOptions(command)) {
        std::string description = option->get_description();
        const std::vector<std::string> words = ValueWords(*option);
        // The set in braces is cut from the type by OptionName, so its words are told here
        // instead. Words of an option whose type shows no such set are left out.
        if (!words.empty() && option->get_type_name().find(":{") != std::string::npos) {
            std::string list;
            for (const std::string& word : words) {
                list += (list.empty() ? "" : ", ") + word;
            }
            description += " (one of: " + list + ")";
        }
        if (!option->get_default_str().empty()) {
            description += " (default: " + option->get_default_str() + ")";
        }
        if (option->get_required()) {
            description = WithSentence(description, "Required.");
        }
        if (!option->get_envname().empty()) {
            description =
                WithSentence(description, "The environment variable " + option->get_envname() +
                                              " stands in for it.");
        }
        // .TP takes the next source line as the tag and what follows as the indented text, so
        // OptionName must give a single line.
        out << ".TP\n" << OptionName(*option) << "\n" << FilledText(description);
    }
    return out.str();
}

// The date of the page: SOURCE_DATE_EPOCH's when the build gives one (so that a
// rebuild writes the same page), else today's.
std::string PageDate() {
    std::time_t when = std::time(nullptr);
    // An empty variable counts as not set, and the current time stays.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        when = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    }
    std::tm day{};
    // UTC, not local time, so that one epoch gives the same date on build machines in different
    // time zones: 86400 is 1970-01-02 everywhere.
    gmtime_r(&when, &day);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &day);
    return text;
}

// What the program reads from its environment beside its options' variables.
constexpr const char* OtherEnvironment =
    ".TP\n.B NO_COLOR\n"
    "When set and not empty, the terminal screen shows no colours.\n"
    ".TP\n.B COLUMNS\n"
    "The width that \\fB\\-\\-help\\fR is wrapped to when standard output is no terminal "
    "(80 when it is not set).\n"
    ".TP\n.BR LC_ALL \", \" LC_NUMERIC \", \" LANG\n"
    "The locale of number texts when neither \\fB\\-\\-locale\\fR nor TOLVEX_LOCALE gives "
    "one, in this order; else en_US.\n"
    ".TP\n.BR DISPLAY \", \" WAYLAND_DISPLAY \", \" QT_QPA_PLATFORM\n"
    "Where the desktop screen opens; with none of them, \\fB\\-\\-screen auto\\fR uses the "
    "terminal.\n"
    ".TP\n.BR PGCONNECT_TIMEOUT \", \" PGOPTIONS\n"
    "Read as libpq reads them when the store is on a PostgreSQL server.\n";

// Finished roff that is written as it stands: the doubled backslashes are for C++ alone, and
// passing this through RoffText would print the escapes as text. In the examples, \e at the end of
// a line prints the shell's continuation backslash, and .nf to .fi keeps the lines unfilled.
constexpr const char* Closing =
    ".SH EXIT STATUS\n"
    ".TP\n.B 0\nDone.\n"
    ".TP\n.B 1\nFailure: one line on standard error says why.\n"
    ".TP\n.B 2\nBad usage: one line on standard error says what is wrong, then the usage "
    "and where the command's help is.\n"
    ".SH FILES\n"
    ".TP\n.I FILE\n"
    "A store given with \\fB\\-\\-store\\fR that names no server is an SQLite file, with "
    "its side files \\fIFILE\\fB\\-wal\\fR and \\fIFILE\\fB\\-shm\\fR beside it.\n"
    ".TP\n.I libtolvex.so.1\n"
    "The design criteria library: beside tolvex-host, else in the library folder of its "
    "installed tree (\\fB\\-\\-library\\fR names another).\n"
    ".TP\n.I /usr/share/tolvex/schema/*.json\n"
    "The JSON Schemas of the documents that \\fB\\-\\-format json\\fR writes and "
    "\\fBcriteria set\\fR reads.\n"
    ".SH EXAMPLES\n"
    "Make a demo store and show what an object sees:\n"
    ".PP\n.RS\n.nf\n"
    "tolvex-host \\-\\-store plant.db store demo\n"
    "tolvex-host \\-\\-store plant.db store show V\\-101\n"
    ".fi\n.RE\n.PP\n"
    "Change the pressure criteria of V\\-101 in a script, with the dialog's checks:\n"
    ".PP\n.RS\n.nf\n"
    "export TOLVEX_STORE=plant.db\n"
    "tolvex-host criteria show V\\-101 \\-\\-kind pressure \\-\\-format json \\e\n"
    "    > v101.json\n"
    "tolvex-host criteria set V\\-101 \\-\\-kind pressure \\-\\-from v101.json\n"
    "tolvex-host design\\-value V\\-101 \\-\\-kind pressure \\-\\-value 120\n"
    ".fi\n.RE\n.PP\n"
    "Open the pressure dialog on the terminal:\n"
    ".PP\n.RS\n.nf\n"
    "tolvex-host \\-\\-store plant.db open pressure \\-\\-object V\\-101 \\e\n"
    "    \\-\\-screen terminal\n"
    ".fi\n.RE\n"
    ".SH SEE ALSO\n"
    ".BR sqlite3 (1),\n.BR psql (1)\n";

} // namespace

// Describes the commands as they are at the time of the call. One still waiting for its fill would
// appear without its options and subcommands, so FillAllCommands has to run first, as Run does
// before it writes the help.
std::string ManPage(const CLI::App& app) {
    // Null when the program uses another kind of formatter; the page is then written without usage
    // lines.
    const auto* formatter = dynamic_cast<const WrappingFormatter*>(app.get_formatter().get());
    std::ostringstream page;
    page << ".TH TOLVEX-HOST 1 " << PageDate() << " \"Tolvex " << TOLVEX_VERSION
         << "\" \"User Commands\"\n"
         << ".SH NAME\ntolvex-host \\- manage a Tolvex object store and open the design "
            "criteria dialogs\n"
         << ".SH SYNOPSIS\n.B tolvex-host\n[\\fIGLOBAL-OPTIONS\\fR] \\fICOMMAND\\fR "
            "[\\fIOPTIONS\\fR] [\\fIARGUMENTS\\fR]\n.br\n"
         << ".B tolvex-host\n[\\fICOMMAND\\fR] \\fB\\-\\-help\\fR\n.br\n"
         << ".B tolvex-host \\-\\-version\n"
         << ".SH DESCRIPTION\n"
         << FilledText(app.get_description())
         << FilledText("The global options (see OPTIONS) stand before the command word; each "
                       "command's own options follow it.")
         << ".SH COMMANDS\n";
    for (const CLI::App* command : ListedCommands(app)) {
        const std::string words = CommandWords(*command);
        // Without words there would be a heading that names only the program, so such an entry is
        // skipped.
        if (words.empty()) {
            continue;
        }
        page << ".SS tolvex-host " << words << "\n";
        if (formatter != nullptr) {
            // No-fill mode keeps the line breaks that WrappedText chose; man would otherwise join
            // the usage into a paragraph. The newline before .fi is needed because RoffText,
            // unlike FilledText, adds none.
            page << ".nf\n"
                 << RoffText(WrappedText(formatter->UsageLine(*command, "tolvex-host " + words), 78,
                                         0, 7))
                 << "\n.fi\n";
        }
        page << FilledText(command->get_description());
        const std::string options = OptionEntries(*command);
        // .RS and .RE indent the options under their command; a command without options gets no
        // empty block.
        if (!options.empty()) {
            page << ".RS\n" << options << ".RE\n";
        }
    }
    page << ".SH OPTIONS\n"
         << OptionEntries(app) << ".TP\n\\fB\\-h\\fR, \\fB\\-\\-help\\fR\n"
         << FilledText("Show the help of the program, or of the command it follows, wrapped "
                       "to the terminal's width, and exit.")
         << ".SH ENVIRONMENT\n";
    // Walks the options of the top command only; a variable read by a command's own option is
    // named with that option by OptionEntries. For --print-dir this writes TOLVEX_PRINT_DIR as the
    // tag, then "Stands in for --print-dir DIR: " and the description.
    for (const CLI::Option* option : app.get_options()) {
        if (!option->get_envname().empty()) {
            page << ".TP\n.B " << option->get_envname() << "\nStands in for " << OptionName(*option)
                 << ": " << FilledText(option->get_description());
        }
    }
    // The order matters: OtherEnvironment has no heading and continues the ENVIRONMENT list begun
    // above, while Closing opens with the heading of the next section.
    page << OtherEnvironment << Closing;
    return page.str();
}
