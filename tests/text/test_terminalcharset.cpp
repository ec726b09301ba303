// The lines for the terminal in the charset of the user's locale: each row runs text::
// inTerminalCharset (through zelks-incharset, since the locale is read once a process) under the
// locale variables it names and compares the bytes that come out. The Russian locales in KOI8-R
// and CP1251 are made with localedef in a temporary folder of the test's own (LOCPATH).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

struct CharsetCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> locale; // LC_ALL, LC_CTYPE, LANG as set
    std::string utf8;
    std::string expected; // the bytes written
};

void PrintTo(const CharsetCase& c, std::ostream* out)
{
    *out << c.name;
}

// The folder the locales are made in, removed at the end; why they cannot be made, if so.
struct Locales {
    std::string folder;
    std::string unavailable;

    Locales()
    {
        char pattern[] = "/tmp/zelks-locales-XXXXXX";
        if (!::mkdtemp(pattern)) {
            unavailable = std::string("no temporary folder: ") + std::strerror(errno);
            return;
        }
        folder = pattern;
        for (const char* charset : { "KOI8-R", "CP1251" }) {
            const std::string made = folder + "/ru_RU." + charset;
            const std::string command
                = std::string("localedef -i ru_RU -f ") + charset + " " + made + " >/dev/null 2>&1";
            // localedef reports warnings with a status of 1 and still writes the locale, so the
            // locale's files tell whether it was made.
            [[maybe_unused]] const int status = std::system(command.c_str());
            if (!std::filesystem::exists(made + "/LC_CTYPE")) {
                unavailable = std::string("localedef cannot make ru_RU.") + charset;
                return;
            }
        }
    }
    ~Locales()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    Locales(const Locales&) = delete;
    Locales& operator=(const Locales&) = delete;
};

const Locales& locales()
{
    static const Locales made;
    return made;
}

// The environment of this process without its locale variables, with LOCPATH and locale.
std::vector<std::string> environmentFor(
    const std::vector<std::pair<std::string, std::string>>& locale)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG=", 0) != 0
            && entry.rfind("LANGUAGE=", 0) != 0 && entry.rfind("LOCPATH=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("LOCPATH=" + locales().folder);
    for (const auto& [name, value] : locale)
        environment.push_back(name + "=" + value);
    return environment;
}

// What zelks-incharset writes for input under locale; the exit status in status.
std::string converted(const CharsetCase& c, int& status)
{
    std::vector<std::string> environment = environmentFor(c.locale);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    int input[2];
    int output[2];
    if (::pipe(input) != 0 || ::pipe(output) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    for (int end : { input[0], input[1], output[0], output[1] })
        posix_spawn_file_actions_addclose(&actions, end);
    char program[] = ZELKS_INCHARSET;
    char* argv[] = { program, nullptr };
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(input[0]);
    ::close(output[1]);
    // The rows are short: all of it fits in the pipe at once.
    const bool written
        = ::write(input[1], c.utf8.data(), c.utf8.size()) == static_cast<ssize_t>(c.utf8.size());
    ::close(input[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(output[0]);
    status = -1;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && !written)
        status = -1;
    return out;
}

class TerminalCharset : public testing::TestWithParam<CharsetCase> { };

TEST_P(TerminalCharset, WritesTheLocalesBytes)
{
    if (!locales().unavailable.empty())
        GTEST_SKIP() << locales().unavailable;
    int status = -1;
    const std::string out = converted(GetParam(), status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(out, GetParam().expected);
}

const std::string zelki = "Зелки";
const std::string mixed = "Зелки — ★";

INSTANTIATE_TEST_SUITE_P(Table, TerminalCharset,
    testing::Values(CharsetCase { "koi8r_letters", { { "LC_ALL", "ru_RU.KOI8-R" } }, zelki + " Ёё",
                        "\xFA\xC5\xCC\xCB\xC9 \xB3\xA3" },
        CharsetCase { "cp1251_letters", { { "LC_ALL", "ru_RU.CP1251" } }, zelki + " Ёё",
            "\xC7\xE5\xEB\xEA\xE8 \xA8\xB8" },
        // KOI8-R has no dash, no guillemets and no numero sign: they are transliterated.
        CharsetCase {
            "koi8r_transliterates", { { "LC_ALL", "ru_RU.KOI8-R" } }, "— «а» №", "-- <<\xC1>> No" },
        // CP1251 has them.
        CharsetCase { "cp1251_keeps_its_signs", { { "LC_ALL", "ru_RU.CP1251" } }, "— «а» №",
            "\x97 \xAB\xE0\xBB \xB9" },
        CharsetCase {
            "no_rule_gives_a_question_mark", { { "LC_ALL", "ru_RU.KOI8-R" } }, "★а", "?\xC1" },
        CharsetCase {
            "bytes_that_are_not_utf8", { { "LC_ALL", "ru_RU.CP1251" } }, "a\xFF\xC3z", "a??z" },
        CharsetCase { "cut_off_sequence_keeps_what_follows", { { "LC_ALL", "ru_RU.KOI8-R" } },
            "\xE2\x80z\xD0", "?z?" },
        CharsetCase { "utf8_locale_unchanged", { { "LC_ALL", "C.UTF-8" } }, mixed, mixed },
        CharsetCase { "c_locale_unchanged", { { "LC_ALL", "C" } }, mixed, mixed },
        CharsetCase { "posix_locale_unchanged", { { "LC_ALL", "POSIX" } }, mixed, mixed },
        CharsetCase { "no_locale_variable_unchanged", {}, mixed, mixed },
        CharsetCase {
            "locale_not_made_unchanged", { { "LC_ALL", "ru_RU.ISO-8859-5" } }, mixed, mixed },
        CharsetCase {
            "lc_ctype_alone", { { "LC_CTYPE", "ru_RU.KOI8-R" } }, zelki, "\xFA\xC5\xCC\xCB\xC9" },
        CharsetCase { "lang_alone", { { "LANG", "ru_RU.CP1251" } }, zelki, "\xC7\xE5\xEB\xEA\xE8" },
        CharsetCase { "lc_all_before_lang", { { "LC_ALL", "C.UTF-8" }, { "LANG", "ru_RU.KOI8-R" } },
            zelki, zelki },
        CharsetCase { "lc_all_before_lc_ctype",
            { { "LC_ALL", "ru_RU.CP1251" }, { "LC_CTYPE", "ru_RU.KOI8-R" } }, zelki,
            "\xC7\xE5\xEB\xEA\xE8" }),
    [](const testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.name); });

} // namespace
