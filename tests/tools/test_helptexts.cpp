// The help tables in their two languages: the Russian ones the programs print and the English
// ones the English manual pages are made of. Each option row must name the same options in both,
// its English text must be there and plain ASCII (the English page is read in the C locale), and
// a start-up value must be the same in both.
#include "commandline.h"
#include "tools/renderoptions.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using text::Language;

bool isPlainAscii(std::string_view text)
{
    for (char c : text)
        if (c != '\n' && (c < 0x20 || c > 0x7E))
            return false;
    return true;
}

bool hasCyrillic(std::string_view text)
{
    // UTF-8 lead bytes of U+0400 to U+04FF.
    for (char c : text)
        if (static_cast<unsigned char>(c) == 0xD0 || static_cast<unsigned char>(c) == 0xD1)
            return true;
    return false;
}

// "-o, --output ФАЙЛ" -> "-o, --output": the names without the value.
std::string optionNames(std::string_view synopsis)
{
    std::string names;
    std::size_t start = 0;
    while (start < synopsis.size()) {
        std::size_t end = synopsis.find(' ', start);
        if (end == std::string_view::npos)
            end = synopsis.size();
        const std::string_view word = synopsis.substr(start, end - start);
        if (word.starts_with('-'))
            names += (names.empty() ? "" : " ") + std::string(word);
        start = end + 1;
    }
    return names;
}

// What a meaning says the start-up value is: "... (по умолчанию 4)" and "... (default 4)" -> "4".
std::string initialValue(std::string_view meaning, std::string_view opening)
{
    const std::size_t at = meaning.rfind(opening);
    if (at == std::string_view::npos || !meaning.ends_with(')'))
        return {};
    const std::size_t from = at + opening.size();
    return std::string(meaning.substr(from, meaning.size() - 1 - from));
}

struct Row {
    std::string name; // for the test's name
    std::string synopsis, meaning, englishSynopsis, englishMeaning;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.englishSynopsis;
}

std::vector<Row> rows()
{
    std::vector<Row> all;
    using Table = std::function<std::vector<text::OptionHelp>(Language)>;
    const std::pair<std::string, Table> tables[] = {
        { "zelks", cli::programOptions },
        { "zelks", [](Language l) { return cli::qtOptions(l, cli::Platform::Linux); } },
        { "zelks.exe", [](Language l) { return cli::qtOptions(l, cli::Platform::Windows); } },
    };
    for (const auto& [program, table] : tables) {
        const std::vector<text::OptionHelp> russian = table(Language::Russian);
        const std::vector<text::OptionHelp> english = table(Language::English);
        // An option missing in one language is a row of its own, which fails.
        for (std::size_t k = 0; k < std::max(russian.size(), english.size()); ++k) {
            const text::OptionHelp r = k < russian.size() ? russian[k] : text::OptionHelp {};
            const text::OptionHelp e = k < english.size() ? english[k] : text::OptionHelp {};
            all.push_back({ program + e.synopsis, r.synopsis, r.meaning, e.synopsis, e.meaning });
        }
    }
    const std::vector<render::HelpGroup> russian = render::helpGroups(Language::Russian);
    const std::vector<render::HelpGroup> english = render::helpGroups(Language::English);
    // A group or option missing in one language fails GroupTitlesAndProseOfZelksRender.
    for (std::size_t g = 0; g < russian.size() && g < english.size(); ++g) {
        for (std::size_t k = 0; k < russian[g].options.size() && k < english[g].options.size();
             ++k) {
            const text::OptionHelp& r = russian[g].options[k];
            const text::OptionHelp& e = english[g].options[k];
            all.push_back(
                { "zelks-render" + e.synopsis, r.synopsis, r.meaning, e.synopsis, e.meaning });
        }
    }
    return all;
}

class HelpTranslation : public testing::TestWithParam<Row> { };

TEST_P(HelpTranslation, NamesTheSameOptionInPlainEnglish)
{
    const Row& row = GetParam();
    EXPECT_EQ(optionNames(row.englishSynopsis), optionNames(row.synopsis));
    EXPECT_FALSE(optionNames(row.synopsis).empty());
    EXPECT_TRUE(isPlainAscii(row.englishSynopsis));
    EXPECT_TRUE(isPlainAscii(row.englishMeaning)) << row.englishMeaning;
    EXPECT_FALSE(row.englishMeaning.empty());
    EXPECT_TRUE(hasCyrillic(row.meaning)) << row.meaning;
    EXPECT_EQ(initialValue(row.englishMeaning, " (default "),
        initialValue(row.meaning, " (по умолчанию "));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpTranslation, testing::ValuesIn(rows()), [](const testing::TestParamInfo<Row>& info) {
        std::string name;
        for (char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(HelpTranslation, GroupTitlesAndProseOfZelksRender)
{
    const std::vector<render::HelpGroup> russian = render::helpGroups(Language::Russian);
    const std::vector<render::HelpGroup> english = render::helpGroups(Language::English);
    ASSERT_EQ(russian.size(), english.size());
    for (std::size_t g = 0; g < russian.size(); ++g) {
        EXPECT_EQ(russian[g].title.empty(), english[g].title.empty()) << g;
        EXPECT_EQ(russian[g].options.size(), english[g].options.size()) << g;
        EXPECT_TRUE(isPlainAscii(english[g].title)) << english[g].title;
    }
    const render::HelpTexts r = render::helpTexts(Language::Russian);
    const render::HelpTexts e = render::helpTexts(Language::English);
    for (const auto& [russianText, englishText] :
        { std::pair { r.synopsis, e.synopsis }, std::pair { r.purpose, e.purpose },
            std::pair { r.numbers, e.numbers }, std::pair { r.exitStatus, e.exitStatus } }) {
        EXPECT_TRUE(hasCyrillic(russianText)) << russianText;
        EXPECT_FALSE(englishText.empty());
        EXPECT_TRUE(isPlainAscii(englishText)) << englishText;
    }
    EXPECT_EQ(optionNames(e.synopsis), optionNames(r.synopsis));
}

} // namespace
