/*
 * Looks up Qt's own Russian texts and hands them to the application object, which must already
 * exist.
 */
#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

void loadQtTranslation()
{
    auto* translator
        = new QTranslator(QCoreApplication::instance()); // lives as long as the application
    // installTranslator() takes no ownership; the parent deletes it.
    if (translator->load(
            QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace app
