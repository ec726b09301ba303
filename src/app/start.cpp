#include "app/start.h"

#include "text/text.h"

#include <QFileInfo>
#include <QString>

namespace app {

std::optional<std::string> styleSheetRefusal(std::string_view path)
{
    const QFileInfo file(QString::fromLocal8Bit(path.data(), qsizetype(path.size())));
    const std::string named = "zelks: таблица стилей «" + text::shownArgument(path) + "»";
    if (!file.exists())
        return named + ": нет такого файла\n";
    if (!file.isFile())
        return named + " — не обычный файл\n";
    if (file.size() > styleSheetLimit)
        return named + " больше 1 МиБ\n";
    return std::nullopt;
}

} // namespace app
