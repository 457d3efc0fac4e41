/*
 * Reads translator cases from text files. readCaseFile walks the file line by line: "=== case:"
 * starts a new TranslatorCase, and "--- name" or "--- name: args" starts a section whose lines
 * collect until the next marker. At each marker, flush hands the collected lines to applySection,
 * which fills the matching fields of the last case. A setup section before the first case becomes
 * file-wide setup, copied into each case created after it. readCases gathers every .txt file under
 * a directory, sorts the paths, and prefixes each case's file with its directory name;
 * caseTestName turns file and name into a gtest-safe name.
 */
#include "tests/oracle_sql/case_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mavren::test {

namespace {

// Splits on any whitespace, so " A B" gives {"A", "B"} and an empty string gives no words.
std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += '\n';
        out += lines[i];
    }
    return out;
}

// Puts one section's lines into its case.
void applySection(TranslatorCase& c, const std::string& section, const std::string& sectionArgs,
                  std::vector<std::string> lines, const std::string& file)
{
    // Blank lines separate cases; a section never ends with one.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    // Lines are joined with "\n" and no trailing newline.
    const std::string text = joinLines(lines);
    if (section == "oracle") {
        c.oracle = text;
    } else if (section == "postgres") {
        // The bind names come from the section's arguments, one per $n in order.
        ExpectedStatement st{"sql", text, words(sectionArgs), {}, false};
        c.statements.push_back(st);
    } else if (section == "commit" || section == "rollback") {
        c.statements.push_back({section, {}, {}, {}, false});
    } else if (section == "redacted") {
        // A redacted section attaches to the last statement, so it must follow a postgres, commit
        // or rollback section.
        if (c.statements.empty())
            throw std::runtime_error(file + ": redacted before a statement");
        c.statements.back().redacted = text;
        c.statements.back().hasRedacted = true;
    } else if (section == "error") {
        c.error = text;
        c.expectsError = true;
    } else if (section == "setup") {
        // Appends, so a case's own setup runs after the file-wide setup it was created with.
        c.setup += (c.setup.empty() ? "" : "\n") + text;
    } else if (section == "binds") {
        for (const std::string& l : lines) {
            const auto eq = l.find('=');
            if (eq == std::string::npos)
                throw std::runtime_error(file + ": bind line without '=': " + l);
            // Splits at the first '=', so "X=a=b" binds "a=b" to X and "X=" binds an empty value.
            c.binds.emplace_back(l.substr(0, eq), l.substr(eq + 1));
        }
    } else if (section == "count") {
        // std::stoi throws on text that does not start with a number.
        c.count = std::stoi(text);
    } else if (section == "check") {
        c.check = text;
    } else if (section == "rows") {
        c.rows = lines;
        c.hasRows = true;
        c.unordered = sectionArgs.find("unordered") != std::string::npos;
    } else {
        throw std::runtime_error(file + ": unknown section " + section);
    }
}

} // namespace

std::vector<TranslatorCase> readCaseFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::vector<TranslatorCase> cases;
    std::string section;
    std::string sectionArgs;
    std::vector<std::string> lines;

    std::string fileSetup;
    const auto flush = [&]() {
        // Setup before any case is kept for the cases still to come, not applied to a case.
        if (cases.empty() && section == "setup") {
            fileSetup = joinLines(lines);
            lines.clear();
            return;
        }
        // Lines before the first case or before a case's first section are dropped, which is how
        // comments there are skipped.
        if (cases.empty() || section.empty()) {
            lines.clear();
            return;
        }
        applySection(cases.back(), section, sectionArgs, lines, file.string());
        lines.clear();
    };

    for (std::string line; std::getline(in, line);) {
        // Strips the carriage return of Windows line endings, so markers and text compare the same
        // either way.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("=== case:", 0) == 0) {
            flush();
            section.clear();
            TranslatorCase c;
            c.file = file.filename().string();
            // Nine is the length of "=== case:"; leading spaces of the name are then trimmed.
            c.name = line.substr(9);
            c.name.erase(0, c.name.find_first_not_of(' '));
            c.setup = fileSetup;
            cases.push_back(c);
        } else if (line.rfind("--- ", 0) == 0) {
            flush();
            std::string rest = line.substr(4);
            // Splits at the first ':' or space, so "postgres: A B" gives args " A B" and "rows
            // unordered" gives args "unordered".
            const auto sep = rest.find_first_of(": ");
            section = rest.substr(0, sep);
            sectionArgs = sep == std::string::npos ? std::string() : rest.substr(sep + 1);
        } else if (section.empty()) {
            // comment or blank line before the first section
        } else {
            lines.push_back(line);
        }
    }
    // The last section has no marker after it, so it is flushed here.
    flush();
    // Every case must have oracle text; an empty one fails the whole file.
    for (const TranslatorCase& c : cases)
        if (c.oracle.empty())
            throw std::runtime_error(file.string() + ": case without oracle text: " + c.name);
    return cases;
}

std::vector<TranslatorCase> readCases(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".txt")
            files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<TranslatorCase> out;
    for (const auto& f : files) {
        auto cases = readCaseFile(f);
        // The parent directory's name, for example "database", becomes part of the case's file.
        const std::string construct = f.parent_path().filename().string();
        for (auto& c : cases) {
            c.file = construct + "/" + c.file;
            out.push_back(std::move(c));
        }
    }
    return out;
}

std::string caseTestName(const TranslatorCase& c, size_t index)
{
    std::string name = c.file + "_" + c.name;
    // The cast to unsigned char keeps isalnum defined for bytes above 127, such as UTF-8 letters.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    // The index keeps names unique when two cases clean up to the same text.
    return name + "_" + std::to_string(index);
}

} // namespace mavren::test
