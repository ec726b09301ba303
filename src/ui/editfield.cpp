/*
 * Tests keys and copies accessibility texts for edit fields.
 */
#include "ui/editfield.h"

#include <QKeyEvent>
#include <QWidget>

namespace ui {

bool isCommandCharacter(const QKeyEvent& key)
{
    // A modifier pressed alone carries no text and does not count.
    return (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !key.text().isEmpty();
}

void lendAccessibleName(const QWidget& box, QWidget& field)
{
    field.setAccessibleName(box.accessibleName());
    field.setAccessibleDescription(box.accessibleDescription());
}

} // namespace ui
