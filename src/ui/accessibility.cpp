#include "ui/accessibility.h"

#include "ui/takesinput.h"
#include "ui/tcombobox.h"
#include "ui/tlabel.h"
#include "ui/tmainmenu.h"
#include "ui/tpaintbox.h"
#include "ui/tspinedit.h"
#include "ui/tstatictext.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <algorithm>
#include <cmath>

namespace {

// A colour as a screen reader says it: "красный 255, зелёный 0, синий 0".
QString colourInWords(const QColor& colour)
{
    return QStringLiteral("красный %1, зелёный %2, синий %3")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue());
}

// A ui::TSpinEdit as a spin box: the field and the two arrows are its children, its value the
// number its text reads as. A value set from outside is set as the arrows and the fit-to-width rule
// set the box: brought into the range, written as the text, announced by the box's change event.
class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinEditAccessible(ui::TSpinEdit* box)
        : QAccessibleWidget(box, QAccessible::SpinBox)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        // The value as the box shows it, a text that is not a number included.
        if (t == QAccessible::Value)
            return box()->text();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return box()->Value(); }
    QVariant maximumValue() const override { return box()->MaxValue(); }
    QVariant minimumValue() const override { return box()->MinValue(); }
    QVariant minimumStepSize() const override { return box()->Increment(); }

    void setCurrentValue(const QVariant& value) override
    {
        bool isNumber = false;
        const double wanted = value.toDouble(&isNumber);
        // A box of the hidden view, or of a window the colour dialog blocks, takes no value, as it
        // takes no input from the user.
        if (!isNumber || !std::isfinite(wanted) || !ui::takesInput(box()))
            return;
        // Clamped here already, since a double can lie beyond what an int holds.
        const double inRange = std::clamp(
            wanted, static_cast<double>(box()->MinValue()), static_cast<double>(box()->MaxValue()));
        box()->setValue(static_cast<int>(std::lround(inRange)));
    }

private:
    ui::TSpinEdit* box() const { return static_cast<ui::TSpinEdit*>(widget()); }
};

// The phase box as a combo box named by the layout. Qt's own combo box interface names itself
// by its text on this platform; here the text is its value, as for the spin boxes. Its children
// are the text field and the list of entries, whose items a screen reader reads while the list is
// open and the user moves through it. An entry selected through the interface while the list is
// closed is chosen, as a pick from the list chooses it.
class PhaseBoxAccessible : public QAccessibleWidget {
public:
    explicit PhaseBoxAccessible(ui::TComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
        QAbstractItemView* list = box->view();
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, box,
            [box, list](const QItemSelection& selected) {
                // While the list is open Qt's own list handles the choice; a box that takes no
                // input takes none.
                if (!list->isVisible() && ui::takesInput(box) && !selected.indexes().isEmpty())
                    box->choose(selected.indexes().first().row());
            });
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->lineEdit()->text();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 2; }

    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        if (index == 1)
            return QAccessible::queryAccessibleInterface(box()->view());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (!child)
            return -1;
        if (child->object() == box()->lineEdit())
            return 0;
        if (child->object() == box()->view())
            return 1;
        return -1;
    }

    QStringList actionNames() const override
    {
        return QStringList { showMenuAction(), pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (ui::takesInput(box()))
                box()->showPopup();
        } else
            QAccessibleWidget::doAction(name);
    }

private:
    ui::TComboBox* box() const { return static_cast<ui::TComboBox*>(widget()); }
};

// A label that announces a click, pressed through the interface: the press is queued, so that
// what the click opens (the modal colour dialog) runs after the screen reader's request has
// been answered, not inside it.
class LabelAccessible : public QAccessibleWidget {
public:
    LabelAccessible(ui::TLabel* label, QAccessible::Role role)
        : QAccessibleWidget(label, role)
    {
    }

    QStringList actionNames() const override
    {
        return QStringList { pressAction() } + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override
    {
        if (name != pressAction()) {
            QAccessibleWidget::doAction(name);
            return;
        }
        if (ui::takesInput(widget()))
            QMetaObject::invokeMethod(
                static_cast<ui::TLabel*>(widget()), &ui::TLabel::click, Qt::QueuedConnection);
    }
};

// A swatch: a button named by the layout, described by its hint and the colour it holds.
class SwatchAccessible : public LabelAccessible {
public:
    explicit SwatchAccessible(ui::TStaticText* swatch)
        : LabelAccessible(swatch, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description)
            return LabelAccessible::text(t);
        const QString hint = LabelAccessible::text(t);
        const QString colour = colourInWords(static_cast<ui::TStaticText*>(widget())->Color());
        return hint.isEmpty() ? colour : hint + QStringLiteral(": ") + colour;
    }
};

// The site link: a link named by the address it shows.
class LinkAccessible : public LabelAccessible {
public:
    explicit LinkAccessible(ui::TLabel* link)
        : LabelAccessible(link, QAccessible::Link)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString text = LabelAccessible::text(t);
        if (t == QAccessible::Name && text.isEmpty())
            return static_cast<ui::TLabel*>(widget())->text();
        return text;
    }
};

// A command of the window's menu bar or of one of its drop-downs, as Qt's own menu item interface
// describes it: named by its text, pressed as a click runs it, its drop-down opened where it has
// one. Qt's interface runs the command also while the menu holding it is hidden (a drop-down
// that is closed) or the colour dialog blocks the window; this one refuses then, as the mouse
// and the keyboard do.
class MenuItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QAction* action, QWidget* menu)
        : QAccessibleObject(action)
        , m_menu(menu)
    {
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    int childCount() const override { return action()->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && action()->menu()
            ? QAccessible::queryAccessibleInterface(action()->menu())
            : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && action()->menu() && child->object() == action()->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QWindow* window() const override { return m_menu->window()->windowHandle(); }

    QRect rect() const override
    {
        QRect place;
        if (const auto* bar = qobject_cast<const QMenuBar*>(m_menu))
            place = bar->actionGeometry(action());
        else if (const auto* menu = qobject_cast<const QMenu*>(m_menu))
            place = menu->actionGeometry(action());
        return place.translated(m_menu->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::Role role() const override
    {
        return action()->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = !m_menu->isVisible() || !action()->isVisible();
        state.disabled = !action()->isEnabled();
        state.hasPopup = action()->menu() != nullptr;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return action()->text().remove(u'&');
        return {};
    }
    void setText(QAccessible::Text, const QString&) override { }

    QStringList actionNames() const override
    {
        if (action()->isSeparator())
            return {};
        return { action()->menu() ? showMenuAction() : pressAction() };
    }

    void doAction(const QString& name) override
    {
        if (!action()->isEnabled() || !ui::takesInput(m_menu))
            return;
        if (name == pressAction() && !action()->menu()) {
            action()->trigger();
        } else if (name == showMenuAction() || name == pressAction()) {
            if (auto* bar = qobject_cast<QMenuBar*>(m_menu))
                bar->setActiveAction(action());
            else if (auto* menu = qobject_cast<QMenu*>(m_menu))
                menu->setActiveAction(action());
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QAction* action() const { return static_cast<QAction*>(object()); }

    QWidget* const m_menu;
};

// The window's menu bar or one of its drop-downs that holds action; none for other actions.
QWidget* windowMenuHolding(const QAction* action)
{
    for (QObject* holder : action->associatedObjects()) {
        if (auto* bar = qobject_cast<ui::TMainMenu*>(holder))
            return bar;
        if (auto* menu = qobject_cast<QMenu*>(holder))
            for (QObject* above : menu->menuAction()->associatedObjects())
                if (qobject_cast<ui::TMainMenu*>(above))
                    return menu;
    }
    return nullptr;
}

QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (className == QLatin1String("QAction")) {
        auto* action = static_cast<QAction*>(object);
        QWidget* menu = windowMenuHolding(action);
        return menu ? new MenuItemAccessible(action, menu) : nullptr;
    }
    if (className == QLatin1String("ui::TSpinEdit"))
        return new SpinEditAccessible(static_cast<ui::TSpinEdit*>(object));
    if (className == QLatin1String("ui::TComboBox"))
        return new PhaseBoxAccessible(static_cast<ui::TComboBox*>(object));
    if (className == QLatin1String("ui::TStaticText"))
        return new SwatchAccessible(static_cast<ui::TStaticText*>(object));
    if (className == QLatin1String("ui::TLabel"))
        return new LinkAccessible(static_cast<ui::TLabel*>(object));
    if (className == QLatin1String("ui::TPaintBox"))
        return new QAccessibleWidget(static_cast<ui::TPaintBox*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

namespace ui {

void installAccessibility()
{
    // Qt keeps a factory only once.
    QAccessible::installFactory(interfaceFor);
}

} // namespace ui
