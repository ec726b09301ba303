// Why a system call failed, as the tools' messages word it: each row an errno value and its
// Russian words, then every value the system knows.
#include "writers/systemreason.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <string>

namespace {

struct ReasonCase {
    const char* name;
    int error;
    std::string reason;
};

void PrintTo(const ReasonCase& c, std::ostream* out)
{
    *out << c.name;
}

class SystemReason : public testing::TestWithParam<ReasonCase> { };

TEST_P(SystemReason, IsWordedInRussian)
{
    EXPECT_EQ(writers::systemReason(GetParam().error), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Table, SystemReason,
    testing::Values(ReasonCase { "no_such_file", ENOENT, "нет такого файла или папки" },
        ReasonCase { "no_permission", EACCES, "нет прав на запись" },
        ReasonCase { "not_permitted", EPERM, "нет прав на запись" },
        ReasonCase { "no_space", ENOSPC, "нет места на диске" },
        ReasonCase { "quota", EDQUOT, "нет места на диске: исчерпана квота" },
        ReasonCase { "read_only", EROFS, "файловая система только для чтения" },
        ReasonCase { "folder_in_the_way", EISDIR, "под этим именем уже есть папка" },
        ReasonCase { "file_in_the_path", ENOTDIR, "часть пути — не папка" },
        ReasonCase { "file_size_limit", EFBIG, "файл больше допустимого размера" },
        ReasonCase { "closed_stream", EBADF, "поток закрыт" },
        ReasonCase { "broken_pipe", EPIPE, "читающая сторона закрыла канал" },
        ReasonCase { "link_loop", ELOOP,
            "символические ссылки замкнуты в петлю или их слишком много подряд" },
        ReasonCase { "busy", EBUSY, "файл или устройство занято" },
        ReasonCase { "other_file_system", EXDEV, "файлы на разных файловых системах" },
        ReasonCase { "number_the_system_has_no_name_for", 4000, "системная ошибка номер 4000" }),
    [](const testing::TestParamInfo<ReasonCase>& info) { return std::string(info.param.name); });

// No errno value the system knows is left in English, or in any words but Russian ones.
TEST(SystemReason, EveryErrnoIsWordedInRussian)
{
    for (int error = 1; error < 134; ++error) {
        const std::string reason = writers::systemReason(error);
        EXPECT_FALSE(reason.empty()) << error;
        EXPECT_TRUE(std::none_of(reason.begin(), reason.end(),
            [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }))
            << error << ": " << reason;
    }
}

} // namespace
