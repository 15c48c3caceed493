/*
 * Builds the top bar shared by the module screens and hands it back by value: the struct holds
 * only pointers, and the widgets belong to the parent passed to build(), so a copied bar refers to
 * the same widgets. build() must run before addButton() or showModuleList(), because both use
 * m_layout and the two list buttons it creates. The clock label follows PanelClock through a
 * signal connection, so no screen has to refresh the time.
 */
#include "screens/screentopbar.h"

#include "panel/panelclock.h"
#include "touch/iconset.h"
#include "touch/touchbutton.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

ScreenTopBar ScreenTopBar::build(QWidget *parent, ScreenContext &context, const QString &modulesCaption)
{
    ScreenTopBar bar;
    bar.panel = new QWidget(parent);
    bar.panel->setObjectName(u"panTop"_s);
    bar.panel->setFixedHeight(Height);
    bar.m_layout = new QHBoxLayout(bar.panel);
    bar.m_layout->setContentsMargins(8, 6, 8, 6);

    bar.home = new TouchButton(bar.panel);
    bar.home->setObjectName(u"btnHome"_s);
    bar.home->setAccessibleName(u"Home"_s);
    bar.home->setFixedSize(ButtonSize, ButtonSize);
    bar.home->setPicturePosition(TouchButton::PictureCenter);
    // The Home picture is looked up by the position of the name "HuisAlgemeen" in
    // IconSet::names(), taken from the context's "off" icon set.
    bar.home->setPicture(context.icons.off().icon(int(IconSet::names().indexOf(u"HuisAlgemeen"_s))));
    bar.selected = new QLabel(bar.panel);
    bar.selected->setObjectName(u"lblSelected"_s);
    bar.time = new QLabel(context.clock.text(), bar.panel);
    bar.time->setObjectName(u"lblTime"_s);
    // The label is the receiver, so the connection ends when the label is destroyed, and the time
    // stays current whether or not the screen is visible.
    QObject::connect(&context.clock, &PanelClock::textChanged, bar.time, &QLabel::setText);

    bar.m_layout->addWidget(bar.home);
    bar.m_layout->addSpacing(12);
    bar.m_layout->addWidget(bar.selected);
    bar.m_layout->addStretch(1);
    bar.m_layout->addWidget(bar.time);
    bar.m_layout->addStretch(1);
    // Order matters here: for the first call showModules is still null, so that button is appended
    // at the end; every later call, hideModules included, is inserted at showModules' current
    // index.
    bar.showModules = bar.addButton(u"btnShowModules"_s, modulesCaption);
    bar.hideModules = bar.addButton(u"btnHideModules"_s, u"Lijst sluiten"_s);
    return bar;
}

TouchButton *ScreenTopBar::addButton(const QString &objectName, const QString &caption, int minimumWidth)
{
    auto *button = new TouchButton(caption, panel);
    button->setObjectName(objectName);
    button->setAccessibleName(caption);
    button->setFixedHeight(ButtonSize);
    // A width of zero or less leaves the button's minimum width to the layout.
    if (minimumWidth > 0)
        button->setMinimumWidth(minimumWidth);
    // The screen's own buttons go before the two list buttons.
    const int index = showModules ? m_layout->indexOf(showModules) : m_layout->count();
    m_layout->insertWidget(index, button);
    return button;
}

void ScreenTopBar::showModuleList(QWidget *list, bool shown, bool several) const
{
    list->setVisible(shown);
    // The show button is offered only while the list is hidden and there is more than one module;
    // with a single module neither list button is visible once the list is closed.
    showModules->setVisible(!shown && several);
    hideModules->setVisible(shown);
}
