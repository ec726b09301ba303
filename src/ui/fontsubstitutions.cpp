/*
 * Registers process-wide font replacements with Qt, which apply when a requested family is not
 * installed.
 */
#include "ui/fontsubstitutions.h"

#include <QFont>

namespace ui {

void pinFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("DejaVu Serif"));
}

} // namespace ui
