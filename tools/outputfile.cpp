#include "outputfile.h"

#include <QFile>
#include <QSaveFile>

namespace render {

std::optional<std::string> writeWholeFile(const std::string& path, const QByteArray& bytes)
{
    QSaveFile file(QFile::decodeName(path.c_str()));
    // Never fall back to writing the target in place, which could leave it half written.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString().toStdString();
    return std::nullopt;
}

} // namespace render
