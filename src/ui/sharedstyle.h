// sharedStyle: the one instance of a proxy style that the stand-ins of one kind share, made the
// first time one of them asks and owned by the application, so that it outlives every widget that
// uses it and goes with the application object.
#pragma once

#include <QCoreApplication>
#include <QPointer>

namespace ui {

template <typename Style> Style* sharedStyle()
{
    static QPointer<Style> style;
    if (!style) {
        style = new Style;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace ui
